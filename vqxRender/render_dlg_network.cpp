// The main dialog's network target: receiver mode, address presets, adapter list.
#include "render_dlg.h"

#include <commctrl.h>

#include <cwchar>

#include "adapter_chain.h"
#include "core/adapter_filter.h"
#include "core/text_fields.h"
#include "wide_text.h"

namespace {

// An adapter description holds at most 131 characters.
constexpr int kDescriptionUnits = 132;

}  // namespace

// Unicast mode: the preset combo and the IP address control take input, and the group and adapter
// controls do not. Both radio buttons are set here as well.
void CvqxRenderDlg::OnBnClickedSingle() {
    static const int kEnabled[] = {IDC_IP_PRESET};
    static const int kDisabled[] = {IDC_GROUP_ID, IDC_ADAPTER};
    EnableControls(kEnabled, 1, TRUE);
    EnableControls(kDisabled, 2, FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ADDRESS), TRUE);
    SetCheck(IDC_MULTI, FALSE);
    SetCheck(IDC_SINGLE, TRUE);
}

void CvqxRenderDlg::OnBnClickedMulti() {
    static const int kDisabled[] = {IDC_IP_PRESET};
    static const int kEnabled[] = {IDC_GROUP_ID, IDC_ADAPTER};
    EnableControls(kDisabled, 1, FALSE);
    EnableControls(kEnabled, 2, TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ADDRESS), FALSE);
    SetCheck(IDC_MULTI, TRUE);
    SetCheck(IDC_SINGLE, FALSE);
}

// Copies a preset into the IP address control only when its text parses as four numbers, each cut
// to its low 8 bits.
void CvqxRenderDlg::OnCbnSelchangeIpPreset() {
    CString text;
    m_ipPresetCombo.GetWindowText(text);
    std::uint32_t n[4];
    if (vqx::ParseDottedQuad(AsUtf16(static_cast<const wchar_t*>(text)), n))
        SendDlgItemMessage(IDC_ADDRESS, IPM_SETADDRESS, 0,
                           static_cast<LPARAM>(MAKEIPADDRESS(n[0] & 0xFF, n[1] & 0xFF, n[2] & 0xFF, n[3] & 0xFF)));
}

// Lists only the adapters that IsOfferedAdapter accepts, so n and match are indices in the combo,
// not in the chain. Returns the index of the adapter whose description equals the argument, or -1
// after selecting the first entry.
int CvqxRenderDlg::FillAdapterList(const WCHAR* description) {
    std::vector<AdapterRecord> adapters;
    // When the chain cannot be read, the combo keeps its old entries.
    if (!ReadAdapterChain(adapters))
        return 0;
    m_adapterCombo.ResetContent();
    int n = 0;
    int match = -1;
    for (const AdapterRecord& adapter : adapters) {
        if (!vqx::IsOfferedAdapter(adapter.firstAddress.c_str(), adapter.firstAddressContext))
            continue;
        m_adapterCombo.InsertString(n, adapter.description.c_str());
        if (description && adapter.description == description)
            match = n;
        ++n;
    }
    m_adapterCombo.SetCurSel(match >= 0 ? match : 0);
    OnCbnSelchangeAdapter();
    return match;
}

// Copies the first address of the first adapter with exactly this description. With no match,
// address is left as it was, and the result is 0 in every case.
int CvqxRenderDlg::GetAdapterAddress(const WCHAR* description, WCHAR* address, int capacity) {
    std::vector<AdapterRecord> adapters;
    if (!address || capacity <= 0 || !ReadAdapterChain(adapters))
        return 0;
    for (const AdapterRecord& adapter : adapters) {
        if (adapter.description == description) {
            const std::wstring text = AnsiToWide(adapter.firstAddress.c_str());
            vqx::CopyToField(AsUtf16(address), static_cast<size_t>(capacity), AsUtf16(text.c_str()));
            break;
        }
    }
    return 0;
}

void CvqxRenderDlg::OnCbnSelchangeAdapter() {
    WCHAR address[16] = L"";
    WCHAR description[kDescriptionUnits] = L"";
    ::GetWindowTextW(m_adapterCombo.GetSafeHwnd(), description, kDescriptionUnits);
    GetAdapterAddress(description, address, 16);
    SetDlgItemText(IDC_LOCAL_ADDRESS, address);
}
