/*
 * Walks a filter's pins or a pin's media types by index for a caller. Each enumerator holds a
 * reference on its filter or pin and keeps a position. Next hands out entries from that position
 * and advances it, Skip and Reset move it, and Clone copies it into a new enumerator over the same
 * source.
 */
#include "enumerators.h"
#include <new>

CEnumPins::CEnumPins(CBaseFilter* pFilter, int position)
    : CUnknown(NAME("Pin enumerator"), nullptr), m_pFilter(pFilter), m_position(position) {
    m_pFilter->AddRef();
}

CEnumPins::~CEnumPins() { m_pFilter->Release(); }

STDMETHODIMP CEnumPins::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (IsEqualIID(riid, IID_IEnumPins)) return GetInterface(static_cast<IEnumPins*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// Example: with 3 pins at position 2, Next(2) returns one pin, sets *pcFetched to 1 and gives
// S_FALSE. Each pin handed out is AddRef'd for the caller, and a null pin ends the walk early.
STDMETHODIMP CEnumPins::Next(ULONG cPins, IPin** ppPins, ULONG* pcFetched) {
    CheckPointer(ppPins, E_POINTER);
    if (cPins > 1 && !pcFetched) return E_INVALIDARG;
    ULONG fetched = 0;
    while (fetched < cPins && m_position < m_pFilter->GetPinCount()) {
        CBasePin* pin = m_pFilter->GetPin(m_position++);
        if (!pin) break;
        ppPins[fetched] = pin;
        pin->AddRef();
        ++fetched;
    }
    if (pcFetched) *pcFetched = fetched;
    return fetched == cPins ? S_OK : S_FALSE;
}

// The position moves only when the whole jump fits: with 3 pins at position 1, Skip(3) finds 2
// left, returns S_FALSE and leaves the position where it was.
STDMETHODIMP CEnumPins::Skip(ULONG cPins) {
    const int left = m_pFilter->GetPinCount() - m_position;
    if (static_cast<LONG>(cPins) > left) return S_FALSE;
    m_position += static_cast<int>(cPins);
    return S_OK;
}

STDMETHODIMP CEnumPins::Reset() {
    m_position = 0;
    return S_OK;
}

STDMETHODIMP CEnumPins::Clone(IEnumPins** ppEnum) {
    CheckPointer(ppEnum, E_POINTER);
    // The copy starts at this enumerator's position and then moves on its own.
    auto* copy = new (std::nothrow) CEnumPins(m_pFilter, m_position);
    if (!copy) return E_OUTOFMEMORY;
    return copy->NonDelegatingQueryInterface(IID_IEnumPins, reinterpret_cast<void**>(ppEnum));
}

CEnumMediaTypes::CEnumMediaTypes(CBasePin* pPin, int position)
    : CUnknown(NAME("Media type enumerator"), nullptr), m_pPin(pPin), m_position(position) {
    m_pPin->AddRef();
}

CEnumMediaTypes::~CEnumMediaTypes() { m_pPin->Release(); }

STDMETHODIMP CEnumMediaTypes::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (IsEqualIID(riid, IID_IEnumMediaTypes)) return GetInterface(static_cast<IEnumMediaTypes*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// Stops at the first index the pin does not answer with S_OK. Each type is a new CoTaskMem block
// from CreateMediaType, owned by the caller and freed with DeleteMediaType.
STDMETHODIMP CEnumMediaTypes::Next(ULONG cMediaTypes, AM_MEDIA_TYPE** ppMediaTypes, ULONG* pcFetched) {
    CheckPointer(ppMediaTypes, E_POINTER);
    if (cMediaTypes > 1 && !pcFetched) return E_INVALIDARG;
    ULONG fetched = 0;
    while (fetched < cMediaTypes) {
        CMediaType type;
        if (m_pPin->GetMediaType(m_position, &type) != S_OK) break;
        ++m_position;
        AM_MEDIA_TYPE* copy = CreateMediaType(&type);
        if (!copy) break;
        ppMediaTypes[fetched++] = copy;
    }
    if (pcFetched) *pcFetched = fetched;
    return fetched == cMediaTypes ? S_OK : S_FALSE;
}

// Unlike CEnumPins::Skip, this advances one type at a time, so on S_FALSE the position has already
// moved past every type that existed.
STDMETHODIMP CEnumMediaTypes::Skip(ULONG cMediaTypes) {
    while (cMediaTypes--) {
        CMediaType type;
        if (m_pPin->GetMediaType(m_position, &type) != S_OK) return S_FALSE;
        ++m_position;
    }
    return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Reset() {
    m_position = 0;
    return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Clone(IEnumMediaTypes** ppEnum) {
    CheckPointer(ppEnum, E_POINTER);
    auto* copy = new (std::nothrow) CEnumMediaTypes(m_pPin, m_position);
    if (!copy) return E_OUTOFMEMORY;
    return copy->NonDelegatingQueryInterface(IID_IEnumMediaTypes, reinterpret_cast<void**>(ppEnum));
}
