#pragma once
// CFileDialog: the system's open or save dialog, in its Vista style (the older one where that is missing).
//
// The filter is "description|pattern|description|pattern||". Without OFN_OVERWRITEPROMPT a save dialog
// does not ask before an existing file is chosen.
#include "mfc/cstring.h"

class CWnd;

class CFileDialog {
public:
    explicit CFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension = nullptr,
                         const wchar_t* fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const wchar_t* filter = nullptr,
                         CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);
    virtual ~CFileDialog() = default;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK with a chosen path, else IDCANCEL.
    virtual INT_PTR DoModal();
    CString GetPathName() const { return m_path; }

private:
    INT_PTR RunVistaStyle(HWND owner, bool* available);
    INT_PTR RunClassic(HWND owner);

    bool m_open;
    bool m_vistaStyle;
    DWORD m_flags;
    CString m_defaultExtension;
    CString m_fileName;
    CString m_filter;  // '|' separated
    CWnd* m_parent;
    CString m_path;
};
