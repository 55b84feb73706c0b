/*
 * Implements a source filter with a growable array of output pins, and an output pin that pushes
 * samples from its own worker thread. Each CSourceStream adds itself to its filter when it is
 * constructed and removes itself when it is destroyed, all under the shared state lock. Active
 * commits the pin, starts the worker and blocks until OnThreadCreate has reported. The worker then
 * repeats getting a buffer, FillBuffer and Deliver until a stop is requested, the allocator is
 * decommitted, downstream refuses a sample, or FillBuffer returns anything other than S_OK.
 * Inactive requests the stop, decommits and joins the worker.
 */
#include "source_filter.h"

#include <cwchar>
#include <new>

// --- CSource ------------------------------------------------------------------------------------

CSource::CSource(LPCTSTR pName, LPUNKNOWN lpunk, CLSID clsid)
    : CBaseFilter(pName, lpunk, &m_cStateLock, clsid), m_iPins(0), m_paStreams(nullptr) {}

// The HRESULT argument is ignored.
CSource::CSource(LPCTSTR pName, LPUNKNOWN lpunk, CLSID clsid, HRESULT*) : CSource(pName, lpunk, clsid) {}

CSource::~CSource() {
    while (m_iPins != 0) delete m_paStreams[m_iPins - 1];  // each pin removes itself
    delete[] m_paStreams;
}

int CSource::GetPinCount() {
    CAutoLock lock(&m_cStateLock);
    return m_iPins;
}

CBasePin* CSource::GetPin(int n) {
    CAutoLock lock(&m_cStateLock);
    // Out-of-range indexes, negative ones included, give null.
    if (n < 0 || n >= m_iPins) return nullptr;
    return m_paStreams[n];
}

STDMETHODIMP CSource::FindPin(LPCWSTR Id, IPin** ppPin) {
    CheckPointer(ppPin, E_POINTER);
    CheckPointer(Id, E_POINTER);
    // A pin is found by its name, or by its number counted from 1.
    const int number = _wtoi(Id) - 1;
    IPin* pin = GetPin(number);
    if (!pin) return CBaseFilter::FindPin(Id, ppPin);
    *ppPin = pin;
    pin->AddRef();
    return S_OK;
}

int CSource::FindPinNumber(IPin* iPin) {
    CAutoLock lock(&m_cStateLock);
    for (int i = 0; i < m_iPins; ++i)
        if (static_cast<IPin*>(m_paStreams[i]) == iPin) return i;
    // -1 when the pin does not belong to this filter.
    return -1;
}

HRESULT CSource::AddPin(CSourceStream* pStream) {
    CAutoLock lock(&m_cStateLock);
    // The array grows by exactly one each time; on allocation failure the old array and count are
    // unchanged.
    auto* streams = new (std::nothrow) CSourceStream*[m_iPins + 1];
    if (!streams) return E_OUTOFMEMORY;
    for (int i = 0; i < m_iPins; ++i) streams[i] = m_paStreams[i];
    delete[] m_paStreams;
    m_paStreams = streams;
    m_paStreams[m_iPins++] = pStream;
    return S_OK;
}

HRESULT CSource::RemovePin(CSourceStream* pStream) {
    CAutoLock lock(&m_cStateLock);
    for (int i = 0; i < m_iPins; ++i) {
        if (m_paStreams[i] != pStream) continue;
        // Later pins move down one place, keeping their order, so pin numbers after the removed
        // one drop by one.
        for (int j = i + 1; j < m_iPins; ++j) m_paStreams[j - 1] = m_paStreams[j];
        if (--m_iPins == 0) {
            delete[] m_paStreams;
            m_paStreams = nullptr;
        }
        return S_OK;
    }
    // S_FALSE when the pin was not in the array.
    return S_FALSE;
}

// --- CSourceStream ------------------------------------------------------------------------------

CSourceStream::CSourceStream(LPCTSTR pObjectName, HRESULT* phr, CSource* pms, LPCWSTR pName)
    : CBaseOutputPin(pObjectName, pms, pms->pStateLock(), phr, pName),
      m_pFilter(pms),
      m_hThread(nullptr),
      m_stopRequested(0),
      m_threadStartResult(S_OK) {
    const HRESULT hr = pms->AddPin(this);
    // If AddPin fails, the pin is not in the filter; its destructor's RemovePin then returns
    // S_FALSE.
    if (phr && FAILED(hr)) *phr = hr;
}

