#pragma once
// CWnd: a wrapper of one window handle, with its message map.
//
// A window whose procedure the object has taken over (SubclassWindow, a bound dialog control, a running
// dialog) is permanent: FromHandle gives that object. Any other handle gets a temporary wrapper that lives
// until the outermost message handler of the thread returns.
#include "mfc/cstring.h"
#include "mfc/message_map.h"

class CDataExchange;
class CScrollBar;

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }  // NOLINT

    static CWnd* FromHandle(HWND window);
    static CWnd* FromHandlePermanent(HWND window);

    // Takes over the window's procedure: its messages go through this object's message map first.
    BOOL SubclassWindow(HWND window);
    HWND UnsubclassWindow();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // Dialog items.
    CWnd* GetDlgItem(int id) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SetDlgItemText(int id, const wchar_t* text);
    int GetDlgItemText(int id, CString& text) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);

    // Texts.
    void SetWindowText(const wchar_t* text);
    void GetWindowText(CString& text) const;
    int GetWindowText(wchar_t* buffer, int capacity) const;
    int GetWindowTextLength() const;

    // State and styles.
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    HICON SetIcon(HICON icon, BOOL bigIcon);
    CWnd* SetFocus();
    void Invalidate(BOOL erase = TRUE);
    void UpdateWindow();
    BOOL DestroyWindow();

    // Geometry.
    void GetClientRect(LPRECT rect) const;
    void GetWindowRect(LPRECT rect) const;

    // Timers: WM_TIMER reaches the message map.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC procedure = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // A message box owned by this window; without a caption it shows the application's name.
    int MessageBox(const wchar_t* text, const wchar_t* caption = nullptr, UINT type = MB_OK);

    // Data exchange between the members and the controls; FALSE when a value failed its check.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // The default processing of the message being handled now.
    LRESULT Default();

    // Every message of a permanent window comes here: the message map, else DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The procedure the window had before the object took it over.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // The procedure of every permanent window.
    static LRESULT CALLBACK StandardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual void DoDataExchange(CDataExchange* dataExchange);
    // Called after the last message of the window (WM_NCDESTROY), once the object let go of it.
    virtual void PostNcDestroy() {}

    // Default handlers, each giving the message its default processing.
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnDestroy();
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* scrollBar);
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR id);

    // Makes the object the owner of a window it is attached to without taking over its procedure.
    void AttachHandle(HWND window);
    void DetachHandle();

    DECLARE_MESSAGE_MAP()

private:
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    WNDPROC m_previousProc = nullptr;
    CurrentMessage m_current{};
};

// The window class of a scroll bar; a trackbar's scroll messages carry its object as this type.
class CScrollBar : public CWnd {};
