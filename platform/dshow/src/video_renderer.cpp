/*
 * Extends the base renderer with playback statistics reported through IQualProp: frames drawn and
 * dropped, average frame rate, jitter between drawn frames, and the mean and deviation of sync
 * offset. The base renderer calls OnSamplePresented and OnSampleDropped. Each measure is kept as a
 * count, a sum and a sum of squares, so deviations are computed only when asked for. Quality
 * messages go to the sink set by SetSink or else to the upstream pin.
 */
#include "renderer.h"

#include <mmsystem.h>

#include <cmath>

namespace {
// Population standard deviation, rounded to an int. Example: values 30 and 40 give sum 70 and
// sumSq 2500, mean 35, variance 1250 - 1225 = 25, result 5. A count of zero or less, or a variance
// that is not positive, gives 0.
int Deviation(double sum, double sumSq, int count) {
    if (count <= 0) return 0;
    const double mean = sum / count;
    const double variance = sumSq / count - mean * mean;
    return variance > 0 ? static_cast<int>(std::sqrt(variance) + 0.5) : 0;
}
}  // namespace

CBaseVideoRenderer::CBaseVideoRenderer(REFCLSID RenderClass, LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr)
    : CBaseRenderer(RenderClass, pName, pUnk, phr), m_pQSink(nullptr) {
    ResetStatistics();
}

CBaseVideoRenderer::~CBaseVideoRenderer() = default;

STDMETHODIMP CBaseVideoRenderer::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    CheckPointer(ppv, E_POINTER);
    if (IsEqualIID(riid, IID_IQualProp)) return GetInterface(static_cast<IQualProp*>(this), ppv);
    if (IsEqualIID(riid, IID_IQualityControl)) return GetInterface(static_cast<IQualityControl*>(this), ppv);
    return CBaseRenderer::NonDelegatingQueryInterface(riid, ppv);
}

void CBaseVideoRenderer::ResetStatistics() {
    m_cFramesDrawn = 0;
    m_cFramesDropped = 0;
    m_tStreamingStart = 0;
    m_cSyncSamples = 0;
    m_sumSync = 0;
    m_sumSqSync = 0;
    m_tLastDraw = 0;
    m_cIntervals = 0;
    m_sumInterval = 0;
    m_sumSqInterval = 0;
}

HRESULT CBaseVideoRenderer::OnStartStreaming() {
    ResetStatistics();
    // The stream starts at the start time of Run, which the graph sets a little ahead of the clock.
    m_tStreamingStart = timeGetTime();
    REFERENCE_TIME streamTime = 0;
    // Stream time is in 100 ns units, so dividing by 10000 gives ms. Example: -500,000 moves the
    // start 50 ms later.
    if (CurrentStreamTime(&streamTime) && streamTime < 0) m_tStreamingStart += static_cast<DWORD>(-streamTime / 10000);
    return NOERROR;
}

HRESULT CBaseVideoRenderer::OnStopStreaming() {
    m_tStreamingStart = timeGetTime() - m_tStreamingStart;  // from now on the length of the run
    return NOERROR;
}

void CBaseVideoRenderer::OnSamplePresented(IMediaSample*, REFERENCE_TIME late, BOOL hasTime) {
    if (!m_bStreaming) return;  // a sample shown while paused is shown again when it is due
    const DWORD now = timeGetTime();
    // The first drawn frame has no earlier frame to measure an interval from.
    if (m_cFramesDrawn > 0) {
        // The unsigned subtraction gives the right interval even when timeGetTime wraps.
        const double interval = static_cast<double>(now - m_tLastDraw);
        ++m_cIntervals;
        m_sumInterval += interval;
        m_sumSqInterval += interval * interval;
    }
    m_tLastDraw = now;
    ++m_cFramesDrawn;
    if (hasTime) {
        // Converts lateness from 100 ns to ms; a positive value means the frame was drawn after
        // its time.
        const double offsetMs = static_cast<double>(late) / 10000.0;
        ++m_cSyncSamples;
        m_sumSync += offsetMs;
        m_sumSqSync += offsetMs * offsetMs;
    }
}

void CBaseVideoRenderer::OnSampleDropped() { ++m_cFramesDropped; }

STDMETHODIMP CBaseVideoRenderer::get_FramesDroppedInRenderer(int* cFramesDropped) {
    CheckPointer(cFramesDropped, E_POINTER);
    CAutoLock lock(&m_InterfaceLock);
    *cFramesDropped = m_cFramesDropped;
    return NOERROR;
}

STDMETHODIMP CBaseVideoRenderer::get_FramesDrawn(int* pcFramesDrawn) {
    CheckPointer(pcFramesDrawn, E_POINTER);
    CAutoLock lock(&m_InterfaceLock);
    *pcFramesDrawn = m_cFramesDrawn;
    return NOERROR;
}

STDMETHODIMP CBaseVideoRenderer::get_AvgFrameRate(int* piAvgFrameRate) {
    CheckPointer(piAvgFrameRate, E_POINTER);
    CAutoLock lock(&m_InterfaceLock);
    // While streaming, elapsed is the time since start; after OnStopStreaming, m_tStreamingStart
    // already holds the run's length.
    const LONG elapsed = static_cast<LONG>(m_bStreaming ? timeGetTime() - m_tStreamingStart : m_tStreamingStart);
    *piAvgFrameRate = elapsed <= 0 ? 0 : MulDiv(m_cFramesDrawn, 100000, elapsed);
    return NOERROR;
}

STDMETHODIMP CBaseVideoRenderer::get_Jitter(int* piJitter) {
    CheckPointer(piJitter, E_POINTER);
    CAutoLock lock(&m_InterfaceLock);
    *piJitter = Deviation(m_sumInterval, m_sumSqInterval, m_cIntervals);
    return NOERROR;
}

STDMETHODIMP CBaseVideoRenderer::get_AvgSyncOffset(int* piAvg) {
    CheckPointer(piAvg, E_POINTER);
    CAutoLock lock(&m_InterfaceLock);
    *piAvg = m_cSyncSamples ? static_cast<int>(std::lround(m_sumSync / m_cSyncSamples)) : 0;
    return NOERROR;
}

STDMETHODIMP CBaseVideoRenderer::get_DevSyncOffset(int* piDev) {
    CheckPointer(piDev, E_POINTER);
    CAutoLock lock(&m_InterfaceLock);
    *piDev = Deviation(m_sumSync, m_sumSqSync, m_cSyncSamples);
    return NOERROR;
}

STDMETHODIMP CBaseVideoRenderer::Notify(IBaseFilter*, Quality q) {
    IQualityControl* sink = m_pQSink;
    // A sink set by SetSink takes the message instead of the upstream pin.
    if (sink) return sink->Notify(this, q);
    IPin* upstream = m_pInputPin ? m_pInputPin->GetConnected() : nullptr;
    if (!upstream) return VFW_E_NOT_FOUND;
    IQualityControl* control = nullptr;
    if (FAILED(upstream->QueryInterface(IID_IQualityControl, reinterpret_cast<void**>(&control))))
        return VFW_E_NOT_FOUND;
    const HRESULT hr = control->Notify(this, q);
    control->Release();
    return hr;
}

STDMETHODIMP CBaseVideoRenderer::SetSink(IQualityControl* piqc) {
    CAutoLock lock(&m_InterfaceLock);
    // Passing null sends later messages upstream again.
    m_pQSink = piqc;
    return NOERROR;
}
