/*
 * Implements a filter with a single input pin that renders samples at their presentation times.
 * The input pin forwards every stream, type and connection call to the renderer. The renderer
 * holds at most one pending sample, waits on the reference clock until the sample's start time,
 * then passes it to the derived class's drawing hooks. The interface lock guards the pending
 * sample, the EOS, abort and streaming flags and the filter state; the renderer lock is held only
 * around the drawing hooks. m_evComplete is reset only while paused and waiting for a first
 * sample, and GetState and Pause report on it.
 */
#include "renderer.h"

#include <cwchar>
#include <new>

// --- CRendererInputPin --------------------------------------------------------------------------

CRendererInputPin::CRendererInputPin(CBaseRenderer* pRenderer, HRESULT* phr, LPCWSTR Name)
    : CBaseInputPin(NAME("Renderer input pin"), pRenderer, &pRenderer->m_InterfaceLock, phr, Name),
      m_pRenderer(pRenderer) {
    // A pin that the derived renderer constructs itself becomes the renderer's pin.
    if (!m_pRenderer->m_pInputPin) m_pRenderer->m_pInputPin = this;
}

// Clears the renderer's pointer only when it points at this pin, so the renderer is not left
// holding a pointer to a deleted pin.
CRendererInputPin::~CRendererInputPin() {
    if (m_pRenderer->m_pInputPin == this) m_pRenderer->m_pInputPin = nullptr;
}

// No lock is taken here: CBaseRenderer::Receive takes and drops the interface lock itself, because
// it must wait for the render time without holding it.
STDMETHODIMP CRendererInputPin::Receive(IMediaSample* pSample) { return m_pRenderer->Receive(pSample); }

STDMETHODIMP CRendererInputPin::EndOfStream() {
    // CBaseRenderer::EndOfStream takes no lock of its own, so the interface lock is taken here;
    // any result from CheckStreaming other than S_OK keeps the renderer from seeing the end of
    // stream.
    CAutoLock interfaceLock(&m_pRenderer->m_InterfaceLock);
    const HRESULT hr = CheckStreaming();
    if (hr != S_OK) return hr;
    return m_pRenderer->EndOfStream();
}

STDMETHODIMP CRendererInputPin::BeginFlush() {
    CAutoLock interfaceLock(&m_pRenderer->m_InterfaceLock);
    // The base pin enters its flushing state first, so it refuses new samples before the renderer
    // drops the one it holds.
    CBaseInputPin::BeginFlush();
    return m_pRenderer->BeginFlush();
}

STDMETHODIMP CRendererInputPin::EndFlush() {
    CAutoLock interfaceLock(&m_pRenderer->m_InterfaceLock);
    // The reverse order of BeginFlush: the renderer clears its abort and EOS flags before the base
    // pin accepts samples again.
    const HRESULT hr = m_pRenderer->EndFlush();
    if (FAILED(hr)) return hr;
    return CBaseInputPin::EndFlush();
}

HRESULT CRendererInputPin::CheckMediaType(const CMediaType* pmt) { return m_pRenderer->CheckMediaType(pmt); }

HRESULT CRendererInputPin::SetMediaType(const CMediaType* pmt) {
    // The base pin stores the type first; a failure from the renderer's hook is still returned,
    // although the base pin has already stored the type.
    const HRESULT hr = CBaseInputPin::SetMediaType(pmt);
    if (FAILED(hr)) return hr;
    return m_pRenderer->SetMediaType(pmt);
}

HRESULT CRendererInputPin::CompleteConnect(IPin* pReceivePin) {
    // The renderer can veto the connection before the base pin completes it.
    const HRESULT hr = m_pRenderer->CompleteConnect(pReceivePin);
    if (FAILED(hr)) return hr;
    return CBaseInputPin::CompleteConnect(pReceivePin);
}

HRESULT CRendererInputPin::BreakConnect() {
    // The renderer's BreakConnect returns VFW_E_NOT_STOPPED while the filter runs, which stops the
    // base pin from disconnecting; S_FALSE is not a failure and lets it go on.
    const HRESULT hr = m_pRenderer->BreakConnect();
    if (FAILED(hr)) return hr;
    return CBaseInputPin::BreakConnect();
}

