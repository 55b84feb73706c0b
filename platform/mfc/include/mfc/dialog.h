#pragma once
// CDialog: a modal dialog from a resource template, run by the platform's dialog manager.
//
// Enter and Escape reach OnOK and OnCancel (the commands IDOK and IDCANCEL); the defaults end the dialog
// (OnOK only after a successful UpdateData(TRUE)). OnInitDialog writes the members into the controls and
// fills list and combo boxes from the template's initial data (resource type 240 of the same id).
#include "mfc/wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog; the value given to EndDialog, or -1 when the dialog could not be created.
    virtual INT_PTR DoModal();
    // The dialog's set-up; TRUE leaves the focus to the dialog manager.
    virtual BOOL OnInitDialog();
    void EndDialog(int result);

protected:
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void FillFromInitialData();
};
