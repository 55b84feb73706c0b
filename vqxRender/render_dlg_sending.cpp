// The main dialog's defaults, settings collection, Start and Stop of the stream and frame-rate display.
#include "render_dlg.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "adapter_chain.h"
#include "core/picture_positions.h"
#include "core/dotted_address.h"
#include "core/text_fields.h"
#include "vqxStreamDefaults.h"
#include "wide_text.h"

namespace {

// Settings controls that a running stream disables, in that order.
const int kSendingDisabled[] = {IDC_APPLICATION, IDC_FULL_SCREEN, IDC_SHOW_CURSOR, IDC_UPDATE,      IDC_ICON_VIEW,
                                IDC_DETAIL_VIEW, IDC_WINDOW_LIST, IDC_FPS,         IDC_RESOLUTION,  IDC_TRIM_TOP,
                                IDC_TRIM_RIGHT,  IDC_TRIM_BOTTOM, IDC_TRIM_LEFT,   IDC_MULTI,       IDC_SINGLE,
                                IDC_ADDRESS,     IDC_ADAPTER,     IDC_GROUP_ID,    IDC_PORT,        IDC_LOAD};

// Milliseconds between frame-rate readings in OnTimer, so the display refreshes once a second.
constexpr UINT kFrameRatePeriod = 1000;

// Sizes the buffer from the text length plus one for the terminator. ReleaseBuffer then sets the
// string's length from that terminator.
CString ControlText(HWND dialog, int id) {
    CString text;
    const int length = ::GetWindowTextLengthW(::GetDlgItem(dialog, id));
    ::GetDlgItemTextW(dialog, id, text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer();
    return text;
}

const char16_t* Units(const CString& text) { return AsUtf16(static_cast<const wchar_t*>(text)); }

// A UTF-16 address text into a record's 16-byte field in the system code page.
void CopyAddress(char (&field)[16], const char16_t* text) {
    vqx::CopyToField(field, sizeof field, WideToAnsi(AsWide(text)).c_str());
}

}  // namespace

// IPM_GETADDRESS returns how many of the four fields are non-blank, from 0 to 4. The packed
// address goes out only when a pointer is given.
int CvqxRenderDlg::FilledAddressFields(DWORD* address) const {
    DWORD value = 0;
    const int filled = static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_ADDRESS, IPM_GETADDRESS, 0,
                                                              reinterpret_cast<LPARAM>(&value)));
    if (address)
        *address = value;
    return filled;
}

