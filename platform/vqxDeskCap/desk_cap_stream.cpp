/*
 * Implements the capture pin. It offers one RGB32 type built from the filter's current settings,
 * prefers a DIB section allocator of its own, and runs a worker loop that paces frames on the
 * stream clock. Connecting sets up the allocator and its buffers. Starting the thread opens the
 * capturer in the mode that allocator implies. Each loop pass copies the settings, waits for the
 * frame's time, fills a sample and delivers it. Active and Inactive drive the manual-reset stop
 * event that ends every wait.
 */
#include "desk_cap_stream.h"

#include <mmsystem.h>

#include <new>

#include "desk_cap_filter.h"
#include "dib_allocator.h"

CvqxDeskCapStream::CvqxDeskCapStream(HRESULT* phr, CvqxDeskCap* filter)
    : CSourceStream(NAME("vqxDeskCap output"), phr, filter, L"Capture"),
      m_owner(filter),
      m_stopping(TRUE),
      m_dibAllocator(nullptr),
      m_nextFrame(0),
      m_frequency{},
      m_fallbackStart(0),
      m_frameSettings(vqx::DefaultDeskCapSettings()),
      m_frameStart(0) {
    QueryPerformanceFrequency(&m_frequency);
}

CvqxDeskCapStream::~CvqxDeskCapStream() {
    if (m_dibAllocator) m_dibAllocator->Release();
}

HRESULT CvqxDeskCapStream::MakeMediaType(const vqx::DeskCapSettings& settings, CMediaType* type) {
    type->InitMediaType();
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (!info) return E_OUTOFMEMORY;
    const DWORD frameBytes = vqx::FrameBytes(settings);
    info->AvgTimePerFrame = vqx::FramePeriod(settings.frameRate);
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = settings.codedWidth;
    info->bmiHeader.biHeight = settings.codedHeight;  // positive: bottom-up
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 32;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biSizeImage = frameBytes;
    type->SetType(&MEDIATYPE_Video);
    type->SetSubtype(&MEDIASUBTYPE_RGB32);
    type->SetFormatType(&FORMAT_VideoInfo);
    type->SetTemporalCompression(FALSE);
    type->SetSampleSize(frameBytes);
    return S_OK;
}

HRESULT CvqxDeskCapStream::GetMediaType(CMediaType* pMediaType) {
    CheckPointer(pMediaType, E_POINTER);
    // The type is built from the settings at the time of the call, so a coded size or rate set
    // while unconnected is what the next connection offers.
    return MakeMediaType(m_owner->Settings(), pMediaType);
}

HRESULT CvqxDeskCapStream::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pRequest) {
    CheckPointer(pAlloc, E_POINTER);
    CheckPointer(pRequest, E_POINTER);
    // The size comes from the connected type, not the current settings, so the buffers match what
    // the downstream pin agreed to.
    const long frameBytes = static_cast<long>(m_mt.GetSampleSize());
    if (frameBytes <= 0) return E_FAIL;
    // Delivery is synchronous down to the send filter: one frame buffer is enough.
    if (pRequest->cBuffers < 1) pRequest->cBuffers = 1;
    pRequest->cbBuffer = frameBytes;
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT hr = pAlloc->SetProperties(pRequest, &actual);
    if (FAILED(hr)) return hr;
    return (actual.cBuffers < 1 || actual.cbBuffer < frameBytes) ? E_FAIL : S_OK;
}

HRESULT CvqxDeskCapStream::DecideAllocator(IMemInputPin* pPin, IMemAllocator** ppAlloc) {
    CheckPointer(pPin, E_POINTER);
    CheckPointer(ppAlloc, E_POINTER);
    *ppAlloc = nullptr;
    // A reference left from an earlier connection is dropped here. If the DIB allocator is refused
    // this time, m_dibAllocator stays null and the copy path is chosen.
    if (m_dibAllocator) {
        m_dibAllocator->Release();
        m_dibAllocator = nullptr;
    }
    const BITMAPINFOHEADER* header = HEADER(m_mt.Format());
    if (header) {
        auto* dib = new (std::nothrow) CDibAllocator(header->biWidth, header->biHeight);
        if (dib) {
            ALLOCATOR_PROPERTIES request{};
            pPin->GetAllocatorRequirements(&request);
            // The DIB allocator's SetProperties rejects an alignment of zero, which a downstream
            // pin with no requirement may report.
            if (request.cbAlign == 0) request.cbAlign = 1;
            HRESULT hr = DecideBufferSize(dib, &request);
            if (SUCCEEDED(hr)) hr = pPin->NotifyAllocator(dib, FALSE);
            if (SUCCEEDED(hr)) {
                // The allocator is created with one reference. This second reference is kept in
                // m_dibAllocator, and the first goes to the caller through ppAlloc. On failure,
                // the Release below drops the only reference, which deletes the allocator.
                dib->AddRef();
                m_dibAllocator = dib;
                *ppAlloc = dib;
                return S_OK;
            }
            dib->Release();
        }
    }
    return CSourceStream::DecideAllocator(pPin, ppAlloc);
}

HRESULT CvqxDeskCapStream::BreakConnect() {
    if (m_dibAllocator) {
        m_dibAllocator->Release();
        m_dibAllocator = nullptr;
    }
    return CSourceStream::BreakConnect();
}

HRESULT CvqxDeskCapStream::Active() {
    // The event is reset before the base starts the worker thread, so a stop still set from
    // construction or the last run cannot end the thread's first wait at once.
    m_stopping.Reset();
    return CSourceStream::Active();
}