HRESULT CRendererInputPin::Active() { return m_pRenderer->Active(); }

HRESULT CRendererInputPin::Inactive() {
    // The renderer's result is ignored, so the base pin is always deactivated.
    m_pRenderer->Inactive();
    return CBaseInputPin::Inactive();
}

// --- CBaseRenderer ------------------------------------------------------------------------------

CBaseRenderer::CBaseRenderer(REFCLSID RenderClass, LPCTSTR pName, LPUNKNOWN pUnk, HRESULT*)
    : CBaseFilter(pName, pUnk, &m_InterfaceLock, RenderClass),
      m_pInputPin(nullptr),
      m_bOwnInputPin(FALSE),
      m_pMediaSample(nullptr),
      m_bEOS(FALSE),
      m_bEOSDelivered(FALSE),
      m_bAbort(FALSE),
      m_bStreaming(FALSE),
      m_evComplete(TRUE),
      m_ThreadSignal(TRUE) {
    // Starts signalled, so GetState on a new, stopped filter returns at once.
    m_evComplete.Set();
}

CBaseRenderer::~CBaseRenderer() {
    // Drops the reference taken in Receive for a sample that was never rendered or cleared.
    if (m_pMediaSample) m_pMediaSample->Release();
    // Only a pin that GetPin created is deleted here; a pin that the derived renderer constructed
    // is not.
    if (m_bOwnInputPin) delete m_pInputPin;
}

STDMETHODIMP CBaseRenderer::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    CheckPointer(ppv, E_POINTER);
    if (IsEqualIID(riid, IID_IAMFilterMiscFlags)) return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

int CBaseRenderer::GetPinCount() { return 1; }

// Creates the default input pin on first use; any index other than 0 gives null.
CBasePin* CBaseRenderer::GetPin(int n) {
    CAutoLock lock(&m_InterfaceLock);
    if (n != 0) return nullptr;
    if (!m_pInputPin) {
        HRESULT hr = S_OK;
        // If allocation fails, m_pInputPin stays null and the pin's HRESULT is not checked.
        new (std::nothrow) CRendererInputPin(this, &hr, L"In");  // registers itself as m_pInputPin
        m_bOwnInputPin = m_pInputPin != nullptr;
    }
    return m_pInputPin;
}

STDMETHODIMP CBaseRenderer::FindPin(LPCWSTR Id, IPin** ppPin) {
    CheckPointer(ppPin, E_POINTER);
    CheckPointer(Id, E_POINTER);
    CBasePin* pin = GetPin(0);
    // The pin is found either as "In" or by whatever name it was created with.
    if (pin && (wcscmp(Id, L"In") == 0 || (pin->Name() && wcscmp(Id, pin->Name()) == 0))) {
        *ppPin = pin;
        pin->AddRef();
        return S_OK;
    }
    *ppPin = nullptr;
    return VFW_E_NOT_FOUND;
}

void CBaseRenderer::UpdateReadyState() {
    // Example: paused, connected, no sample held and no EOS resets the event, so GetState times
    // out with VFW_S_STATE_INTERMEDIATE; when a sample or EOS arrives, the event is set and the
    // pause is complete.
    const BOOL waitingForSample = m_State == State_Paused && m_pInputPin && m_pInputPin->IsConnected() &&
                                  !m_pMediaSample && !m_bEOS;
    if (waitingForSample)
        m_evComplete.Reset();
    else
        m_evComplete.Set();
}

STDMETHODIMP CBaseRenderer::GetState(DWORD dwMSecs, FILTER_STATE* State) {
    CheckPointer(State, E_POINTER);
    // No lock while waiting: the sample that completes the change arrives under the interface lock.
    if (WaitForSingleObject(m_evComplete, dwMSecs) == WAIT_TIMEOUT) {
        *State = m_State;
        return VFW_S_STATE_INTERMEDIATE;
    }
    *State = m_State;
    return S_OK;
}

