// The property page from the class factory, driven like a property frame drives it.
#include <string>

#include "dshow_test_support.h"

namespace {

using vqx_test::ComPtr;

// A page site that records the status changes it is told about.
class PageSite : public IPropertyPageSite {
public:
    // Hands out the site only as IUnknown or IPropertyPageSite and counts the reference; any other
    // id clears the out pointer and fails.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyPageSite)) {
            *ppv = static_cast<IPropertyPageSite*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // AddRef and Release only count and never free, because the site lives on the test's stack.
    // Starting the count at 1 lets the test check that the page gave back every reference it took.
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs)); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(InterlockedDecrement(&refs)); }
    // Keeps only the newest flags, so the test sees the last status the page reported.
    STDMETHODIMP OnStatusChange(DWORD flags) override {
        lastStatus = flags;
        return S_OK;
    }
    STDMETHODIMP GetLocaleID(LCID* locale) override {
        *locale = LOCALE_USER_DEFAULT;
        return S_OK;
    }
    // No container is offered, so the page must work without one.
    STDMETHODIMP GetPageContainer(IUnknown** container) override {
        *container = nullptr;
        return E_NOTIMPL;
    }
    // S_FALSE tells the page that the site did not handle the key.
    STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }

    LONG refs = 1;
    DWORD lastStatus = 0;
};

class PropertyPage : public vqx_test::ComTest {};

// Drives the page as a frame would: page info, site, objects, activate, an edit, apply twice,
// deactivate twice, then objects and site cleared. The page's call log must show each base-class
// hook in that order.
TEST_F(PropertyPage, FrameCallsArriveInTheBaseClassOrder) {
    ASSERT_NE(dshow_test::TestFilters(), nullptr);
    PageSite site;
    {
        ComPtr<IPropertyPage> page;
        ASSERT_EQ(dshow_test::CreateFromFactory(CLSID_vqxTestPage, IID_IPropertyPage, page.OutVoid()), S_OK);
        ComPtr<ITestControl> log;
        // The page also answers ITestControl, whose call log records the hooks it ran.
        ASSERT_EQ(page->QueryInterface(IID_ITestControl, log.OutVoid()), S_OK);
        ComPtr<IBaseFilter> filter;
        ASSERT_EQ(dshow_test::CreateFromFactory(CLSID_vqxTestTransform, IID_IBaseFilter, filter.OutVoid()), S_OK);

        PROPPAGEINFO info{};
        ASSERT_EQ(page->GetPageInfo(&info), S_OK);
        EXPECT_EQ(std::wstring(info.pszTitle), L"Test Page");
        EXPECT_GT(info.size.cx, 0);
        EXPECT_GT(info.size.cy, 0);
        // The page allocates the title, and the caller frees it with CoTaskMemFree.
        CoTaskMemFree(info.pszTitle);

        ASSERT_EQ(page->SetPageSite(&site), S_OK);
        IUnknown* objects[] = {filter.Get()};
        ASSERT_EQ(page->SetObjects(1, objects), S_OK);

        // A plain STATIC window serves as the frame that the page's dialog is created in.
        const HWND parent = CreateWindowExW(0, L"STATIC", L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                            nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        RECT rect = {0, 0, 300, 100};
        // Activating creates the dialog with nothing changed yet, so the page starts clean.
        ASSERT_EQ(page->Activate(parent, &rect, FALSE), S_OK);
        EXPECT_EQ(page->IsPageDirty(), S_FALSE);
        // The page's dialog is the parent's first child, and its edit has control id 1001.
        const HWND dialog = GetWindow(parent, GW_CHILD);
        ASSERT_NE(dialog, nullptr);
        const HWND edit = GetDlgItem(dialog, 1001);
        ASSERT_NE(edit, nullptr);
        SetWindowTextW(edit, L"changed");  // the edit's change notification reaches the page
        EXPECT_EQ(page->IsPageDirty(), S_OK);
        // Becoming dirty is reported to the site as PROPPAGESTATUS_DIRTY, which the site recorded.
        EXPECT_EQ(site.lastStatus, static_cast<DWORD>(PROPPAGESTATUS_DIRTY));
        // Apply saves the change and clears the dirty state.
        EXPECT_EQ(page->Apply(), S_OK);
        EXPECT_EQ(page->IsPageDirty(), S_FALSE);
        EXPECT_EQ(page->Apply(), S_OK);  // not dirty: OnApplyChanges is not called again
        ASSERT_EQ(page->Deactivate(), S_OK);
        // Deactivate destroys the dialog, so a second Deactivate has nothing to close and returns
        // E_UNEXPECTED.
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_EQ(page->Deactivate(), E_UNEXPECTED);
        ASSERT_EQ(page->SetObjects(0, nullptr), S_OK);
        ASSERT_EQ(page->SetPageSite(nullptr), S_OK);
        DestroyWindow(parent);

        char text[256];
        ASSERT_EQ(log->GetCallLog(text, sizeof(text)), S_OK);
        // The log holds one OnApplyChanges for two Apply calls, with the edit's OnReceiveMessage
        // between activation and apply.
        EXPECT_STREQ(text, "OnConnect OnActivate OnReceiveMessage OnApplyChanges OnDeactivate OnDisconnect");
    }
    // Once the scope has released page, log and filter, the site's count is back where it started
    // and no test object is alive.
    EXPECT_EQ(site.refs, 1);
    EXPECT_EQ(dshow_test::ObjectsActive(), 0);
}

// DllCanUnloadNow reports S_FALSE while a class factory or a server lock is alive, and S_OK once
// both are gone.
TEST_F(PropertyPage, ClassFactoryCountsObjectsAndLocksForUnloading) {
    using CanUnload = HRESULT(WINAPI*)();
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    auto canUnload = dshow_test::Export<CanUnload>("DllCanUnloadNow");
    auto get = dshow_test::Export<GetClassObject>("DllGetClassObject");
    ASSERT_NE(canUnload, nullptr);
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(canUnload(), S_OK);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(get(CLSID_vqxTestRenderer, IID_IClassFactory, factory.OutVoid()), S_OK);
    // Holding a factory alone keeps the library from unloading.
    EXPECT_EQ(canUnload(), S_FALSE);
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    {
        ComPtr<IBaseFilter> filter;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IBaseFilter, filter.OutVoid()), S_OK);
        ComPtr<IUnknown> refused;
        // The renderer's class id creates filters only, so asking it for a property page fails
        // with E_NOINTERFACE.
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPropertyPage, refused.OutVoid()), E_NOINTERFACE);
    }
    factory.Reset();
    // The factory is gone, but the lock taken through it still holds.
    EXPECT_EQ(canUnload(), S_FALSE);  // locked
    ComPtr<IClassFactory> again;
    ASSERT_EQ(get(CLSID_vqxTestRenderer, IID_IClassFactory, again.OutVoid()), S_OK);
    // The lock belongs to the library rather than to one factory, so a new factory can release it.
    ASSERT_EQ(again->LockServer(FALSE), S_OK);
    again.Reset();
    EXPECT_EQ(canUnload(), S_OK);
    ComPtr<IClassFactory> unknown;
    // An unknown class id yields CLASS_E_CLASSNOTAVAILABLE.
    EXPECT_EQ(get(CLSID_NULL, IID_IClassFactory, unknown.OutVoid()), CLASS_E_CLASSNOTAVAILABLE);
}

}  // namespace
