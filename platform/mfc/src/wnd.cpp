/*
 * Binds window objects to window handles and routes messages through them. SubclassWindow
 * registers the object in the thread's handle map and installs StandardWindowProc. That procedure
 * looks the object up for each message, runs WindowProc, and on WM_NCDESTROY unbinds the object
 * and calls PostNcDestroy. WindowProc tries the object's message map, then for top-level windows
 * the application's map, then the previous procedure. It saves the current message so Default can
 * pass it on. UpdateData turns a thrown exchange failure into FALSE.
 */
#include "mfc/wnd.h"

#include "handle_map.h"
#include "mfc/app.h"
#include "mfc/data_exchange.h"
#include "exchange_failure.h"

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd() {
    // Only an object still registered for its handle unbinds; a temporary wrapper, or an object
    // whose handle was cleared, leaves the map alone.
    if (m_hWnd && mfc_detail::FindPermanent(m_hWnd) == this) {
        if (m_previousProc) UnsubclassWindow();
        else DetachHandle();
    }
}

CWnd* CWnd::FromHandle(HWND window) {
    if (!window) return nullptr;
    CWnd* object = mfc_detail::FindPermanent(window);
    // A handle with no bound object gets a temporary wrapper that lasts only until the outermost
    // handler scope ends, so callers must not keep it.
    return object ? object : mfc_detail::Temporary(window);
}

CWnd* CWnd::FromHandlePermanent(HWND window) { return window ? mfc_detail::FindPermanent(window) : nullptr; }

void CWnd::AttachHandle(HWND window) {
    m_hWnd = window;
    mfc_detail::RegisterPermanent(window, this);
}

void CWnd::DetachHandle() {
    if (m_hWnd) mfc_detail::UnregisterPermanent(m_hWnd);
    m_hWnd = nullptr;
}

BOOL CWnd::SubclassWindow(HWND window) {
    // Fails for a null handle, for an object already bound, and for a handle another object owns.
    if (!window || m_hWnd || mfc_detail::FindPermanent(window)) return FALSE;
    AttachHandle(window);
    m_previousProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StandardWindowProc)));
    // SetWindowLongPtrW returns null on failure; the object is then unregistered so the map
    // matches the unchanged window.
    if (!m_previousProc) {
        DetachHandle();
        return FALSE;
    }
    return TRUE;
}

HWND CWnd::UnsubclassWindow() {
    HWND window = m_hWnd;
    if (!window || !m_previousProc) return nullptr;
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
    m_previousProc = nullptr;
    DetachHandle();
    return window;
}

LRESULT CALLBACK CWnd::StandardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    mfc_detail::HandlerScope scope;
    CWnd* object = mfc_detail::FindPermanent(window);
    if (!object) return ::DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = object->WindowProc(message, wParam, lParam);
    // Checked after WindowProc, because the handlers may have unbound the object from this window.
    if (message == WM_NCDESTROY && object->m_hWnd == window) {
        // The window is gone: the object lets go of it.
        object->m_previousProc = nullptr;
        object->DetachHandle();
        object->PostNcDestroy();
    }
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The outer message is saved and restored, so a message sent from inside a handler leaves
    // Default working on the right one afterward.
    CurrentMessage outer = m_current;
    m_current = {message, wParam, lParam};
    LRESULT result = 0;
    bool handled = DispatchMessageMap(message, wParam, lParam, &result);
    if (!handled && message == WM_COMMAND && !(GetStyle() & WS_CHILD)) {
        // A top-level window's commands go on to the application.
        CWinApp* app = AfxGetApp();
        if (app) handled = app->DispatchMessageMap(message, wParam, lParam, &result);
    }
    if (!handled) result = DefWindowProc(message, wParam, lParam);
    m_current = outer;
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed window falls back to the procedure it had before; any other goes to the
    // platform default.
    if (m_previousProc) return ::CallWindowProcW(m_previousProc, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() { return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam); }

void CWnd::OnPaint() { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
}

void CWnd::SetDlgItemText(int id, const wchar_t* text) { ::SetDlgItemTextW(m_hWnd, id, text ? text : L""); }

int CWnd::GetDlgItemText(int id, CString& text) const {
    HWND item = ::GetDlgItem(m_hWnd, id);
    text.Empty();
    if (item) FromHandle(item)->GetWindowText(text);
    return text.GetLength();
}

void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
}

void CWnd::SetWindowText(const wchar_t* text) { ::SetWindowTextW(m_hWnd, text ? text : L""); }

void CWnd::GetWindowText(CString& text) const {
    int length = GetWindowTextLength();
    wchar_t* buffer = text.GetBufferSetLength(length);
    // GetWindowTextW needs room for the terminating zero, hence length + 1. If the text shrank in
    // between, copied is smaller and ReleaseBuffer trims to it.
    int copied = length > 0 ? ::GetWindowTextW(m_hWnd, buffer, length + 1) : 0;
    text.ReleaseBuffer(copied);
}

int CWnd::GetWindowText(wchar_t* buffer, int capacity) const { return ::GetWindowTextW(m_hWnd, buffer, capacity); }
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }

BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = GetStyle();
    // Example: style 0x0F with remove 0x03 and add 0x10 gives 0x1C. A result equal to the old
    // style returns FALSE without storing anything.
    DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    // SetWindowPos runs only when the caller passes flags. It never moves, sizes, reorders or
    // activates, so the passed flags, such as SWP_FRAMECHANGED, decide what it does.
    if (swpFlags) {
        SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    }
    return TRUE;
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
void CWnd::Invalidate(BOOL erase) { InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::DestroyWindow() { return ::DestroyWindow(m_hWnd); }

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC procedure) {
    return ::SetTimer(m_hWnd, id, elapseMs, procedure);
}

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

int CWnd::MessageBox(const wchar_t* text, const wchar_t* caption, UINT type) {
    // A null caption falls back to the application's name, or to an empty text when there is no
    // application.
    if (!caption) caption = AfxGetApp() ? AfxGetApp()->m_pszAppName : L"";
    return ::MessageBoxW(m_hWnd, text ? text : L"", caption, type);
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    // Only an exchange failure becomes FALSE, and other exceptions pass through. Values saved
    // before the failing control keep their new contents.
    try {
        DoDataExchange(&exchange);
    } catch (const mfc_detail::ExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}
