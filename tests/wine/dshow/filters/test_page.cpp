// The test property page: logs the base-class calls it receives, in order.
#include <cstring>
#include <new>
#include <string>

#include "test_control.h"

namespace {

class TestPage : public CBasePropertyPage, public TestControlDefaults {
public:
    // The two numbers are passed as the dialog and title resource IDs.
    explicit TestPage(LPUNKNOWN pUnk) : CBasePropertyPage(NAME("Test page"), pUnk, 101, 102) {}

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        // ITestControl is answered here so tests can read the call log; every other IID goes to
        // the base page.
        if (IsEqualIID(riid, IID_ITestControl)) return GetInterface(static_cast<ITestControl*>(this), ppv);
        return CBasePropertyPage::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP GetCallLog(char* text, LONG capacity) override {
        if (!text || capacity <= 0) return E_POINTER;
        // Copies at most capacity - 1 bytes and leaves room for the terminator. With capacity 5,
        // "OnConnect" comes back as "OnCo".
        const size_t n = m_log.size() < static_cast<size_t>(capacity - 1) ? m_log.size() : capacity - 1;
        std::memcpy(text, m_log.data(), n);
        text[n] = 0;
        return S_OK;
    }

    HRESULT OnConnect(IUnknown* object) override {
        Log("OnConnect");
        // The call is logged even when object is null.
        return object ? S_OK : E_POINTER;
    }
    HRESULT OnDisconnect() override {
        Log("OnDisconnect");
        return S_OK;
    }
    HRESULT OnActivate() override {
        Log("OnActivate");
        return S_OK;
    }
    HRESULT OnDeactivate() override {
        Log("OnDeactivate");
        return S_OK;
    }
    HRESULT OnApplyChanges() override {
        Log("OnApplyChanges");
        return S_OK;
    }
    INT_PTR OnReceiveMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMMAND) {
            Log("OnReceiveMessage");
            // Any WM_COMMAND marks the page dirty and tells the site, and the base class still
            // handles the message afterwards.
            m_bDirty = TRUE;
            if (m_pPageSite) m_pPageSite->OnStatusChange(PROPPAGESTATUS_DIRTY);
        }
        return CBasePropertyPage::OnReceiveMessage(hwnd, msg, wParam, lParam);
    }

private:
    void Log(const char* call) {
        const size_t length = std::strlen(call);
        // A call whose text already ends the log is skipped, so back-to-back repeats such as two
        // OnActivate calls appear once.
        if (m_log.size() >= length && m_log.compare(m_log.size() - length, length, call) == 0) return;
        if (!m_log.empty()) m_log += ' ';
        m_log += call;
    }
    std::string m_log;
};

}  // namespace

CUnknown* CALLBACK CreateTestPage(LPUNKNOWN pUnk, HRESULT* phr) {
    // The nothrow form returns null instead of throwing; the factory then gets E_OUTOFMEMORY.
    auto* page = new (std::nothrow) TestPage(pUnk);
    if (!page) *phr = E_OUTOFMEMORY;
    return page;
}