HRESULT CvqxDeskCapStream::Inactive() {
    // The event is set before the base stops the worker thread, so a wait for a frame's time ends
    // instead of holding up the stop.
    m_stopping.Set();
    return CSourceStream::Inactive();
}

HRESULT CvqxDeskCapStream::OnThreadCreate() {
    const CGdiCapturer::Target target =
        m_dibAllocator ? CGdiCapturer::Target::CallerBitmaps : CGdiCapturer::Target::OwnFrame;
    if (!m_capturer.Open(m_owner->Settings(), target)) return E_OUTOFMEMORY;
    timeBeginPeriod(1);  // waits for a frame's time end within a millisecond of it
    m_nextFrame = 0;
    m_fallbackStart = 0;
    return S_OK;
}

HRESULT CvqxDeskCapStream::OnThreadDestroy() {
    timeEndPeriod(1);
    m_capturer.Close();
    return S_OK;
}

bool CvqxDeskCapStream::StreamNow(REFERENCE_TIME* now) {
    if (m_owner->CurrentStreamTime(now)) return true;
    // Without a clock the stream time starts when the filter is first seen running.
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    if (m_fallbackStart == 0) m_fallbackStart = counter.QuadPart;
    const LONGLONG elapsed = counter.QuadPart - m_fallbackStart;
    // The count is split into whole seconds and a remainder so that elapsed x 10000000 cannot
    // overflow. At frequency 3000000 and elapsed 4500000: 1 x 10000000 + 1500000 x 10000000 /
    // 3000000 = 15000000, which is 1.5 s.
    const LONGLONG frequency = m_frequency.QuadPart > 0 ? m_frequency.QuadPart : 1;
    *now = (elapsed / frequency) * 10000000 + (elapsed % frequency) * 10000000 / frequency;
    return true;
}

bool CvqxDeskCapStream::WaitUntil(REFERENCE_TIME due, REFERENCE_TIME* now) {
    for (;;) {
        if (m_stopping.Check() || StopRequested()) return false;
        if (!m_owner->IsRunning()) {
            // No event signals the return to running, so the paused state is polled every 10 ms; a
            // stop still ends the wait at once.
            m_stopping.Wait(10);  // paused: nothing is captured until the filter runs
            continue;
        }
        StreamNow(now);
        if (*now >= due) return true;
        const REFERENCE_TIME remaining = due - *now;
        // The wait rounds up to whole milliseconds, so a remainder under 1 ms waits 1 ms instead
        // of spinning at 0: 5000 units give (5000 + 9999) / 10000 = 1.
        m_stopping.Wait(static_cast<DWORD>((remaining + 9999) / 10000));
    }
}

HRESULT CvqxDeskCapStream::DoBufferProcessingLoop() {
    for (;;) {
        // The settings are copied once per frame so FillBuffer works from one consistent record
        // while Set changes trims or display size between frames.
        m_frameSettings = m_owner->Settings();
        const REFERENCE_TIME period = vqx::FramePeriod(m_frameSettings.frameRate);
        REFERENCE_TIME now = 0;
        if (!WaitUntil(m_nextFrame * period, &now)) return S_OK;
        // A frame whose whole period has already passed is skipped: this frame is the one whose period
        // holds the present time, so its picture is taken now and not late.
        const LONGLONG current = now / period;
        // Example at 15 fps: with period 666666, m_nextFrame 10 and now 8000000, current is 12.
        // Frames 10 and 11 are skipped, and this frame is stamped from 7999992 to 8666658.
        if (current > m_nextFrame) m_nextFrame = current;
        m_frameStart = m_nextFrame * period;

        IMediaSample* sample = nullptr;
        if (FAILED(GetDeliveryBuffer(&sample, nullptr, nullptr, 0))) return S_OK;  // decommitted: stopping
        HRESULT hr = FillBuffer(sample);
        if (hr == S_OK) {
            hr = Deliver(sample);
            sample->Release();
            if (hr != S_OK) return S_OK;  // refused downstream
            ++m_nextFrame;
            continue;
        }
        sample->Release();
        // A failed fill ends the stream: end of stream goes downstream, and a failure code also
        // raises EC_ERRORABORT carrying that code.
        DeliverEndOfStream();
        if (FAILED(hr)) m_pFilter->NotifyEvent(EC_ERRORABORT, hr, 0);
        return hr;
    }
}

HRESULT CvqxDeskCapStream::FillBuffer(IMediaSample* pSample) {
    BYTE* data = nullptr;
    if (FAILED(pSample->GetPointer(&data)) || !data) return E_POINTER;
    const long frameBytes = static_cast<long>(vqx::FrameBytes(m_frameSettings));
    if (pSample->GetSize() < frameBytes) return E_FAIL;
    if (m_dibAllocator) {
        CDibSample* dib = m_dibAllocator->SampleOf(pSample);
        if (!dib) return E_UNEXPECTED;
        // On the DIB path the capture is drawn straight into the sample's own DIB section. A
        // sample that is not from this allocator has no bitmap to draw into and fails above.
        m_capturer.CaptureToBitmap(m_frameSettings, dib->Bitmap(), &dib->BlackLaidFor());
    } else {
        m_capturer.CaptureInto(m_frameSettings, data);
    }
    pSample->SetActualDataLength(frameBytes);
    REFERENCE_TIME start = m_frameStart;
    REFERENCE_TIME stop = start + vqx::FramePeriod(m_frameSettings.frameRate);
    pSample->SetTime(&start, &stop);
    // Every frame is a sync point, since the type is uncompressed RGB32 with no temporal
    // compression.
    pSample->SetSyncPoint(TRUE);
    return S_OK;
}
