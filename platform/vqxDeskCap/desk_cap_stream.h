#pragma once
// CvqxDeskCapStream: the capture filter's output pin "Capture". Offers one type, bottom-up RGB32 of the
// coded size with a fixed sample size of one frame and the frame period in AvgTimePerFrame; its worker
// thread waits for each frame's time on the stream clock, then captures and time-stamps the frame
// k x period to (k + 1) x period. Its samples are DIB sections of its own allocator, drawn into with no
// copy; when the downstream pin refuses that allocator, the frame is drawn into the capturer's own DIB
// section and copied into the sample of another allocator.
#include <streams.h>

#include "core/capture_layout.h"
#include "gdi_capturer.h"

class CDibAllocator;
class CvqxDeskCap;

class CvqxDeskCapStream : public CSourceStream {
public:
    CvqxDeskCapStream(HRESULT* phr, CvqxDeskCap* filter);
    ~CvqxDeskCapStream() override;

    HRESULT GetMediaType(CMediaType* pMediaType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) override;
    // The DIB section allocator first; the base choice (the downstream pin's allocator, else the system's)
    // when the downstream pin refuses it.
    HRESULT DecideAllocator(IMemInputPin* pPin, IMemAllocator** ppAlloc) override;
    HRESULT BreakConnect() override;
    HRESULT FillBuffer(IMediaSample* pSample) override;
    HRESULT OnThreadCreate() override;
    HRESULT OnThreadDestroy() override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    // Per frame: wait for the frame's time, take a buffer, capture into it, deliver.
    HRESULT DoBufferProcessingLoop() override;

    // The type this pin offers for `settings`.
    static HRESULT MakeMediaType(const vqx::DeskCapSettings& settings, CMediaType* type);

private:
    // Waits until the filter runs and the stream time reaches `due`; false when the pin is stopping.
    // `now` gets the stream time at the end of the wait.
    bool WaitUntil(REFERENCE_TIME due, REFERENCE_TIME* now);
    bool StreamNow(REFERENCE_TIME* now);

    CvqxDeskCap* m_owner;
    CAMEvent m_stopping;  // manual reset: set by Inactive, so a wait for a frame's time ends at once
    CGdiCapturer m_capturer;
    CDibAllocator* m_dibAllocator;  // referenced; null on the copy path
    LONGLONG m_nextFrame;
    LARGE_INTEGER m_frequency;
    LONGLONG m_fallbackStart;  // QueryPerformanceCounter at the first run seen, for a graph without clock
    vqx::DeskCapSettings m_frameSettings;  // the settings of the frame being made
    REFERENCE_TIME m_frameStart;
};
