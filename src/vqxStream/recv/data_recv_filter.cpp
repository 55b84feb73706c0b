/*
 * Creates the receive filter with its one output pin, and routes the pin's settings interfaces
 * through the filter's own QueryInterface.
 */
#include "recv/data_recv.h"

#include <new>

CUnknown* CALLBACK CvqxDataRecv::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr) {
    auto* filter = new (std::nothrow) CvqxDataRecv(pUnk, phr);
    if (!filter && phr) *phr = E_OUTOFMEMORY;
    return filter;
}

CvqxDataRecv::CvqxDataRecv(LPUNKNOWN pUnk, HRESULT* phr)
    : CSource(NAME("CvqxDataRecv"), pUnk, CLSID_vqxDataRecv), m_pin(nullptr) {
    // The pin is made under the filter's state lock because the CSourceStream constructor adds it
    // to the filter's pin list.
    CAutoLock lock(&m_cStateLock);
    m_pin = new (std::nothrow) CvqxDataRecvOut(phr, this);
    if (!m_pin && phr) *phr = E_OUTOFMEMORY;
}

STDMETHODIMP CvqxDataRecv::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    CheckPointer(ppv, E_POINTER);
    if (m_pin && (IsEqualIID(riid, IID_IAMStreamConfig) || IsEqualIID(riid, IID_IKsPropertySet) ||
                  IsEqualIID(riid, IID_ISpecifyPropertyPages) || IsEqualIID(riid, IID_IvqxDataRecv)))
        return m_pin->NonDelegatingQueryInterface(riid, ppv);
    return CSource::NonDelegatingQueryInterface(riid, ppv);
}