// Fills m_config from every control and keeps going past errors, so each problem gets its message
// in one pass. Returns 0 on success, kExchangeRefused when DDX rejects a value, -1 for a bad trim
// or a missing application window, and -2 for a bad port. A later code overwrites an earlier one:
// a bad trim together with a bad port returns -2.
int CvqxRenderDlg::CollectSettings() {
    // A value that the exchange refuses has had its prompt; the controls keep what the user typed.
    if (!UpdateData(TRUE))
        return kExchangeRefused;
    int result = 0;
    m_config.Mouse = IsChecked(IDC_SHOW_CURSOR) ? 1 : 0;

    // An empty trim box zeroes its member. A text that does not parse marks the result -1, but the
    // member keeps what DDX read, and the parsed value itself is never used.
    for (const TrimBinding& trim : kTrims) {
        const CString text = ControlText(m_hWnd, trim.control);
        if (text.IsEmpty())
            this->*trim.member = 0;
        std::int32_t value = 0;
        if (!vqx::ParseDecimal(Units(text), value))
            result = -1;
    }
    for (const TrimBinding& trim : kTrims)
        m_config.*trim.field = static_cast<std::int32_t>(this->*trim.member);

    std::int32_t fps = 0;
    // The parse result is ignored, so a bad frame-rate text is not reported here.
    vqx::ParseDecimal(Units(ControlText(m_hWnd, IDC_FPS)), fps);
    m_config.FPS = static_cast<std::uint16_t>(fps);

    // Cleared first, so with no row selected both stay empty, and application mode reports the
    // missing window below.
    m_config.WinTitle[0] = 0;
    m_config.WinFile[0] = 0;
    HWND list = ::GetDlgItem(m_hWnd, IDC_WINDOW_LIST);
    const int selected = ListView_GetNextItem(list, -1, LVNI_SELECTED);
    if (selected >= 0) {
        WCHAR text[1024];
        ListView_GetItemText(list, selected, 1, text, 1024);
        vqx::CopyToField(m_config.WinTitle, AsUtf16(text));
        ListView_GetItemText(list, selected, 2, text, 1024);
        vqx::CopyToField(m_config.WinFile, AsUtf16(text));
    }
    m_config.Select = IsChecked(IDC_FULL_SCREEN) ? 0 : 1;
    if (m_config.Select == 1 && m_config.WinTitle[0] == 0) {
        ShowMessage(IDS_MSG_NO_APP_WINDOW, MB_ICONERROR);
        result = -1;
    }

    // An unknown slider position leaves Width and Height as they were.
    if (const vqx::PictureSizeRow* row = vqx::LookupPicturePosition(m_resolutionSlider.GetPos())) {
        m_config.Width = row->sizes.displayWidth;
        m_config.Height = row->sizes.displayHeight;
    }
    m_config.Bitrate = static_cast<std::uint32_t>(m_bitrateSlider.GetPos()) * vqx::kBitrateStep;

    std::int32_t port = 0;
    if (!vqx::ParseDecimal(Units(ControlText(m_hWnd, IDC_PORT)), port)) {
        ShowMessage(IDS_MSG_INVALID_PORT, MB_ICONERROR);
        result = -2;
        port = 0;
    }
    m_config.Port = static_cast<std::uint16_t>(port);

    DWORD address = 0;
    // IP is cleared and refilled only when all four fields are filled, so a partial address is
    // saved as empty.
    m_config.IP[0] = 0;
    if (FilledAddressFields(&address) == 4) {
        char16_t text[16];
        vqx::FormatDottedAddress(address, text);
        vqx::CopyToField(m_config.IP, text);
    }

    std::uint32_t group = 0;
    // No group selected, or a text that is not hexadecimal, gives 0. Only the low 8 bits are kept,
    // so "1F" stores 31.
    if (m_groupCombo.GetCurSel() < 0 || !vqx::ParseHexadecimal(Units(ControlText(m_hWnd, IDC_GROUP_ID)), group))
        group = 0;
    m_config.RSW = static_cast<std::uint8_t>(group);

    vqx::CopyToField(m_config.LocalIP, Units(ControlText(m_hWnd, IDC_LOCAL_ADDRESS)));

    std::uint32_t multicast[4];
    // MultiIP is rewritten from the parsed numbers. A text that does not parse leaves the previous
    // value, unlike IP above.
    if (vqx::ParseDottedQuad(Units(ControlText(m_hWnd, IDC_MULTICAST_ADDRESS)), multicast)) {
        WCHAR text[48];
        swprintf(text, 48, L"%u.%u.%u.%u", multicast[0], multicast[1], multicast[2], multicast[3]);
        vqx::CopyToField(m_config.MultiIP, AsUtf16(text));
    }
    m_config.MulticastEnable = IsChecked(IDC_MULTI) ? 1 : 0;

    const CString ttl = ControlText(m_hWnd, IDC_TTL);
    // An empty TTL box means 1; a text that does not parse stores 0.
    std::int32_t ttlValue = 1;
    if (!ttl.IsEmpty() && !vqx::ParseDecimal(Units(ttl), ttlValue))
        ttlValue = 0;
    m_config.TTL = static_cast<std::uint16_t>(ttlValue);

    vqx::CopyToField(m_config.NIC, Units(ControlText(m_hWnd, IDC_ADAPTER)));

    UpdateData(FALSE);
    return result;
}

// Puts the dialog in its first-run state: bit-rate step 8, application capture, multicast, Start
// enabled and Stop disabled. UpdateData(TRUE) runs before m_fpsIndex and m_port are set, so the
// other DDX members keep their control values when UpdateData(FALSE) writes back. Index 14 selects
// 15 frames per second.
int CvqxRenderDlg::SetDefaults() {
    SetDlgItemText(IDC_RESOLUTION_TEXT, AsWide(vqx::LookupPicturePosition(0)->label));
    m_bitRate = 8 * vqx::kBitrateStep;
    CString label;
    label.Format(L"%d [KB/sec]", 8000);
    SetDlgItemText(IDC_BITRATE_TEXT, label);
    m_bitrateSlider.SetPos(8);
    OnBnClickedApplication();
    OnBnClickedMulti();
    m_startButton.EnableWindow(TRUE);
    m_stopButton.EnableWindow(FALSE);
    UpdateData(TRUE);
    m_fpsIndex = 14;
    m_port = vqx::kDefaultStreamPort;
    UpdateData(FALSE);
    SetDlgItemText(IDC_TTL, L"1");
    SetCheck(IDC_APPLICATION, TRUE);
    SetCheck(IDC_FULL_SCREEN, FALSE);
    SetCheck(IDC_MULTI, TRUE);
    SetCheck(IDC_SINGLE, FALSE);
    FillAdapterList(AsWide(m_config.NIC));
    return 0;
}

