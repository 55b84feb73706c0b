// The main dialog's Save and Load of the configuration file.
#include "render_dlg.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstring>

#include "config_file.h"
#include "core/picture_positions.h"
#include "core/text_fields.h"
#include "wide_text.h"

namespace {

// Shared by Save and Load: the extension appended to a name typed without one, and the file name
// first offered.
const wchar_t kDefaultExtension[] = L"ini";
const wchar_t kDefaultFileName[] = L"vqxConfig";
const wchar_t kFilter[] = L"VQX Configuration (*.ini)|*.ini||";

}  // namespace

void CvqxRenderDlg::OnBnClickedSave() {
    // A unicast target needs all four octet fields; with one left blank the count is 3, and the
    // save stops before any settings are collected.
    if (IsChecked(IDC_SINGLE) && FilledAddressFields(nullptr) < 4) {
        ShowMessage(IDS_MSG_INVALID_ADDRESS, MB_ICONERROR);
        return;
    }
    if (!CollectedOrReported())
        return;
    CFileDialog dialog(FALSE, kDefaultExtension, kDefaultFileName, OFN_OVERWRITEPROMPT, kFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    // The path is used whole: a cut path would name another file.
    const CString path = dialog.GetPathName();
    // Any nonzero result counts as a failed write.
    if (WriteConfigFile(path, m_config) != 0) {
        ShowMessage(IDS_MSG_RECHECK_CONFIG, MB_ICONWARNING);
        return;
    }
    ShowMessage(IDS_MSG_SAVED, MB_ICONINFORMATION);
}

void CvqxRenderDlg::OnBnClickedLoad() {
    std::memset(&m_config, 0, sizeof m_config);
    UpdateData(TRUE);

    // A path given on the command line skips the file dialog. Only in that case does the outcome
    // set m_autoStart: 1 after a read, and 0 with a warning when the file is missing.
    CString path = m_commandLinePath;
    if (path.IsEmpty()) {
        CFileDialog dialog(TRUE, kDefaultExtension, kDefaultFileName, OFN_OVERWRITEPROMPT, kFilter, this);
        if (dialog.DoModal() != IDOK)
            return;
        path = dialog.GetPathName();
    }

    if (PathFileExistsW(path)) {
        ReadConfigFile(path, m_config);
        if (!m_commandLinePath.IsEmpty())
            m_autoStart = 1;
    } else {
        if (!m_commandLinePath.IsEmpty()) {
            ShowMessage(IDS_MSG_AUTO_START_FAILED, MB_ICONWARNING);
            m_autoStart = 0;
        }
        m_config = vqx::MissingFileConfig();
    }

    // Capture mode is set here and again below. A Select other than 0 or 1 skips the second
    // setting and keeps the full-screen mode chosen here.
    if (m_config.Select == 1)
        OnBnClickedApplication();
    else
        OnBnClickedFullScreen();
    m_port = m_config.Port;
    for (const TrimBinding& trim : kTrims)
        this->*trim.member = static_cast<unsigned int>(m_config.*trim.field);
    SetCheck(IDC_SHOW_CURSOR, m_config.Mouse != 0);

    CString fps;
    fps.Format(L"%d", static_cast<int>(m_config.FPS));
    m_fpsCombo.SetWindowText(fps);
    // The frame-rate list holds rate r at index r - 1, so an FPS of 15 selects index 14.
    m_fpsIndex = static_cast<int>(m_config.FPS) - 1;

    // Integer division: a Bitrate of 3.5 steps puts the slider at 3, and SetBitrateStep then sets
    // m_bitRate to exactly 3 steps.
    const unsigned int step = m_config.Bitrate / vqx::kBitrateStep;
    m_bitrateSlider.SetPos(static_cast<int>(step));
    SetBitrateStep(step);

    const int position = vqx::PositionForSize(m_config.Width, m_config.Height);
    m_resolutionSlider.SetPos(position);
    OnResolutionChanged(position);

    if (m_config.Select == 0)
        OnBnClickedFullScreen();
    else if (m_config.Select == 1)
        OnBnClickedApplication();

    std::uint32_t n[4];
    // Each parsed number keeps only its low 8 bits. A text that does not parse leaves the address
    // control unchanged.
    if (vqx::ParseDottedQuad(m_config.IP, n))
        SendDlgItemMessage(IDC_ADDRESS, IPM_SETADDRESS, 0,
                           static_cast<LPARAM>(MAKEIPADDRESS(n[0] & 0xFF, n[1] & 0xFF, n[2] & 0xFF, n[3] & 0xFF)));
    if (m_config.MulticastEnable == 0)
        OnBnClickedSingle();
    else if (m_config.MulticastEnable == 1)
        OnBnClickedMulti();

    SetDlgItemText(IDC_IP_PRESET, AsWide(m_config.IP));
    SetDlgItemText(IDC_ADAPTER, AsWide(m_config.NIC));
    SetDlgItemText(IDC_LOCAL_ADDRESS, AsWide(m_config.LocalIP));
    SetDlgItemText(IDC_MULTICAST_ADDRESS, AsWide(m_config.MultiIP));

    m_port = m_config.Port;
    UpdateData(FALSE);
    m_groupCombo.SetCurSel(m_config.RSW);
    CString ttl;
    ttl.Format(L"%d", static_cast<int>(m_config.TTL));
    SetDlgItemText(IDC_TTL, ttl);

    // Selects the first row whose title (column 1) and module name (column 2) both equal the saved
    // window. With no match, the selection is left as it was.
    HWND list = ::GetDlgItem(m_hWnd, IDC_WINDOW_LIST);
    const int items = ListView_GetItemCount(list);
    for (int i = 0; i < items; ++i) {
        WCHAR title[1024];
        WCHAR file[1024];
        ListView_GetItemText(list, i, 1, title, 1024);
        ListView_GetItemText(list, i, 2, file, 1024);
        if (wcscmp(title, AsWide(m_config.WinTitle)) == 0 && wcscmp(file, AsWide(m_config.WinFile)) == 0) {
            ListView_SetItemState(list, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            break;
        }
    }
    // Rebuilds the adapter list with the saved adapter preselected, which also refreshes the local
    // address.
    FillAdapterList(AsWide(m_config.NIC));
}