CSourceStream::~CSourceStream() {
    // The destructor stops a worker that is still running, in the same way Inactive does.
    if (m_hThread) {
        InterlockedExchange(&m_stopRequested, 1);
        if (m_pAllocator) m_pAllocator->Decommit();
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
    }
    m_pFilter->RemovePin(this);
}

// The default has no type to offer; a pin must override this to connect.
HRESULT CSourceStream::GetMediaType(CMediaType*) { return E_UNEXPECTED; }

HRESULT CSourceStream::GetMediaType(int iPosition, CMediaType* pMediaType) {
    CAutoLock lock(m_pFilter->pStateLock());
    if (iPosition < 0) return E_INVALIDARG;
    // Only position 0 is offered; it is the type from the one-argument GetMediaType.
    if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
    return GetMediaType(pMediaType);
}

HRESULT CSourceStream::CheckMediaType(const CMediaType* pMediaType) {
    CAutoLock lock(m_pFilter->pStateLock());
    CMediaType offered;
    if (FAILED(GetMediaType(&offered))) return E_FAIL;
    // Only a type equal to the one the pin offers is accepted.
    return offered == *pMediaType ? S_OK : E_FAIL;
}

HRESULT CSourceStream::Active() {
    CAutoLock lock(m_pFilter->pStateLock());
    // Does nothing while unconnected or when a worker already exists.
    if (!IsConnected() || m_hThread) return NOERROR;
    HRESULT hr = CBaseOutputPin::Active();
    if (FAILED(hr)) return hr;
    InterlockedExchange(&m_stopRequested, 0);
    m_threadStarted.Reset();
    // m_stopRequested and m_threadStarted are reset before the thread is created, so the new
    // worker sees neither an old stop nor an old start signal.
    m_hThread = CreateThread(nullptr, 0, &CSourceStream::ThreadEntry, this, 0, nullptr);
    if (!m_hThread) {
        CBaseOutputPin::Inactive();
        return E_FAIL;
    }
    // Blocks until the worker has run OnThreadCreate, so its result can be returned here.
    m_threadStarted.Wait();
    if (FAILED(m_threadStartResult)) {
        // On a failed start, the worker has already returned; it is joined and the pin
        // decommitted.
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
        CBaseOutputPin::Inactive();
        return m_threadStartResult;
    }
    return NOERROR;
}

HRESULT CSourceStream::Inactive() {
    CAutoLock lock(m_pFilter->pStateLock());
    if (!IsConnected()) return NOERROR;
    // The stop flag is set before decommitting, so a worker woken by a failed GetDeliveryBuffer or
    // by the loop check exits.
    InterlockedExchange(&m_stopRequested, 1);
    // Decommitting releases a worker that waits for a buffer; the worker sees the stop after its fill.
    const HRESULT hr = CBaseOutputPin::Inactive();
    if (m_hThread) {
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    return hr;
}

DWORD WINAPI CSourceStream::ThreadEntry(LPVOID pv) { return static_cast<CSourceStream*>(pv)->ThreadProc(); }

DWORD CSourceStream::ThreadProc() {
    // The result is stored before m_threadStarted is set, so Active reads it only after the worker
    // wrote it.
    m_threadStartResult = OnThreadCreate();
    const bool started = SUCCEEDED(m_threadStartResult);
    m_threadStarted.Set();
    if (!started) {
        // OnThreadDestroy runs on both the failed and the normal path.
        OnThreadDestroy();
        return 1;
    }
    OnThreadStartPlay();
    DoBufferProcessingLoop();
    OnThreadDestroy();
    return 0;
}

HRESULT CSourceStream::DoBufferProcessingLoop() {
    while (!StopRequested()) {
        IMediaSample* sample = nullptr;
        HRESULT hr = GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
        if (FAILED(hr)) return S_OK;  // decommitted: the filter is stopping
        hr = FillBuffer(sample);
        if (hr == S_OK) {
            hr = Deliver(sample);
            sample->Release();
            if (hr != S_OK) return S_OK;  // refused downstream
            continue;
        }
        // S_FALSE from FillBuffer ends the stream normally with EOS; a failure also sends
        // EC_ERRORABORT with the failure code.
        sample->Release();
        DeliverEndOfStream();
        if (FAILED(hr)) m_pFilter->NotifyEvent(EC_ERRORABORT, hr, 0);
        return hr;
    }
    return S_OK;
}
