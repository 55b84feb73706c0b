/*
 * Common part of both pin directions: the name, the connected peer, the agreed type and the
 * connection handshake. Connect checks the peer, then AgreeMediaType picks a type: the given one
 * when complete, else the peer's and then this pin's enumerated types filtered by the partial one.
 * AttemptConnection checks the type, records the peer, sets the type, has the peer
 * ReceiveConnection and completes, and undoes each step on failure. ReceiveConnection runs the
 * same steps for an offered type. Reference counts are those of the owning filter, and derived
 * pins take part through the virtual hooks.
 */
#include <cwchar>
#include <new>

#include "base_filter.h"
#include "enumerators.h"

namespace {
HRESULT AsTypeRefusal(HRESULT hr) {
    // For example, S_FALSE or E_FAIL from CheckMediaType becomes VFW_E_TYPE_NOT_ACCEPTED, while
    // E_OUTOFMEMORY passes through.
    return (SUCCEEDED(hr) || hr == E_FAIL || hr == E_INVALIDARG) ? VFW_E_TYPE_NOT_ACCEPTED : hr;
}
}  // namespace

CBasePin::CBasePin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT*, LPCWSTR pName,
                   PIN_DIRECTION dir)
    : CUnknown(pObjectName, nullptr),
      m_pName(nullptr),
      m_Connected(nullptr),
      m_dir(dir),
      m_pLock(pLock),
      m_pFilter(pFilter),
      m_pQSink(nullptr),
      m_tStart(0),
      m_tStop(MAXLONGLONG),
      m_dRate(1.0) {
    if (pName) {
        const size_t length = wcslen(pName) + 1;
        // length counts the terminator. When this allocation fails, m_pName stays NULL and the pin
        // reports an empty name.
        m_pName = new (std::nothrow) WCHAR[length];
        if (m_pName) wmemcpy(m_pName, pName, length);
    }
}

CBasePin::~CBasePin() {
    if (m_Connected) m_Connected->Release();
    delete[] m_pName;
}

STDMETHODIMP CBasePin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    CheckPointer(ppv, E_POINTER);
    if (IsEqualIID(riid, IID_IPin)) return GetInterface(static_cast<IPin*>(this), ppv);
    if (IsEqualIID(riid, IID_IQualityControl)) return GetInterface(static_cast<IQualityControl*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// A pin lives as long as its filter: its references are the filter's.
STDMETHODIMP_(ULONG) CBasePin::NonDelegatingAddRef() { return m_pFilter->AddRef(); }
STDMETHODIMP_(ULONG) CBasePin::NonDelegatingRelease() { return m_pFilter->Release(); }

STDMETHODIMP CBasePin::Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt) {
    CheckPointer(pReceivePin, E_POINTER);
    CAutoLock lock(m_pLock);
    if (m_Connected) return VFW_E_ALREADY_CONNECTED;
    // Connections are made only while the filter is stopped.
    if (!IsStopped()) return VFW_E_NOT_STOPPED;
    HRESULT hr = CheckConnect(pReceivePin);
    if (FAILED(hr)) {
        // BreakConnect undoes what CheckConnect took, such as the IMemInputPin the output pin
        // keeps.
        BreakConnect();
        return hr;
    }
    CMediaType partial;
    // pmt NULL means that any type may be agreed.
    if (pmt) partial = *pmt;
    hr = AgreeMediaType(pReceivePin, pmt ? &partial : nullptr);
    if (FAILED(hr)) BreakConnect();
    return hr;
}

HRESULT CBasePin::AgreeMediaType(IPin* pReceivePin, const CMediaType* pmt) {
    // A complete type is tried alone, with no fallback to the enumerated types.
    if (pmt && !pmt->IsPartiallySpecified()) return AttemptConnection(pReceivePin, pmt);
    HRESULT result = VFW_E_NO_ACCEPTABLE_TYPES;
    // The receiving pin's types first, then our own.
    for (int round = 0; round < 2; ++round) {
        IEnumMediaTypes* types = nullptr;
        const HRESULT hr = round == 0 ? pReceivePin->EnumMediaTypes(&types) : EnumMediaTypes(&types);
        if (FAILED(hr) || !types) continue;
        const HRESULT tried = TryMediaTypes(pReceivePin, pmt, types);
        types->Release();
        if (SUCCEEDED(tried)) return tried;
        // A specific refusal is kept over the generic one. For example, a peer round ending in
        // VFW_E_TYPE_NOT_ACCEPTED and an own round with no matching type returns
        // VFW_E_TYPE_NOT_ACCEPTED.
        if (tried != VFW_E_NO_ACCEPTABLE_TYPES) result = tried;
    }
    return result;
}

