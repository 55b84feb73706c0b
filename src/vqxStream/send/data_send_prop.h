#pragma once
// The send filter's property page: the destination address and port of the filter, read when the page is
// activated and handed back through IvqxDataSend when the frame lets the filter go.
#include <streams.h>

#include "vqxDataFilters.h"

class CvqxDataSendProp : public CBasePropertyPage {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    explicit CvqxDataSendProp(LPUNKNOWN pUnk);
    ~CvqxDataSendProp() override;

    HRESULT OnConnect(IUnknown* pUnknown) override;
    HRESULT OnDisconnect() override;
    HRESULT OnActivate() override;
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    IvqxDataSend* m_pIvqxDataSend;
    SendSettings m_pageSettings;  // destination and port; the local address is not the page's
    BOOL m_settingsRead;          // m_pageSettings holds what the filter gave at activation
};