// Collects settings into m_config first, so everything below reads the controls' current values. A
// library handle is opened only when none is held.
void CvqxRenderDlg::OnBnClickedStart() {
    if (!CollectedOrReported())
        return;
    if (IsChecked(IDC_SINGLE) && FilledAddressFields(nullptr) < 4) {
        ShowMessage(IDS_MSG_INVALID_ADDRESS, MB_ICONERROR);
        return;
    }
    if (!m_funcLibHandle) {
        m_funcLibHandle = vqxOpen();
        if (!m_funcLibHandle) {
            MessageBox(L"cannot start..", L"Error", MB_OK | MB_ICONERROR);
            return;
        }
    }
    CaptureConfig capture;
    BitrateConfig bitRate;
    NetworkConfig network;
    // Zeroed before the library fills them. A few fields are then edited, and each block is
    // written back whole.
    std::memset(&capture, 0, sizeof capture);
    std::memset(&bitRate, 0, sizeof bitRate);
    std::memset(&network, 0, sizeof network);
    vqxGetConfig(m_funcLibHandle, VQX_CONFIG_CAPTURE, &capture, sizeof capture);
    vqxGetConfig(m_funcLibHandle, VQX_CONFIG_BITRATE, &bitRate, sizeof bitRate);
    vqxGetConfig(m_funcLibHandle, VQX_CONFIG_NETWORK, &network, sizeof network);

    // Full screen captures the desktop window. Application mode rescans the windows and needs one
    // whose title and module name exactly match the saved pair.
    if (IsChecked(IDC_FULL_SCREEN)) {
        m_captureWindow = ::GetDesktopWindow();
    } else {
        m_windowList.Refresh();
        m_captureWindow = m_windowList.FindCaptureWindow(AsWide(m_config.WinTitle), AsWide(m_config.WinFile));
        if (!m_captureWindow) {
            ShowMessage(IDS_MSG_INVALID_WINDOW, MB_ICONERROR);
            return;
        }
    }

    capture.frameRate = m_config.FPS;
    capture.showCursor = m_config.Mouse;
    capture.trimLeft = m_config.TrimL;
    capture.trimTop = m_config.TrimT;
    capture.trimRight = m_config.TrimR;
    capture.trimBottom = m_config.TrimB;
    capture.resolutionIndex = vqx::ResolutionIndexForPosition(m_resolutionSlider.GetPos());
    // Multicast sends from the chosen local address on the RSW group; unicast sends to IP with
    // channel 255.
    if (m_config.MulticastEnable != 0) {
        CopyAddress(network.localAddress, m_config.LocalIP);
        network.channel = m_config.RSW;
    } else {
        CopyAddress(network.destinationAddress, m_config.IP);
        network.channel = 255;
    }
    network.port = m_config.Port;
    bitRate.bitRate = m_bitRate;
    vqxSetConfig(m_funcLibHandle, VQX_CONFIG_CAPTURE, &capture, sizeof capture);
    vqxSetConfig(m_funcLibHandle, VQX_CONFIG_BITRATE, &bitRate, sizeof bitRate);
    vqxSetConfig(m_funcLibHandle, VQX_CONFIG_NETWORK, &network, sizeof network);

    if (::IsIconic(m_captureWindow))
        ::SendMessageW(m_captureWindow, WM_SYSCOMMAND, SC_RESTORE, 0);
    if (vqxSendStream(m_funcLibHandle, m_captureWindow) != VQX_OK) {
        ShowMessage(IDS_MSG_START_FAILED, MB_ICONERROR);
        return;
    }

    m_startButton.EnableWindow(FALSE);
    m_stopButton.EnableWindow(TRUE);
    // These settings stay disabled until Stop re-enables them, and the timer then drives the
    // frame-rate display.
    EnableControls(kSendingDisabled, sizeof kSendingDisabled / sizeof kSendingDisabled[0], FALSE);
    if (!IsChecked(IDC_FULL_SCREEN))
        OnBnClickedDetailView();
    SetTimer(IDT_FRAME_RATE, kFrameRatePeriod, nullptr);
}

