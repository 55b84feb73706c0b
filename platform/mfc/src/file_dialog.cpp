/*
 * Asks the user for a file path to open or save and stores it in m_path. When the newer style is
 * requested, DoModal tries the COM file dialog. It falls back to the older common dialog only when
 * that COM dialog could not be created, so a cancel in the COM dialog is not retried. Both paths
 * read the same filter text through ParseFileFilter and follow the same OFN flags.
 */
#include "mfc/file_dialog.h"

#include <commdlg.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "com_ptr.h"
#include "core/file_filter.h"
#include "mfc/wnd.h"

namespace {

std::u16string_view Units(const CString& text) {
    return {reinterpret_cast<const char16_t*>(text.GetString()), static_cast<size_t>(text.GetLength())};
}

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// COM on this thread for the dialog's lifetime, when the thread had none.
class ComScope {
public:
    // CoInitializeEx fails with RPC_E_CHANGED_MODE when the thread already uses the other
    // apartment model. COM is still usable then, but only a successful call is balanced by
    // CoUninitialize.
    ComScope() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComScope() {
        if (SUCCEEDED(m_result)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    bool Usable() const { return SUCCEEDED(m_result) || m_result == RPC_E_CHANGED_MODE; }

private:
    HRESULT m_result;
};

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension, const wchar_t* fileName, DWORD flags,
                         const wchar_t* filter, CWnd* parent, DWORD, BOOL vistaStyle)
    : m_open(openFileDialog != FALSE),
      m_vistaStyle(vistaStyle != FALSE),
      m_flags(flags),
      m_defaultExtension(defaultExtension),
      m_fileName(fileName),
      m_filter(filter),
      m_parent(parent) {}

INT_PTR CFileDialog::DoModal() {
    m_path.Empty();
    HWND owner = m_parent ? m_parent->GetSafeHwnd() : GetActiveWindow();
    if (m_vistaStyle) {
        bool available = false;
        INT_PTR result = RunVistaStyle(owner, &available);
        if (available) return result;
    }
    return RunClassic(owner);
}

INT_PTR CFileDialog::RunVistaStyle(HWND owner, bool* available) {
    ComScope com;
    // Here and after a failed creation, available stays false, which sends DoModal on to the
    // classic dialog.
    if (!com.Usable()) return IDCANCEL;
    vqx::ComPtr<IFileDialog> dialog;
    HRESULT created = CoCreateInstance(m_open ? CLSID_FileOpenDialog : CLSID_FileSaveDialog, nullptr,
                                       CLSCTX_INPROC_SERVER, IID_IFileDialog, dialog.OutVoid());
    if (FAILED(created) || !dialog) return IDCANCEL;
    *available = true;

    FILEOPENDIALOGOPTIONS options = 0;
    // The four caller-controlled flags are cleared from the dialog's defaults and set again only
    // when the matching OFN flag is present. File-system paths are always forced.
    dialog->GetOptions(&options);
    options &= ~static_cast<FILEOPENDIALOGOPTIONS>(FOS_OVERWRITEPROMPT | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST |
                                                   FOS_NOCHANGEDIR);
    options |= FOS_FORCEFILESYSTEM;
    if (m_flags & OFN_OVERWRITEPROMPT) options |= FOS_OVERWRITEPROMPT;
    if (m_flags & OFN_FILEMUSTEXIST) options |= FOS_FILEMUSTEXIST;
    if (m_flags & OFN_PATHMUSTEXIST) options |= FOS_PATHMUSTEXIST;
    if (m_flags & OFN_NOCHANGEDIR) options |= FOS_NOCHANGEDIR;
    dialog->SetOptions(options);

    std::vector<mfc_core::FileFilter> filters = mfc_core::ParseFileFilter(Units(m_filter));
    std::vector<COMDLG_FILTERSPEC> specs;
    // The specs point into filters, which must outlive the SetFileTypes call.
    for (const auto& filter : filters) specs.push_back({Wide(filter.description), Wide(filter.pattern)});
    if (!specs.empty()) dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
    if (!m_defaultExtension.IsEmpty()) dialog->SetDefaultExtension(m_defaultExtension);
    if (!m_fileName.IsEmpty()) dialog->SetFileName(m_fileName);

    INT_PTR result = IDCANCEL;
    if (SUCCEEDED(dialog->Show(owner))) {
        vqx::ComPtr<IShellItem> item;
        if (SUCCEEDED(dialog->GetResult(item.Out())) && item) {
            wchar_t* path = nullptr;
            // Only a result with a file-system path counts as IDOK; the path string is freed with
            // the COM allocator.
            if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path) {
                m_path = path;
                CoTaskMemFree(path);
                result = IDOK;
            }
        }
    }
    return result;
}

INT_PTR CFileDialog::RunClassic(HWND owner) {
    // The older dialog takes its filter as zero-separated texts ending in two zeros.
    std::wstring filter;
    for (const auto& part : mfc_core::ParseFileFilter(Units(m_filter))) {
        filter += Wide(part.description);
        filter += L'\0';
        filter += Wide(part.pattern);
        filter += L'\0';
    }
    filter += L'\0';
    std::vector<wchar_t> path(MAX_PATH * 4, L'\0');
    // The buffer is zero-filled and the copy stops one short, so the name always ends in a zero.
    if (!m_fileName.IsEmpty()) wcsncpy(path.data(), m_fileName, path.size() - 1);

    OPENFILENAMEW info{};
    info.lStructSize = sizeof(info);
    info.hwndOwner = owner;
    // A filter holding only the final zero had no entries, so none is passed.
    info.lpstrFilter = filter.size() > 1 ? filter.c_str() : nullptr;
    info.lpstrFile = path.data();
    info.nMaxFile = static_cast<DWORD>(path.size());
    info.lpstrDefExt = m_defaultExtension.IsEmpty() ? nullptr : m_defaultExtension.GetString();
    info.Flags = m_flags | OFN_EXPLORER;
    BOOL chosen = m_open ? GetOpenFileNameW(&info) : GetSaveFileNameW(&info);
    if (!chosen) return IDCANCEL;
    m_path = path.data();
    return IDOK;
}
