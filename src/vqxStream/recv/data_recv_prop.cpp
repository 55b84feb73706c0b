/*
 * Drives the receive filter's page through its frame's calls. OnConnect takes IvqxDataRecv, and
 * OnActivate reads the filter's record into m_pageSettings and the controls. OnApplyChanges reads
 * the controls back into m_pageSettings only, and OnDisconnect hands that record to the filter.
 * Applied values therefore reach the filter when the page is disconnected, not when Apply is
 * pressed.
 */
#include "recv/data_recv_prop.h"

#include <new>

#include "page/page_controls.h"
#include "recv/data_recv_prop_ids.h"

namespace {
// The data type list, by RecvDataType value.
const wchar_t* const kDataTypeNames[] = {L"RGB", L"XDiv", L"H264", L"MP4V", L"YCbCr420"};
}  // namespace

CUnknown* CALLBACK CvqxDataRecvProp::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr) {
    auto* page = new (std::nothrow) CvqxDataRecvProp(pUnk);
    if (!page && phr) *phr = E_OUTOFMEMORY;
    return page;
}

CvqxDataRecvProp::CvqxDataRecvProp(LPUNKNOWN pUnk)
    : CBasePropertyPage(NAME("VQX Recv Filter Property Page"), pUnk, IDD_DATA_RECV_PROP, IDS_DATA_RECV_PROP_TITLE),
      m_pIvqxDataRecv(nullptr),
      m_pageSettings{},
      m_settingsRead(FALSE) {}

CvqxDataRecvProp::~CvqxDataRecvProp() {
    if (m_pIvqxDataRecv) m_pIvqxDataRecv->Release();
}

HRESULT CvqxDataRecvProp::OnConnect(IUnknown* pUnknown) {
    // Cleared so that a record read under an earlier connection is never handed to a new filter.
    m_settingsRead = FALSE;
    return ConnectSettings(pUnknown, IID_IvqxDataRecv, &m_pIvqxDataRecv);
}

HRESULT CvqxDataRecvProp::OnDisconnect() {
    HandBackSettings(&m_pIvqxDataRecv, m_pageSettings, m_settingsRead);
    m_settingsRead = FALSE;
    return S_OK;
}

HRESULT CvqxDataRecvProp::OnActivate() {
    m_settingsRead = m_pIvqxDataRecv && SUCCEEDED(m_pIvqxDataRecv->GetSettings(&m_pageSettings));
    if (!m_settingsRead) return S_OK;  // the controls stay as the template made them
    ShowAddressText(m_Dlg, IDC_RECV_ADDRESS, m_pageSettings.address);
    ShowNumberText(m_Dlg, IDC_RECV_PORT, m_pageSettings.port);
    ShowNumberText(m_Dlg, IDC_RECV_WIDTH, m_pageSettings.width);
    ShowNumberText(m_Dlg, IDC_RECV_HEIGHT, m_pageSettings.height);
    ShowNumberText(m_Dlg, IDC_RECV_FPS, m_pageSettings.frameRate);
    // An unset flag leaves the box as the dialog template made it.
    if (m_pageSettings.multicast) CheckDlgButton(m_Dlg, IDC_RECV_MULTICAST, BST_CHECKED);
    const HWND dataType = GetDlgItem(m_Dlg, IDC_RECV_DATA_TYPE);
    // Inserted in order, so each item's index equals its RecvDataType value and CB_SETCURSEL can
    // take the value directly.
    for (unsigned i = 0; i < sizeof kDataTypeNames / sizeof kDataTypeNames[0]; ++i)
        SendMessageW(dataType, CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(kDataTypeNames[i]));
    SendMessageW(dataType, CB_SETCURSEL, m_pageSettings.dataType, 0);  // above 4: nothing selected
    return S_OK;
}

HRESULT CvqxDataRecvProp::OnApplyChanges() {
    if (!m_Dlg) return S_OK;  // no controls to read once the page is deactivated
    ReadAddressText(m_Dlg, IDC_RECV_ADDRESS, m_pageSettings.address);
    ReadNumberText(m_Dlg, IDC_RECV_PORT, &m_pageSettings.port);
    ReadNumberText(m_Dlg, IDC_RECV_WIDTH, &m_pageSettings.width);
    ReadNumberText(m_Dlg, IDC_RECV_HEIGHT, &m_pageSettings.height);
    ReadNumberText(m_Dlg, IDC_RECV_FPS, &m_pageSettings.frameRate);
    m_pageSettings.multicast = IsDlgButtonChecked(m_Dlg, IDC_RECV_MULTICAST) == BST_CHECKED ? 1 : 0;
    const LRESULT selected = SendDlgItemMessageW(m_Dlg, IDC_RECV_DATA_TYPE, CB_GETCURSEL, 0, 0);
    // No selection is stored as 0, the first list item (RGB).
    m_pageSettings.dataType = static_cast<std::uint16_t>(selected == CB_ERR ? 0 : selected);
    return S_OK;
}

INT_PTR CvqxDataRecvProp::OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Any WM_COMMAND, even one that changes no value, marks the page dirty so the frame enables
    // Apply.
    if (uMsg == WM_COMMAND) MarkDirty();
    return CBasePropertyPage::OnReceiveMessage(hwnd, uMsg, wParam, lParam);
}