// Each tick reads the library's average frame rate into a label and into the window title. Default
// passes every timer message on.
void CvqxRenderDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == IDT_FRAME_RATE) {
        float fps = 0.0f;
        vqxGetAvgFrameRate(m_funcLibHandle, &fps);
        CString label;
        label.Format(L"%.2f[FPS]", static_cast<double>(fps));
        SetDlgItemText(IDC_MEASURED_FPS, label);
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_MEASURED_FPS), SW_SHOWNORMAL);
        CString title;
        title.Format(L"%s(%.2f[fps])", static_cast<const wchar_t*>(LoadText(IDS_RUNNING)), static_cast<double>(fps));
        SetWindowText(title);
    }
    Default();
}

// A close failure only warns, and the dialog returns to its editable state regardless. Clearing
// the command-line path makes a later Load ask for a file.
void CvqxRenderDlg::OnBnClickedStop() {
    if (!CloseStream())
        ShowMessage(IDS_MSG_REBOOT, 0);
    m_commandLinePath.Empty();
    m_autoStart = 0;
    KillTimer(IDT_FRAME_RATE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_MEASURED_FPS), SW_HIDE);
    m_startButton.EnableWindow(TRUE);
    m_stopButton.EnableWindow(FALSE);

    static const int kCaptureMode[] = {IDC_APPLICATION, IDC_FULL_SCREEN};
    static const int kWindowChoice[] = {IDC_UPDATE, IDC_ICON_VIEW, IDC_DETAIL_VIEW, IDC_WINDOW_LIST};
    EnableControls(kCaptureMode, 2, TRUE);
    EnableControls(kWindowChoice, 4, !IsChecked(IDC_FULL_SCREEN));

    static const int kSettings[] = {IDC_SHOW_CURSOR, IDC_FPS,       IDC_RESOLUTION, IDC_TRIM_TOP, IDC_TRIM_RIGHT,
                                    IDC_TRIM_BOTTOM, IDC_TRIM_LEFT, IDC_MULTI,      IDC_SINGLE};
    EnableControls(kSettings, sizeof kSettings / sizeof kSettings[0], TRUE);

    // The address control and the multicast controls follow the mode, as OnBnClickedSingle and
    // OnBnClickedMulti set them.
    const BOOL multi = IsChecked(IDC_MULTI);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ADDRESS), !multi);
    static const int kMultiTarget[] = {IDC_ADAPTER, IDC_GROUP_ID};
    EnableControls(kMultiTarget, 2, multi);

    static const int kAlways[] = {IDC_PORT, IDC_LOAD};
    EnableControls(kAlways, 2, TRUE);
    SetWindowText(LoadText(IDS_TITLE));
}

// True only when CollectSettings returned 0. Otherwise the window is shown and a recheck warning
// follows, except after a DDX refusal, which has already prompted.
bool CvqxRenderDlg::CollectedOrReported() {
    const int collected = CollectSettings();
    if (collected == 0)
        return true;
    ShowWindow(SW_SHOWDEFAULT);
    if (collected != kExchangeRefused)
        ShowMessage(IDS_MSG_RECHECK_CONFIG, MB_ICONWARNING);
    return false;
}

// vqxClose gets the handle's address. Any exception is caught, the handle is cleared and false is
// returned.
bool CvqxRenderDlg::CloseStream() {
    try {
        vqxClose(&m_funcLibHandle);
    } catch (...) {
        // The library may have raised before clearing the handle: its context is not used again.
        m_funcLibHandle = nullptr;
        return false;
    }
    return true;
}

void CvqxRenderDlg::OnDestroy() {
    // The image lists are detached from the list view before the dialog's windows are destroyed.
    ReleaseListImages();
    CDialog::OnDestroy();
    if (m_funcLibHandle)
        CloseStream();
    if (m_languageModule) {
        FreeLibrary(m_languageModule);
        m_languageModule = nullptr;
    }
}
