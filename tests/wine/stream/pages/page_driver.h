#pragma once
// A property page of the class factory driven as a property frame drives it: a page site that records the
// status changes it hears, a parent window, and the frame's calls one by one; the page's controls read back.
// Wine's own frame (OleCreatePropertyFrame) ignores the site's status changes and never calls Apply or
// SetObjects(0, NULL), so the frame's documented calls are made here.
#include "com_test_support.h"  // gtest before the platform headers

#include <ocidl.h>
#include <olectl.h>

#include <string>

namespace stream_test {

// A page site that counts the PROPPAGESTATUS_DIRTY changes it is told about.
class RecordingSite : public IPropertyPageSite {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP OnStatusChange(DWORD flags) override;
    STDMETHODIMP GetLocaleID(LCID* locale) override;
    STDMETHODIMP GetPageContainer(IUnknown** container) override;
    STDMETHODIMP TranslateAccelerator(MSG* message) override;

    LONG refs = 1;
    int dirtyChanges = 0;
};

class PageDriver {
public:
    explicit PageDriver(const CLSID& page);  // the page from its class factory, given the site
    ~PageDriver();                           // the frame's last steps for what is still open
    PageDriver(const PageDriver&) = delete;
    PageDriver& operator=(const PageDriver&) = delete;

    bool Ready() const { return static_cast<bool>(m_page); }
    IPropertyPage* Page() const { return m_page.Get(); }
    RecordingSite& Site() { return m_site; }

    HRESULT Connect(IUnknown* object);  // SetObjects with one object
    HRESULT Activate();                 // on the parent window
    HRESULT Apply() { return m_page->Apply(); }
    HRESULT Disconnect();               // SetObjects(0, NULL)
    HRESULT Deactivate();
    bool Dirty() const { return m_page->IsPageDirty() == S_OK; }

    // The page's dialog while it is active.
    HWND Dialog() const;
    std::wstring Text(int id) const;
    void Type(int id, const wchar_t* text) const;  // as a user replaces a field's text
    // The address control's value; *fields the number of fields that are not blank.
    DWORD Address(int id, int* fields = nullptr) const;
    void SetAddress(int id, DWORD packed) const;
    void ClearAddress(int id) const;

private:
    RecordingSite m_site;
    vqx_test::ComPtr<IPropertyPage> m_page;
    HWND m_parent = nullptr;
    bool m_active = false;
    bool m_connected = false;
};

}  // namespace stream_test