STDMETHODIMP CBaseRenderer::Stop() {
    CAutoLock lock(&m_InterfaceLock);
    if (m_State == State_Stopped) return NOERROR;
    // m_bStreaming is cleared before ClearPendingSample, so a sample discarded by Stop is not
    // counted as dropped.
    if (m_bStreaming) OnStopStreaming();
    m_bStreaming = FALSE;
    // Abort is set and the thread woken before the base Stop, so a streaming thread in
    // WaitForRenderTime returns S_FALSE instead of waiting.
    m_bAbort = TRUE;
    WakeStreamingThread();
    const HRESULT hr = CBaseFilter::Stop();
    ClearPendingSample();
    // The EOS flags are cleared so that the next run can report completion again.
    m_bEOS = FALSE;
    m_bEOSDelivered = FALSE;
    UpdateReadyState();
    return hr;
}

STDMETHODIMP CBaseRenderer::Pause() {
    CAutoLock lock(&m_InterfaceLock);
    const FILTER_STATE old = m_State;
    // While a first sample is still awaited, a repeated Pause returns S_FALSE, meaning that the
    // transition has not finished.
    if (old == State_Paused) return m_evComplete.Check() ? S_OK : S_FALSE;
    GetPin(0);
    // With no connected input there is nothing to wait for, so the filter is paused at once.
    if (!m_pInputPin || !m_pInputPin->IsConnected()) {
        m_State = State_Paused;
        UpdateReadyState();
        return S_OK;
    }
    if (old == State_Stopped) {
        // Coming from Stopped, new samples are accepted again and any leftover sample is dropped.
        m_bAbort = FALSE;
        ClearPendingSample();
    }
    const HRESULT hr = CBaseFilter::Pause();
    if (FAILED(hr)) return hr;
    if (old == State_Running) {
        // Leaving Running ends the streaming statistics window; samples shown while paused are not
        // counted.
        OnStopStreaming();
        m_bStreaming = FALSE;
    }
    // A thread waiting on the clock for a running render time is woken; while paused,
    // WaitForRenderTime waits only on m_ThreadSignal.
    WakeStreamingThread();
    UpdateReadyState();
    return m_evComplete.Check() ? S_OK : S_FALSE;
}

STDMETHODIMP CBaseRenderer::Run(REFERENCE_TIME StartTime) {
    CAutoLock lock(&m_InterfaceLock);
    if (m_State == State_Running) return NOERROR;
    // The base Run records the start time in m_tStart, which CurrentStreamTime and
    // WaitForRenderTime subtract.
    const HRESULT hr = CBaseFilter::Run(StartTime);
    if (FAILED(hr)) return hr;
    GetPin(0);
    if (!m_pInputPin || !m_pInputPin->IsConnected()) {
        // The state is Running, but m_bStreaming stays FALSE.
        NotifyEvent(EC_COMPLETE, S_OK, 0);  // nothing will ever be rendered
        return S_OK;
    }
    m_bStreaming = TRUE;
    OnStartStreaming();
    UpdateReadyState();
    // Wakes a thread holding a sample from the pause so that it checks the sample against the
    // clock now that the filter is running.
    WakeStreamingThread();
    // Reports completion at once if the end of stream arrived while paused.
    SendEndOfStream();
    return S_OK;
}

// Stream time is clock time minus the run start, in 100 ns units, and is negative before the
// start. Returns FALSE, leaving *pTime untouched, when there is no clock or it fails.
BOOL CBaseRenderer::CurrentStreamTime(REFERENCE_TIME* pTime) {
    if (!m_pClock) return FALSE;
    REFERENCE_TIME now = 0;
    if (FAILED(m_pClock->GetTime(&now))) return FALSE;
    *pTime = now - m_tStart;
    return TRUE;
}

