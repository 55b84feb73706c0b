#pragma once
// CBaseRenderer: one input pin; each sample is presented at its time stamp on the graph's reference
// clock (at once without time stamps or clock). A sample that arrives while paused is shown through
// OnReceiveFirstSample and held until the filter runs. OnReceiveFirstSample and DoRenderSample run with
// the interface lock and the renderer lock held, in that order. EC_COMPLETE follows end of stream.
// CBaseVideoRenderer adds IQualProp statistics of the presented samples and IQualityControl.
#include "base_filter.h"

#include <amvideo.h>

class CBaseRenderer;

class CRendererInputPin : public CBaseInputPin {
public:
    CRendererInputPin(CBaseRenderer* pRenderer, HRESULT* phr, LPCWSTR Name);
    ~CRendererInputPin() override;

    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    // The base pin's Receive checks, without the renderer's part.
    HRESULT ReceiveChecks(IMediaSample* pSample) { return CBaseInputPin::Receive(pSample); }

protected:
    CBaseRenderer* m_pRenderer;
};

class CBaseRenderer : public CBaseFilter, public IAMFilterMiscFlags {
public:
    CBaseRenderer(REFCLSID RenderClass, LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr);
    ~CBaseRenderer() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    // The graph counts the renderers by this flag to know when every stream has ended.
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    // IMediaFilter
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME StartTime) override;
    // Paused without a sample: waits up to dwMSecs for one; VFW_S_STATE_INTERMEDIATE when none came.
    STDMETHODIMP GetState(DWORD dwMSecs, FILTER_STATE* State) override;
    STDMETHODIMP FindPin(LPCWSTR Id, IPin** ppPin) override;

    // One pin. GetPin makes a CRendererInputPin named "In" unless the derived class constructed one.
    int GetPinCount() override;
    CBasePin* GetPin(int n) override;

    // What a renderer provides.
    virtual HRESULT CheckMediaType(const CMediaType* pmt) = 0;
    virtual HRESULT DoRenderSample(IMediaSample* pMediaSample) = 0;

    // Hooks with defaults.
    virtual HRESULT SetMediaType(const CMediaType* pmt);
    virtual HRESULT CompleteConnect(IPin* pReceivePin);
    virtual HRESULT BreakConnect();  // S_FALSE when not connected
    virtual HRESULT Active();
    virtual HRESULT Inactive();
    virtual HRESULT OnStartStreaming();
    virtual HRESULT OnStopStreaming();
    virtual void OnReceiveFirstSample(IMediaSample* pMediaSample);
    virtual void OnRenderStart(IMediaSample* pMediaSample);
    virtual void OnRenderEnd(IMediaSample* pMediaSample);
    virtual void PrepareRender();
    // Tells the upstream pin which window the video goes to (EC_NOTIFY_WINDOW through its event sink).
    void SendNotifyWindow(IPin* pPin, HWND hwnd);

    // The stream path: called by the input pin.
    virtual HRESULT Receive(IMediaSample* pMediaSample);
    virtual HRESULT EndOfStream();
    virtual HRESULT BeginFlush();
    virtual HRESULT EndFlush();

    CCritSec* InterfaceLock() { return &m_InterfaceLock; }
    CCritSec* RendererLock() { return &m_RendererLock; }

protected:
    friend class CRendererInputPin;

    // Waits, outside the locks, until the pending sample is due; S_FALSE when it must not be shown.
    HRESULT WaitForRenderTime(IMediaSample* pMediaSample);
    // Under the interface lock: drops the pending sample; counts it as dropped when streaming.
    void ClearPendingSample();
    // Under the interface lock: EC_COMPLETE once, when running with end of stream and no pending sample.
    void SendEndOfStream();
    // Under the interface lock: sets or clears "state change complete" for GetState.
    void UpdateReadyState();
    void WakeStreamingThread() { m_ThreadSignal.Set(); }
    // The time of the reference clock in stream time; FALSE without a clock.
    BOOL CurrentStreamTime(REFERENCE_TIME* pTime);
    // Statistics hooks of the video renderer.
    virtual void OnSamplePresented(IMediaSample*, REFERENCE_TIME /*late*/, BOOL /*hasTime*/) {}
    virtual void OnSampleDropped() {}

    CCritSec m_InterfaceLock;  // the filter lock and the input pin's lock
    CCritSec m_RendererLock;   // held while a sample is being rendered
    CRendererInputPin* m_pInputPin;
    BOOL m_bOwnInputPin;
    IMediaSample* m_pMediaSample;  // the sample waiting for its time
    BOOL m_bEOS;
    BOOL m_bEOSDelivered;
    BOOL m_bAbort;       // stopping or flushing: a waiting sample is not shown
    BOOL m_bStreaming;   // running
    CAMEvent m_evComplete;    // manual reset: the last state change is complete
    CAMEvent m_ThreadSignal;  // manual reset: the state changed, the streaming thread looks again
    CAMEvent m_RenderEvent;   // auto reset: the clock's advise
};

class CBaseVideoRenderer : public CBaseRenderer, public IQualProp, public IQualityControl {
public:
    CBaseVideoRenderer(REFCLSID RenderClass, LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr);
    ~CBaseVideoRenderer() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IQualProp, over the samples presented since streaming started.
    STDMETHODIMP get_FramesDroppedInRenderer(int* cFramesDropped) override;
    STDMETHODIMP get_FramesDrawn(int* pcFramesDrawn) override;
    STDMETHODIMP get_AvgFrameRate(int* piAvgFrameRate) override;  // frames per second x 100
    STDMETHODIMP get_Jitter(int* piJitter) override;              // ms, deviation of frame intervals
    STDMETHODIMP get_AvgSyncOffset(int* piAvg) override;          // ms, presentation less time stamp
    STDMETHODIMP get_DevSyncOffset(int* piDev) override;          // ms, deviation of that offset

    // IQualityControl: messages go to the sink when one is set, else to the upstream pin.
    STDMETHODIMP Notify(IBaseFilter* pSelf, Quality q) override;
    STDMETHODIMP SetSink(IQualityControl* piqc) override;

    HRESULT OnStartStreaming() override;
    HRESULT OnStopStreaming() override;
    void ResetStatistics();

protected:
    void OnSamplePresented(IMediaSample* pSample, REFERENCE_TIME late, BOOL hasTime) override;
    void OnSampleDropped() override;

    IQualityControl* m_pQSink;  // not referenced
    int m_cFramesDrawn;
    int m_cFramesDropped;
    DWORD m_tStreamingStart;    // timeGetTime at the stream's start time, or the length of the run once stopped
    int m_cSyncSamples;         // presented samples with time stamps
    double m_sumSync;           // of the sync offsets, ms
    double m_sumSqSync;
    DWORD m_tLastDraw;
    int m_cIntervals;
    double m_sumInterval;       // of the intervals between presentations, ms
    double m_sumSqInterval;
};