HRESULT CBasePin::TryMediaTypes(IPin* pReceivePin, const CMediaType* pmt, IEnumMediaTypes* pEnum) {
    HRESULT result = VFW_E_NO_ACCEPTABLE_TYPES;
    for (;;) {
        AM_MEDIA_TYPE* type = nullptr;
        ULONG fetched = 0;
        // The result is the last attempt's error, or VFW_E_NO_ACCEPTABLE_TYPES when no candidate
        // was attempted.
        if (pEnum->Next(1, &type, &fetched) != S_OK || fetched != 1) return result;
        CMediaType candidate(*type);
        DeleteMediaType(type);
        if (pmt && !candidate.MatchesPartial(pmt)) continue;
        const HRESULT hr = AttemptConnection(pReceivePin, &candidate);
        if (SUCCEEDED(hr)) return hr;
        result = hr;
    }
}

HRESULT CBasePin::AttemptConnection(IPin* pReceivePin, const CMediaType* pmt) {
    HRESULT hr = CheckMediaType(pmt);
    if (hr != S_OK) return AsTypeRefusal(hr);
    // The peer is recorded before SetMediaType and ReceiveConnection, so the hooks see it. Every
    // failure below clears it again.
    m_Connected = pReceivePin;
    m_Connected->AddRef();
    hr = SetMediaType(pmt);
    if (SUCCEEDED(hr)) {
        hr = pReceivePin->ReceiveConnection(static_cast<IPin*>(this), pmt);
        if (SUCCEEDED(hr)) {
            hr = CompleteConnect(pReceivePin);
            if (SUCCEEDED(hr)) return hr;
            // The peer has already accepted the connection, so it is disconnected again before the
            // peer reference is dropped.
            pReceivePin->Disconnect();
        }
    }
    m_Connected->Release();
    m_Connected = nullptr;
    return hr;
}

STDMETHODIMP CBasePin::ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt) {
    CheckPointer(pConnector, E_POINTER);
    // Unlike Connect, a type is required here.
    CheckPointer(pmt, E_POINTER);
    CAutoLock lock(m_pLock);
    if (m_Connected) return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped()) return VFW_E_NOT_STOPPED;
    HRESULT hr = CheckConnect(pConnector);
    if (FAILED(hr)) {
        BreakConnect();
        return hr;
    }
    CMediaType type(*pmt);
    hr = CheckMediaType(&type);
    if (hr != S_OK) {
        BreakConnect();
        return AsTypeRefusal(hr);
    }
    m_Connected = pConnector;
    m_Connected->AddRef();
    hr = SetMediaType(&type);
    if (SUCCEEDED(hr)) {
        hr = CompleteConnect(pConnector);
        if (SUCCEEDED(hr)) return NOERROR;
    }
    m_Connected->Release();
    m_Connected = nullptr;
    // Here BreakConnect runs after the peer is cleared, undoing CheckConnect's work.
    BreakConnect();
    return hr;
}

STDMETHODIMP CBasePin::Disconnect() {
    CAutoLock lock(m_pLock);
    if (!IsStopped()) return VFW_E_NOT_STOPPED;
    return DisconnectInternal();
}

HRESULT CBasePin::DisconnectInternal() {
    // S_FALSE when nothing is connected. A failing BreakConnect leaves the connection in place.
    if (!m_Connected) return S_FALSE;
    const HRESULT hr = BreakConnect();
    if (FAILED(hr)) return hr;
    m_Connected->Release();
    m_Connected = nullptr;
    return S_OK;
}

STDMETHODIMP CBasePin::ConnectedTo(IPin** pPin) {
    CheckPointer(pPin, E_POINTER);
    CAutoLock lock(m_pLock);
    *pPin = m_Connected;
    if (!m_Connected) return VFW_E_NOT_CONNECTED;
    m_Connected->AddRef();
    return S_OK;
}

