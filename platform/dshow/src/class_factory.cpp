/*
 * Serves the library's filter classes to COM and registers them. DllGetClassObject finds the
 * g_Templates entry whose class ID matches and returns a CClassFactory bound to it, whose
 * CreateInstance calls that entry's CreateInstance. AMovieDllRegisterServer2 writes or removes
 * each entry's class key and filter-mapper entry. DllEntryPoint records g_hInst and runs each
 * entry's init hook. g_serverLocks, changed by LockServer and read by DllCanUnloadNow, is the one
 * module-wide counter here.
 */
#include "class_factory.h"

#include <cwchar>
#include <new>

namespace {

volatile LONG g_serverLocks = 0;

class CClassFactory : public IClassFactory, public CBaseObject {
public:
    explicit CClassFactory(const CFactoryTemplate* pTemplate)
        : CBaseObject(NAME("Class factory")), m_cRef(0), m_pTemplate(pTemplate) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        CheckPointer(ppv, E_POINTER);
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }
    // The call that brings the count to zero deletes the factory; the value returned is the new
    // count.
    STDMETHODIMP_(ULONG) Release() override {
        const LONG count = InterlockedDecrement(&m_cRef);
        if (count == 0) delete this;
        return static_cast<ULONG>(count);
    }

    STDMETHODIMP CreateInstance(LPUNKNOWN pUnkOuter, REFIID riid, void** pv) override {
        CheckPointer(pv, E_POINTER);
        *pv = nullptr;
        // An outer object asks for the inner object's non-delegating IUnknown, nothing else.
        if (pUnkOuter && !IsEqualIID(riid, IID_IUnknown)) return E_NOINTERFACE;
        HRESULT hr = S_OK;
        CUnknown* object = m_pTemplate->CreateInstance(pUnkOuter, &hr);
        // A null object with a success code is treated as an allocation failure; a null object
        // with a failure code passes that code on.
        if (!object) return FAILED(hr) ? hr : E_OUTOFMEMORY;
        // A template may return an object together with a failure code; that object is deleted
        // unused.
        if (FAILED(hr)) {
            delete object;
            return hr;
        }
        // The count goes from 0 to 1 here, to 2 when the interface is handed out, then back to 1,
        // so the caller holds the only reference.
        object->NonDelegatingAddRef();
        hr = object->NonDelegatingQueryInterface(riid, pv);
        object->NonDelegatingRelease();  // deletes the object when the interface was refused
        return hr;
    }

    STDMETHODIMP LockServer(BOOL fLock) override {
        if (fLock)
            InterlockedIncrement(&g_serverLocks);
        else
            InterlockedDecrement(&g_serverLocks);
        return S_OK;
    }

private:
    volatile LONG m_cRef;
    const CFactoryTemplate* m_pTemplate;
};

// Builds CLSID\{...}; the braced GUID string is 38 characters plus a terminator, so text[40] holds
// it and 64 characters leave room for the prefix.
void ClsidKeyName(const CLSID& clsid, WCHAR* out, size_t size) {
    WCHAR text[40] = {};
    StringFromGUID2(clsid, text, 40);
    swprintf(out, size, L"CLSID\\%ls", text);
}

// Creates HKCR\CLSID\{clsid} with the entry name as its default value, and an InprocServer32
// subkey naming this module with a ThreadingModel of Both. Each step runs only while the previous
// one succeeded, and the first failing code is returned as an HRESULT.
HRESULT RegisterServer(const CFactoryTemplate& entry, const WCHAR* modulePath) {
    WCHAR keyName[64];
    ClsidKeyName(*entry.m_ClsID, keyName, 64);
    HKEY classKey = nullptr;
    LONG rc = RegCreateKeyExW(HKEY_CLASSES_ROOT, keyName, 0, nullptr, 0, KEY_WRITE, nullptr, &classKey, nullptr);
    if (rc != ERROR_SUCCESS) return HRESULT_FROM_WIN32(rc);
    const WCHAR* name = entry.m_Name ? entry.m_Name : L"";
    rc = RegSetValueExW(classKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(name),
                        static_cast<DWORD>((wcslen(name) + 1) * sizeof(WCHAR)));
    HKEY serverKey = nullptr;
    if (rc == ERROR_SUCCESS)
        rc = RegCreateKeyExW(classKey, L"InprocServer32", 0, nullptr, 0, KEY_WRITE, nullptr, &serverKey, nullptr);
    if (rc == ERROR_SUCCESS) {
        rc = RegSetValueExW(serverKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(modulePath),
                            static_cast<DWORD>((wcslen(modulePath) + 1) * sizeof(WCHAR)));
        static const WCHAR kBoth[] = L"Both";
        if (rc == ERROR_SUCCESS)
            rc = RegSetValueExW(serverKey, L"ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(kBoth),
                                sizeof(kBoth));
        RegCloseKey(serverKey);
    }
    RegCloseKey(classKey);
    return HRESULT_FROM_WIN32(rc);
}