// Returns S_OK when the sample is due and S_FALSE when it must be dropped because of abort, Stop,
// or the sample no longer being pending. Example: m_tStart 1,000,000, start 400,000 and stream
// time 300,000 is not due, so the clock is asked to signal m_RenderEvent at 1,400,000; when it
// fires, the loop checks again and returns S_OK.
HRESULT CBaseRenderer::WaitForRenderTime(IMediaSample* pMediaSample) {
    REFERENCE_TIME start = 0, stop = 0;
    const BOOL hasTime = SUCCEEDED(pMediaSample->GetTime(&start, &stop));
    for (;;) {
        DWORD_PTR cookie = 0;
        BOOL advised = FALSE;
        {
            CAutoLock lock(&m_InterfaceLock);
            // The signal is reset under the lock before the flags are checked, so a wake issued
            // after the check is not lost.
            m_ThreadSignal.Reset();
            if (m_bAbort || m_State == State_Stopped || m_pMediaSample != pMediaSample) return S_FALSE;
            if (m_State == State_Running) {
                REFERENCE_TIME now = 0;
                // A sample with no time, or with no working clock, is due at once.
                if (!hasTime || !CurrentStreamTime(&now) || now >= start) return S_OK;
                advised = SUCCEEDED(m_pClock->AdviseTime(m_tStart, start,
                                                         reinterpret_cast<HEVENT>(static_cast<HANDLE>(m_RenderEvent)),
                                                         &cookie));
                // If the clock cannot schedule the event, the sample is rendered now and not held.
                if (!advised) return S_OK;
            }
        }
        HANDLE events[2] = {m_ThreadSignal, m_RenderEvent};
        // Waits for a wake and, when advised, for the clock event too, returning on whichever
        // comes first; while paused, it waits only for a wake.
        WaitForMultipleObjects(advised ? 2 : 1, events, FALSE, INFINITE);
        if (advised) {
            CAutoLock lock(&m_InterfaceLock);
            // Cancels the advise whether or not it fired, then loops to check the state again.
            if (m_pClock) m_pClock->Unadvise(cookie);
        }
    }
}

HRESULT CBaseRenderer::Receive(IMediaSample* pMediaSample) {
    CheckPointer(pMediaSample, E_POINTER);
    {
        CAutoLock interfaceLock(&m_InterfaceLock);
        // Only one sample is accepted at a time, and a sample that arrives after EOS or during
        // abort is refused with S_FALSE.
        HRESULT hr = m_pInputPin->ReceiveChecks(pMediaSample);
        if (hr != S_OK) return hr;
        if (m_bEOS || m_bAbort) return S_FALSE;
        if (m_pMediaSample) return E_UNEXPECTED;  // one sample at a time from the one upstream thread
        m_pMediaSample = pMediaSample;
        // The reference is held until the sample is rendered or ClearPendingSample drops it.
        m_pMediaSample->AddRef();
        if (m_State == State_Paused) {
            // While paused, the first sample is shown at once and UpdateReadyState sets
            // m_evComplete, which finishes the pause.
            PrepareRender();
            {
                CAutoLock rendererLock(&m_RendererLock);
                OnReceiveFirstSample(pMediaSample);
            }
            UpdateReadyState();
        }
    }
    // The wait runs without the interface lock. If the sample is not due and is still pending, it
    // is dropped; Stop or a flush may already have dropped it.
    if (WaitForRenderTime(pMediaSample) != S_OK) {
        CAutoLock interfaceLock(&m_InterfaceLock);
        if (m_pMediaSample == pMediaSample) ClearPendingSample();
        return S_OK;
    }
    // PrepareRender runs outside the lock; the state is checked again after the lock is taken
    // back.
    PrepareRender();
    CAutoLock interfaceLock(&m_InterfaceLock);
    if (m_bAbort || m_pMediaSample != pMediaSample) return S_OK;
    REFERENCE_TIME start = 0, stop = 0, now = 0;
    const BOOL hasTime = SUCCEEDED(pMediaSample->GetTime(&start, &stop));
    const BOOL hasClock = CurrentStreamTime(&now);
    {
        CAutoLock rendererLock(&m_RendererLock);
        OnRenderStart(pMediaSample);
        DoRenderSample(pMediaSample);
        OnRenderEnd(pMediaSample);
    }
    // The lateness is stream time minus the sample start in 100 ns units, positive when late and
    // measured before drawing; it is 0 with FALSE when time or clock is missing.
    OnSamplePresented(pMediaSample, hasTime && hasClock ? now - start : 0, hasTime && hasClock);
    m_pMediaSample->Release();
    m_pMediaSample = nullptr;
    UpdateReadyState();
    // Delivers an EOS that arrived while this sample was pending, since SendEndOfStream waits
    // until no sample is held.
    SendEndOfStream();
    return S_OK;
}

