#pragma once
// The receive filter's property page: address, port, multicast flag, picture size, frame rate and data type of
// the filter, read when the page is activated and handed back through IvqxDataRecv when the frame lets the
// filter go.
#include <streams.h>

#include "vqxDataFilters.h"

class CvqxDataRecvProp : public CBasePropertyPage {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    explicit CvqxDataRecvProp(LPUNKNOWN pUnk);
    ~CvqxDataRecvProp() override;

    HRESULT OnConnect(IUnknown* pUnknown) override;
    HRESULT OnDisconnect() override;
    HRESULT OnActivate() override;
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    IvqxDataRecv* m_pIvqxDataRecv;
    RecvSettings m_pageSettings;
    BOOL m_settingsRead;  // m_pageSettings holds what the filter gave at activation
};