STDMETHODIMP CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* pmt) {
    CheckPointer(pmt, E_POINTER);
    CAutoLock lock(m_pLock);
    if (!m_Connected) {
        CMediaType empty;
        *pmt = empty;
        // The copy shares the temporary's format pointer, so these fields are cleared and the
        // caller is left holding nothing to free.
        pmt->cbFormat = 0;
        pmt->pbFormat = nullptr;
        pmt->pUnk = nullptr;
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaType(pmt, &m_mt);
}

STDMETHODIMP CBasePin::QueryPinInfo(PIN_INFO* pInfo) {
    CheckPointer(pInfo, E_POINTER);
    // The caller receives a reference to the filter and must release it.
    pInfo->pFilter = m_pFilter;
    m_pFilter->AddRef();
    pInfo->achName[0] = 0;
    if (m_pName) {
        // Longer names are cut to MAX_PIN_NAME - 1 characters, and the terminator is forced.
        wcsncpy(pInfo->achName, m_pName, MAX_PIN_NAME - 1);
        pInfo->achName[MAX_PIN_NAME - 1] = 0;
    }
    pInfo->dir = m_dir;
    return NOERROR;
}

STDMETHODIMP CBasePin::QueryDirection(PIN_DIRECTION* pPinDir) {
    CheckPointer(pPinDir, E_POINTER);
    *pPinDir = m_dir;
    return NOERROR;
}

STDMETHODIMP CBasePin::QueryId(LPWSTR* Id) {
    CheckPointer(Id, E_POINTER);
    // The id is a task-allocated copy of the name, and a nameless pin gives an empty string.
    const size_t length = (m_pName ? wcslen(m_pName) : 0) + 1;
    *Id = static_cast<LPWSTR>(CoTaskMemAlloc(length * sizeof(WCHAR)));
    if (!*Id) return E_OUTOFMEMORY;
    if (m_pName)
        wmemcpy(*Id, m_pName, length);
    else
        (*Id)[0] = 0;
    return NOERROR;
}

STDMETHODIMP CBasePin::QueryAccept(const AM_MEDIA_TYPE* pmt) {
    CheckPointer(pmt, E_POINTER);
    CMediaType type(*pmt);
    const HRESULT hr = CheckMediaType(&type);
    // Failures become S_FALSE, while success codes, S_FALSE included, pass through.
    return FAILED(hr) ? S_FALSE : hr;
}

STDMETHODIMP CBasePin::EnumMediaTypes(IEnumMediaTypes** ppEnum) {
    CheckPointer(ppEnum, E_POINTER);
    auto* types = new (std::nothrow) CEnumMediaTypes(this, 0);
    if (!types) {
        *ppEnum = nullptr;
        return E_OUTOFMEMORY;
    }
    // The enumerator starts at position 0 and at a count of 0, so the reference from this query is
    // the caller's only one.
    return types->NonDelegatingQueryInterface(IID_IEnumMediaTypes, reinterpret_cast<void**>(ppEnum));
}

STDMETHODIMP CBasePin::QueryInternalConnections(IPin**, ULONG*) { return E_NOTIMPL; }

STDMETHODIMP CBasePin::EndOfStream() { return S_OK; }

// The segment is only recorded here, not passed downstream.
STDMETHODIMP CBasePin::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) {
    m_tStart = tStart;
    m_tStop = tStop;
    m_dRate = dRate;
    return S_OK;
}

STDMETHODIMP CBasePin::Notify(IBaseFilter*, Quality) { return E_NOTIMPL; }

STDMETHODIMP CBasePin::SetSink(IQualityControl* piqc) {
    CAutoLock lock(m_pLock);
    // The sink is stored without a reference.
    m_pQSink = piqc;
    return NOERROR;
}

HRESULT CBasePin::CheckConnect(IPin* pPin) {
    PIN_DIRECTION other;
    const HRESULT hr = pPin->QueryDirection(&other);
    if (FAILED(hr)) return hr;
    // A peer of the same direction is refused.
    return other == m_dir ? VFW_E_INVALID_DIRECTION : NOERROR;
}

HRESULT CBasePin::SetMediaType(const CMediaType* pmt) { return m_mt.Set(*pmt); }
HRESULT CBasePin::CompleteConnect(IPin*) { return NOERROR; }
HRESULT CBasePin::BreakConnect() { return NOERROR; }
HRESULT CBasePin::GetMediaType(int iPosition, CMediaType*) {
    // The base pin offers no types, so every position from 0 up reports the end of the list.
    return iPosition < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
}
HRESULT CBasePin::Active() { return NOERROR; }
HRESULT CBasePin::Inactive() { return NOERROR; }
HRESULT CBasePin::Run(REFERENCE_TIME) { return NOERROR; }
