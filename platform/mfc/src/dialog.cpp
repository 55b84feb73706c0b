/*
 * Runs a modal dialog from a resource template and ties it to its object. DoModal passes the
 * object as the creation parameter. On WM_INITDIALOG the object subclasses the window, and from
 * then on its own window procedure takes the messages. OnInitDialog fills list and combo boxes
 * from the template's initial data, then writes the variables into the controls. OK saves and
 * validates first, so a failed exchange keeps the dialog open.
 */
#include "mfc/dialog.h"

#include <string>
#include <vector>

#include "core/dialog_init_data.h"
#include "handle_map.h"
#include "mfc/app.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {

// Resource type of a dialog template's initial data.
const wchar_t* const kDialogInitType = MAKEINTRESOURCEW(240);

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    return DialogBoxParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_nIDTemplate), owner, &CDialog::DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    // Once the object owns the window, its messages reach the message map through the object's procedure,
    // which leaves the rest to the dialog manager; this procedure then answers nothing.
    if (message != WM_INITDIALOG) return FALSE;
    // Temporary wrappers made during initialization are freed when this scope ends.
    mfc_detail::HandlerScope scope;
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    if (!dialog || !dialog->SubclassWindow(window)) {
        ::EndDialog(window, -1);
        return FALSE;
    }
    return dialog->OnInitDialog();
}

BOOL CDialog::OnInitDialog() {
    FillFromInitialData();
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::FillFromInitialData() {
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(m_nIDTemplate), kDialogInitType);
    if (!found) return;
    HGLOBAL loaded = LoadResource(module, found);
    const auto* data = static_cast<const uint8_t*>(LockResource(loaded));
    if (!data) return;
    std::vector<mfc_core::DialogInitItem> items;
    if (!mfc_core::ParseDialogInitData(data, SizeofResource(module, found), &items)) {
        OutputDebugStringW(L"CDialog: the template's initial data is malformed; the items after the fault are left out\n");
    }
    for (const auto& item : items) {
        // Each item's text is turned into a narrow string and widened through the CString
        // constructor's ANSI conversion.
        std::string ansi(item.text);
        CString text(ansi.c_str());
        UINT add = item.target == mfc_core::InitTarget::ComboBox ? CB_ADDSTRING : LB_ADDSTRING;
        SendDlgItemMessage(item.controlId, add, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
