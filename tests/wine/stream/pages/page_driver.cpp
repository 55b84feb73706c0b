/*
 * Plays the part of a property frame around one page. The driver creates the page, gives it a
 * RecordingSite that counts dirty status changes, and makes the frame's SetObjects, Activate,
 * Apply and Deactivate calls on request. The flags m_connected and m_active track which calls are
 * still open, so the destructor can close them in the frame's order before releasing the page. The
 * page's controls are reached through its dialog, which is the parent window's first child.
 */
#include "pages/page_driver.h"

#include <commctrl.h>

namespace stream_test {

STDMETHODIMP RecordingSite::QueryInterface(REFIID riid, void** ppv) {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyPageSite)) {
        *ppv = static_cast<IPropertyPageSite*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}
// The count never frees the site, since the site lives as a member of PageDriver.
STDMETHODIMP_(ULONG) RecordingSite::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs)); }
STDMETHODIMP_(ULONG) RecordingSite::Release() { return static_cast<ULONG>(InterlockedDecrement(&refs)); }
STDMETHODIMP RecordingSite::OnStatusChange(DWORD flags) {
    if (flags & PROPPAGESTATUS_DIRTY) ++dirtyChanges;
    return S_OK;
}
STDMETHODIMP RecordingSite::GetLocaleID(LCID* locale) {
    *locale = LOCALE_USER_DEFAULT;
    return S_OK;
}
STDMETHODIMP RecordingSite::GetPageContainer(IUnknown** container) {
    *container = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP RecordingSite::TranslateAccelerator(MSG*) { return S_FALSE; }

PageDriver::PageDriver(const CLSID& page) {
    if (FAILED(CoCreateInstance(page, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, m_page.OutVoid()))) return;
    // A page that refuses the site is dropped, so Ready reports false. The parent window is still
    // created, unless CoCreateInstance failed above.
    if (FAILED(m_page->SetPageSite(&m_site))) m_page.Reset();
    m_parent = CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 700, 400, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
}

PageDriver::~PageDriver() {
    if (m_page) {
        if (m_connected) m_page->SetObjects(0, nullptr);
        if (m_active) m_page->Deactivate();
        // The site is taken back last, after the objects and the activation, before the site
        // member is destroyed.
        m_page->SetPageSite(nullptr);
        m_page.Reset();
    }
    if (m_parent) DestroyWindow(m_parent);
}

HRESULT PageDriver::Connect(IUnknown* object) {
    IUnknown* objects[] = {object};
    const HRESULT hr = m_page->SetObjects(1, objects);
    m_connected = true;  // a frame lets go of its objects whatever the page answered
    return hr;
}

HRESULT PageDriver::Activate() {
    // The page fills 680 x 360 of the 700 x 400 parent.
    RECT rect = {0, 0, 680, 360};
    const HRESULT hr = m_page->Activate(m_parent, &rect, FALSE);
    m_active = SUCCEEDED(hr);
    return hr;
}

HRESULT PageDriver::Disconnect() {
    m_connected = false;
    return m_page->SetObjects(0, nullptr);
}

HRESULT PageDriver::Deactivate() {
    m_active = false;
    return m_page->Deactivate();
}

HWND PageDriver::Dialog() const { return GetWindow(m_parent, GW_CHILD); }

std::wstring PageDriver::Text(int id) const {
    wchar_t text[512] = {};
    GetDlgItemTextW(Dialog(), id, text, 512);
    return text;
}

void PageDriver::Type(int id, const wchar_t* text) const { SetDlgItemTextW(Dialog(), id, text); }

DWORD PageDriver::Address(int id, int* fields) const {
    DWORD packed = 0;
    // IPM_GETADDRESS returns the number of non-blank fields and packs all four fields into one
    // DWORD.
    const LRESULT count = SendDlgItemMessageW(Dialog(), id, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&packed));
    if (fields) *fields = static_cast<int>(count);
    return packed;
}

void PageDriver::SetAddress(int id, DWORD packed) const {
    SendDlgItemMessageW(Dialog(), id, IPM_SETADDRESS, 0, static_cast<LPARAM>(packed));
}

void PageDriver::ClearAddress(int id) const { SendDlgItemMessageW(Dialog(), id, IPM_CLEARADDRESS, 0, 0); }

}  // namespace stream_test
