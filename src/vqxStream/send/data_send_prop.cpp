/*
 * Keeps an IvqxDataSend interface from OnConnect until OnDisconnect. OnActivate fills the address
 * and port controls from the filter's settings, and OnApplyChanges copies the controls back into
 * m_pageSettings. OnDisconnect then hands that record back to the filter through HandBackSettings,
 * together with m_settingsRead. Any WM_COMMAND marks the page dirty.
 */
#include "send/data_send_prop.h"

#include <new>

#include "page/page_controls.h"
#include "send/data_send_prop_ids.h"

CUnknown* CALLBACK CvqxDataSendProp::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr) {
    auto* page = new (std::nothrow) CvqxDataSendProp(pUnk);
    // When allocation fails, phr is set only if it was given, and a null page is returned.
    if (!page && phr) *phr = E_OUTOFMEMORY;
    return page;
}

CvqxDataSendProp::CvqxDataSendProp(LPUNKNOWN pUnk)
    : CBasePropertyPage(nullptr, pUnk, IDD_DATA_SEND_PROP, IDS_DATA_SEND_PROP_TITLE),
      m_pIvqxDataSend(nullptr),
      m_pageSettings{},
      m_settingsRead(FALSE) {}

CvqxDataSendProp::~CvqxDataSendProp() {
    if (m_pIvqxDataSend) m_pIvqxDataSend->Release();
}

HRESULT CvqxDataSendProp::OnConnect(IUnknown* pUnknown) {
    // Cleared first, so OnDisconnect sees no read record until OnActivate fills one on this
    // connection.
    m_settingsRead = FALSE;
    return ConnectSettings(pUnknown, IID_IvqxDataSend, &m_pIvqxDataSend);
}

HRESULT CvqxDataSendProp::OnDisconnect() {
    HandBackSettings(&m_pIvqxDataSend, m_pageSettings, m_settingsRead);
    m_settingsRead = FALSE;
    return S_OK;
}

HRESULT CvqxDataSendProp::OnActivate() {
    // TRUE only when an interface is held and GetSettings succeeded.
    m_settingsRead = m_pIvqxDataSend && SUCCEEDED(m_pIvqxDataSend->GetSettings(&m_pageSettings));
    if (!m_settingsRead) return S_OK;  // the controls stay empty
    ShowAddressText(m_Dlg, IDC_SEND_ADDRESS, m_pageSettings.destinationAddress);
    ShowNumberText(m_Dlg, IDC_SEND_PORT, m_pageSettings.port);
    return S_OK;
}

HRESULT CvqxDataSendProp::OnApplyChanges() {
    if (!m_Dlg) return S_OK;  // no controls to read once the page is deactivated
    // Only m_pageSettings changes here; the filter receives it in OnDisconnect.
    ReadAddressText(m_Dlg, IDC_SEND_ADDRESS, m_pageSettings.destinationAddress);
    ReadNumberText(m_Dlg, IDC_SEND_PORT, &m_pageSettings.port);
    return S_OK;
}

INT_PTR CvqxDataSendProp::OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Any command from a control, including each edit, counts as a change.
    if (uMsg == WM_COMMAND) MarkDirty();
    return CBasePropertyPage::OnReceiveMessage(hwnd, uMsg, wParam, lParam);
}