void CBaseRenderer::ClearPendingSample() {
    if (!m_pMediaSample) return;
    // A sample is counted as dropped only while streaming.
    if (m_bStreaming) OnSampleDropped();
    m_pMediaSample->Release();
    m_pMediaSample = nullptr;
    // Wakes a thread in WaitForRenderTime so that it sees its sample is gone and returns S_FALSE.
    WakeStreamingThread();
}

void CBaseRenderer::SendEndOfStream() {
    // EC_COMPLETE is sent once per stream, only while running, after EOS and with no sample
    // pending; Stop, EndFlush and BreakConnect clear m_bEOSDelivered.
    if (!m_bEOS || m_bEOSDelivered || m_pMediaSample || m_State != State_Running) return;
    m_bEOSDelivered = TRUE;
    NotifyEvent(EC_COMPLETE, S_OK, 0);
}

HRESULT CBaseRenderer::EndOfStream() {
    // An EOS is ignored while stopped. While paused, UpdateReadyState sets m_evComplete, so a
    // pause with no samples can still complete.
    if (m_State == State_Stopped) return NOERROR;
    m_bEOS = TRUE;
    UpdateReadyState();
    SendEndOfStream();
    return NOERROR;
}

HRESULT CBaseRenderer::BeginFlush() {
    // Abort makes Receive refuse samples and a waiting thread drop its sample, until EndFlush
    // clears it.
    m_bAbort = TRUE;
    ClearPendingSample();
    WakeStreamingThread();
    return NOERROR;
}

HRESULT CBaseRenderer::EndFlush() {
    m_bAbort = FALSE;
    // Clears EOS so that the stream after a flush can complete again.
    m_bEOS = FALSE;
    m_bEOSDelivered = FALSE;
    UpdateReadyState();
    return NOERROR;
}

HRESULT CBaseRenderer::SetMediaType(const CMediaType*) { return NOERROR; }

HRESULT CBaseRenderer::CompleteConnect(IPin*) {
    // A new connection starts out accepting samples.
    m_bAbort = FALSE;
    return NOERROR;
}

HRESULT CBaseRenderer::BreakConnect() {
    // S_FALSE when there is no connection to break; disconnecting is refused unless the filter is
    // stopped.
    if (!m_pInputPin || !m_pInputPin->IsConnected()) return S_FALSE;
    if (m_State != State_Stopped) return VFW_E_NOT_STOPPED;
    ClearPendingSample();
    m_bEOS = FALSE;
    m_bEOSDelivered = FALSE;
    m_bAbort = FALSE;
    return NOERROR;
}

HRESULT CBaseRenderer::Active() { return NOERROR; }
HRESULT CBaseRenderer::Inactive() { return NOERROR; }
HRESULT CBaseRenderer::OnStartStreaming() { return NOERROR; }
HRESULT CBaseRenderer::OnStopStreaming() { return NOERROR; }
void CBaseRenderer::OnReceiveFirstSample(IMediaSample*) {}
void CBaseRenderer::OnRenderStart(IMediaSample*) {}
void CBaseRenderer::OnRenderEnd(IMediaSample*) {}
void CBaseRenderer::PrepareRender() {}

void CBaseRenderer::SendNotifyWindow(IPin* pPin, HWND hwnd) {
    // Sends EC_NOTIFY_WINDOW with hwnd to pPin's IMediaEventSink if the pin exposes one; otherwise
    // it does nothing.
    if (!pPin) return;
    IMediaEventSink* sink = nullptr;
    if (SUCCEEDED(pPin->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&sink)))) {
        sink->Notify(EC_NOTIFY_WINDOW, reinterpret_cast<LONG_PTR>(hwnd), 0);
        sink->Release();
    }
}