// Deletes the class key with all its subkeys; a key that is already gone counts as success.
HRESULT UnregisterServer(const CFactoryTemplate& entry) {
    WCHAR keyName[64];
    ClsidKeyName(*entry.m_ClsID, keyName, 64);
    const LONG rc = RegDeleteTreeW(HKEY_CLASSES_ROOT, keyName);
    return (rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND) ? S_OK : HRESULT_FROM_WIN32(rc);
}

// With no category in the setup data, the filter goes under CLSID_LegacyAmFilterCategory, and
// unregistering uses the same default so both reach one entry.
HRESULT RegisterFilter(IFilterMapper2* mapper, const AMOVIESETUP_FILTER& setup, BOOL bRegister) {
    const CLSID* category = setup.filterCategory ? setup.filterCategory : &CLSID_LegacyAmFilterCategory;
    if (!bRegister) {
        const HRESULT hr = mapper->UnregisterFilter(category, nullptr, *setup.clsID);
        // A filter that is not registered is what unregistering wants.
        return (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || hr == VFW_E_NOT_FOUND) ? S_OK : hr;
    }
    REGFILTER2 filter{};
    filter.dwVersion = 1;
    filter.dwMerit = setup.dwMerit;
    filter.cPins = static_cast<ULONG>(setup.nPins);
    filter.rgPins = setup.lpPin;
    return mapper->RegisterFilter(*setup.clsID, setup.strName, nullptr, category, nullptr, &filter);
}

}  // namespace

// A compare-exchange of 0 with 0 never changes the value, so it works as an atomic read.
LONG ClassFactoryLocks() { return InterlockedCompareExchange(&g_serverLocks, 0, 0); }

// Only IUnknown or IClassFactory is served. The first template whose class ID matches gets a new
// factory, and its QueryInterface supplies the caller's single reference.
STDAPI DllGetClassObject(REFCLSID rClsID, REFIID riid, void** pv) {
    CheckPointer(pv, E_POINTER);
    *pv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) return E_NOINTERFACE;
    for (int i = 0; i < g_cTemplates; ++i) {
        if (!g_Templates[i].IsClassID(rClsID)) continue;
        auto* factory = new (std::nothrow) CClassFactory(&g_Templates[i]);
        if (!factory) return E_OUTOFMEMORY;
        return factory->QueryInterface(riid, pv);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

// Returns S_OK only when no server lock is held and CBaseObject::ObjectsActive reports zero.
STDAPI DllCanUnloadNow() { return (ClassFactoryLocks() > 0 || CBaseObject::ObjectsActive() > 0) ? S_FALSE : S_OK; }

// Registering stops at the first failure. Unregistering stops filter removal at the first failure,
// but still tries every server key and keeps the first error seen.
STDAPI AMovieDllRegisterServer2(BOOL bRegister) {
    WCHAR modulePath[MAX_PATH] = {};
    if (GetModuleFileNameW(g_hInst, modulePath, MAX_PATH) == 0) return HRESULT_FROM_WIN32(GetLastError());

    // S_FALSE from an already initialised thread still counts as success and is balanced by
    // CoUninitialize below; a failed call skips that CoUninitialize.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HRESULT result = S_OK;
    // Servers first when registering, filters first when unregistering.
    if (bRegister) {
        for (int i = 0; i < g_cTemplates && SUCCEEDED(result); ++i) result = RegisterServer(g_Templates[i], modulePath);
    }
    if (SUCCEEDED(result)) {
        IFilterMapper2* mapper = nullptr;
        result = CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                  reinterpret_cast<void**>(&mapper));
        if (SUCCEEDED(result)) {
            for (int i = 0; i < g_cTemplates && SUCCEEDED(result); ++i)
                if (g_Templates[i].m_pAMovieSetup_Filter)
                    result = RegisterFilter(mapper, *g_Templates[i].m_pAMovieSetup_Filter, bRegister);
            mapper->Release();
        }
    }
    if (!bRegister) {
        for (int i = 0; i < g_cTemplates; ++i) {
            const HRESULT hr = UnregisterServer(g_Templates[i]);
            if (FAILED(hr) && SUCCEEDED(result)) result = hr;
        }
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return result;
}

// On process attach each template's init hook runs with TRUE, and on detach with FALSE, in table
// order; thread notifications are turned off.
extern "C" BOOL WINAPI DllEntryPoint(HINSTANCE hInstance, ULONG ulReason, LPVOID) {
    if (ulReason == DLL_PROCESS_ATTACH) {
        g_hInst = hInstance;
        DisableThreadLibraryCalls(hInstance);
        for (int i = 0; i < g_cTemplates; ++i)
            if (g_Templates[i].m_lpfnInit) g_Templates[i].m_lpfnInit(TRUE, g_Templates[i].m_ClsID);
    } else if (ulReason == DLL_PROCESS_DETACH) {
        for (int i = 0; i < g_cTemplates; ++i)
            if (g_Templates[i].m_lpfnInit) g_Templates[i].m_lpfnInit(FALSE, g_Templates[i].m_ClsID);
    }
    return TRUE;
}
