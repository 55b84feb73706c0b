/*
 * Moves values between a dialog's controls and its variables in the direction the CDataExchange
 * was built for. Writing fills controls from values; saving reads them and checks them. Each DDX
 * call first picks its control with PrepareCtrl or PrepareEditCtrl. Fail can then focus the last
 * control picked, select an edit's whole text, and throw ExchangeFailure to stop the rest of the
 * exchange. Number parsing is left to the core parsers, and a text they reject shows a prompt and
 * fails.
 */
#include "mfc/data_exchange.h"

#include <string_view>

#include "core/number_text.h"
#include "exchange_failure.h"
#include "mfc/app.h"
#include "mfc/wnd.h"

namespace {

std::u16string_view Units(const CString& text) {
    // Reuses the text's wide units as UTF-16 without copying, so the view is valid only while the
    // CString lives.
    return {reinterpret_cast<const char16_t*>(text.GetString()), static_cast<size_t>(text.GetLength())};
}

CString ControlText(HWND control) {
    CString text;
    if (control) CWnd::FromHandle(control)->GetWindowText(text);
    return text;
}

void Prompt(CDataExchange* dataExchange, const wchar_t* text) {
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    dataExchange->Fail();
}

// An edit's number: written with the format, or read by the rule (the prompt and the end of the exchange
// when the text breaks it; the value is then left as it was).
template <class Number>
void ExchangeNumber(CDataExchange* dataExchange, int id, Number* value, const wchar_t* format,
                    bool (*parse)(std::u16string_view, Number*), const wchar_t* prompt) {
    HWND control = dataExchange->PrepareEditCtrl(id);
    if (!dataExchange->m_bSaveAndValidate) {
        CString text;
        text.Format(format, *value);
        SetWindowTextW(control, text);
        return;
    }
    if (!parse(Units(ControlText(control)), value)) Prompt(dataExchange, prompt);
}

}  // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

HWND CDataExchange::PrepareCtrl(int id) {
    m_lastControl = GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id);
    m_lastIsEdit = false;
    return m_lastControl;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND control = PrepareCtrl(id);
    m_lastIsEdit = true;
    return control;
}

void CDataExchange::Fail() {
    // Focus and selection move only while saving, but the throw happens in both directions.
    if (m_bSaveAndValidate && m_lastControl) {
        SetFocus(m_lastControl);
        if (m_lastIsEdit) ::SendMessageW(m_lastControl, EM_SETSEL, 0, -1);
    }
    throw mfc_detail::ExchangeFailure{};
}

void DDX_Text(CDataExchange* dataExchange, int id, int& value) {
    // On a rejected text Prompt throws before the copy back, so value keeps its old content.
    int32_t parsed = value;
    ExchangeNumber(dataExchange, id, &parsed, L"%d", &mfc_core::ParseSigned, L"Please enter a whole number.");
    value = parsed;
}

void DDX_Text(CDataExchange* dataExchange, int id, UINT& value) {
    uint32_t parsed = value;
    ExchangeNumber(dataExchange, id, &parsed, L"%u", &mfc_core::ParseUnsigned,
                   L"Please enter a whole number of 0 or more (digits only).");
    value = parsed;
}

void DDX_CBIndex(CDataExchange* dataExchange, int id, int& index) {
    HWND control = dataExchange->PrepareCtrl(id);
    if (dataExchange->m_bSaveAndValidate) {
        index = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
    } else {
        ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void DDX_Control(CDataExchange* dataExchange, int id, CWnd& control) {
    // A control already bound is skipped, so repeated exchanges bind it only once.
    if (control.m_hWnd) return;
    HWND window = dataExchange->PrepareCtrl(id);
    if (!window || !control.SubclassWindow(window)) {
        OutputDebugStringW(L"DDX_Control: the dialog has no such control, or it is bound already\n");
    }
}

void DDV_MinMaxInt(CDataExchange* dataExchange, int value, int minimum, int maximum) {
    // The range is checked only while saving and is inclusive at both ends: with 1 to 10, a value
    // of 10 passes and 11 prompts.
    if (!dataExchange->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
    CString text;
    text.Format(L"Please enter a whole number from %d to %d.", minimum, maximum);
    Prompt(dataExchange, text);
}

void DDV_MinMaxUInt(CDataExchange* dataExchange, UINT value, UINT minimum, UINT maximum) {
    if (!dataExchange->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
    CString text;
    text.Format(L"Please enter a whole number from %u to %u.", minimum, maximum);
    Prompt(dataExchange, text);
}
