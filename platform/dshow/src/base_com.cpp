/*
 * Keeps a process-wide count of live base objects and gives CUnknown its non-delegating IUnknown
 * with an atomic reference count. An object made without an outer unknown uses its own
 * non-delegating interface in that place.
 */
#include "base_com.h"

namespace {
volatile LONG g_objectsActive = 0;
}

HINSTANCE g_hInst = nullptr;

CBaseObject::CBaseObject(LPCTSTR pName) : m_pName(pName) { InterlockedIncrement(&g_objectsActive); }

CBaseObject::~CBaseObject() { InterlockedDecrement(&g_objectsActive); }

// The compare-exchange swaps 0 for 0, so it changes nothing and only returns the current count
// atomically.
LONG CBaseObject::ObjectsActive() { return InterlockedCompareExchange(&g_objectsActive, 0, 0); }

CUnknown::CUnknown(LPCTSTR pName, LPUNKNOWN pUnk)
    : CBaseObject(pName),
      m_cRef(0),
      m_pUnknown(pUnk ? pUnk : reinterpret_cast<LPUNKNOWN>(static_cast<PNDUNKNOWN>(this))) {}

// phr is accepted and left untouched.
CUnknown::CUnknown(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT*) : CUnknown(pName, pUnk) {}

STDMETHODIMP CUnknown::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    CheckPointer(ppv, E_POINTER);
    if (IsEqualIID(riid, IID_IUnknown)) return GetInterface(reinterpret_cast<LPUNKNOWN>(static_cast<PNDUNKNOWN>(this)), ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingAddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingRelease() {
    const LONG count = InterlockedDecrement(&m_cRef);
    if (count == 0) {
        m_cRef = 1;  // a destructor that hands out and releases references must not delete twice
        delete this;
        return 0;
    }
    return static_cast<ULONG>(count);
}

// Each success hands the caller one new reference, taken through the interface pointer passed in.
HRESULT GetInterface(LPUNKNOWN pUnk, void** ppv) {
    CheckPointer(ppv, E_POINTER);
    *ppv = pUnk;
    pUnk->AddRef();
    return NOERROR;
}
