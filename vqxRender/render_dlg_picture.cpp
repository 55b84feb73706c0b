// The main dialog's picture-size, frame-rate and bit-rate settings.
#include "render_dlg.h"

#include "core/picture_positions.h"
#include "wide_text.h"

// Both sliders send WM_HSCROLL. The sender is told apart by comparing its address with each slider
// member, and the base handler still runs.
void CvqxRenderDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar == reinterpret_cast<CScrollBar*>(&m_bitrateSlider))
        SetBitrateStep(static_cast<unsigned int>(m_bitrateSlider.GetPos()));
    else if (pScrollBar == reinterpret_cast<CScrollBar*>(&m_resolutionSlider))
        OnResolutionChanged(m_resolutionSlider.GetPos());
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

// An unknown position changes nothing. Otherwise the frame-rate selection is lowered to the
// position's ceiling when it is above it, and the size label is updated; always returns 0.
int CvqxRenderDlg::OnResolutionChanged(int position) {
    const vqx::PictureSizeRow* row = vqx::LookupPicturePosition(position);
    if (!row)
        return 0;
    const int selection = m_fpsCombo.GetCurSel();
    const int ceiled = vqx::CeiledFrameRateSelection(position, selection);
    if (ceiled != selection)
        m_fpsCombo.SetCurSel(ceiled);
    SetDlgItemText(IDC_RESOLUTION_TEXT, AsWide(row->label));
    return 0;
}

int CvqxRenderDlg::SetBitrateStep(unsigned int step) {
    m_bitRate = step * vqx::kBitrateStep;
    CString label;
    // The label shows m_bitRate in thousands, rounded down by integer division.
    label.Format(L"%d [KB/sec]", static_cast<int>(m_bitRate / 1000));
    SetDlgItemText(IDC_BITRATE_TEXT, label);
    return 0;
}

void CvqxRenderDlg::OnCbnSelchangeFps() {
    const int position = m_resolutionSlider.GetPos();
    const int selection = m_fpsCombo.GetCurSel();
    const int ceiled = vqx::CeiledFrameRateSelection(position, selection);
    if (ceiled != selection)
        m_fpsCombo.SetCurSel(ceiled);
}

// Rebuilds the list for the current picture size: with a ceiling of 30 it holds "1" to "30" at
// indices 0 to 29.
void CvqxRenderDlg::OnCbnDropdownFps() {
    const int selection = m_fpsCombo.GetCurSel();
    const int position = m_resolutionSlider.GetPos();
    const int ceiling = vqx::FrameRateCeiling(position);
    m_fpsCombo.ResetContent();
    for (int rate = 1; rate <= ceiling; ++rate) {
        CString text;
        text.Format(L"%d", rate);
        m_fpsCombo.InsertString(rate - 1, text);
    }
    // A rate above the new ceiling (from a loaded file) is lowered to it rather than left unselected.
    m_fpsCombo.SetCurSel(vqx::CeiledFrameRateSelection(position, selection));
}

// Reads the desktop's size and colour depth from the screen DC, which is released before the text
// is shown.
void CvqxRenderDlg::OnBnClickedDesktopInfo() {
    CWaitCursor wait;
    HDC screen = ::GetDC(nullptr);
    CString text;
    text.Format(L"%dx%d, %dbpp", GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES),
                GetDeviceCaps(screen, BITSPIXEL));
    ::ReleaseDC(nullptr, screen);
    SetDlgItemText(IDC_DESKTOP_INFO_TEXT, text);
}

// Selection changes in the window list need no handling; the notification reports 0.
void CvqxRenderDlg::OnLvnItemchangedWindowList(NMHDR*, LRESULT* pResult) { *pResult = 0; }
