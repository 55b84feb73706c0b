#pragma once
// The library's class factory over a table of templates, and registration of its classes and filters.
// A filter library defines g_Templates and g_cTemplates and exports DllGetClassObject, DllCanUnloadNow,
// DllRegisterServer and DllUnregisterServer; all four and DllMain come from here (the registration pair
// calls AMovieDllRegisterServer2, DllMain passes to DllEntryPoint).
#include <dshow.h>

#include "base_com.h"

typedef REGPINTYPES AMOVIESETUP_MEDIATYPE;
typedef REGFILTERPINS AMOVIESETUP_PIN;

// A filter as the filter mapper registers it.
struct AMOVIESETUP_FILTER {
    const CLSID* clsID;
    const WCHAR* strName;  // the "FriendlyName"
    DWORD dwMerit;
    UINT nPins;
    const AMOVIESETUP_PIN* lpPin;
    const CLSID* filterCategory;  // NULL: CLSID_LegacyAmFilterCategory
};

typedef CUnknown*(CALLBACK* LPFNNewCOMObject)(LPUNKNOWN pUnkOuter, HRESULT* phr);
typedef void(CALLBACK* LPFNInitRoutine)(BOOL bLoading, const CLSID* rclsid);

struct CFactoryTemplate {
    const WCHAR* m_Name;
    const CLSID* m_ClsID;
    LPFNNewCOMObject m_lpfnNew;
    LPFNInitRoutine m_lpfnInit;
    const AMOVIESETUP_FILTER* m_pAMovieSetup_Filter;

    BOOL IsClassID(REFCLSID rclsid) const { return IsEqualCLSID(*m_ClsID, rclsid); }
    CUnknown* CreateInstance(LPUNKNOWN pUnk, HRESULT* phr) const { return m_lpfnNew(pUnk, phr); }
};

extern CFactoryTemplate g_Templates[];
extern int g_cTemplates;

// Registers (TRUE) or unregisters (FALSE) every template: the class as an in-process server of this
// module with ThreadingModel "Both", and its filter with the filter mapper.
STDAPI AMovieDllRegisterServer2(BOOL bRegister);
extern "C" BOOL WINAPI DllEntryPoint(HINSTANCE hInstance, ULONG ulReason, LPVOID pv);
// Server locks of IClassFactory::LockServer (DllCanUnloadNow reads them with the live-object count).
LONG ClassFactoryLocks();
