#pragma once
// Test fixtures for the capture filter: a window of known content, a renderer that keeps what arrives,
// and a graph of the filter (found by moniker) and that renderer.
#include <cstdint>
#include <vector>

#include "com_test_support.h"
#include "core/capture_layout.h"
#include "device_lookup.h"
#include "sample_recorder.h"

namespace deskcap_test {

// A popup window (its window rectangle is its client area) of four coloured quadrants; the bottom-right
// quadrant shows a counter as its grey level.
class TestWindow {
public:
    static constexpr int kLeft = 100, kTop = 100, kWidth = 400, kHeight = 300;
    static const COLORREF kTopLeft, kTopRight, kBottomLeft;
    static COLORREF CounterColour(int counter);

    // One window for the whole test program (Wine takes seconds to destroy a window without a window
    // manager), shown with its counter at 0.
    static TestWindow& Shared();
    ~TestWindow();
    HWND Handle() const { return m_window; }
    void SetCounter(int counter);  // repaints at once
    int Counter() const { return m_counter; }

private:
    TestWindow();
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc);
    HWND m_window = nullptr;
    int m_counter = 0;
};

// Runs the message loop of this thread for `ms` milliseconds (windows of the test thread paint).
void PumpMessages(DWORD ms);

struct FrameRecord {
    REFERENCE_TIME start;
    REFERENCE_TIME stop;
    REFERENCE_TIME arrival;  // stream time when the sample reached the renderer (before it waits for its time)
    long bytes;
};

// How the frame sink's input pin meets allocators, and what the sink keeps.
struct SinkOptions {
    bool refuseForeignAllocators = false;  // NotifyAllocator takes only the allocator its GetAllocator made
    long buffers = 0;                      // asked for in GetAllocatorRequirements; 0: no requirements
    size_t keepFrames = 0;                 // the first frames kept whole
};

// The frame sink's input pin: records and, when asked, refuses allocators.
class FrameSinkPin : public CRendererInputPin {
public:
    FrameSinkPin(CBaseRenderer* renderer, HRESULT* phr, const SinkOptions& options);
    STDMETHODIMP GetAllocator(IMemAllocator** ppAllocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* pProps) override;
    // True when the allocator in use came from the upstream pin, not from this pin's GetAllocator.
    bool UsesForeignAllocator();

private:
    SinkOptions m_options;
    IMemAllocator* m_offered = nullptr;  // not referenced: compared only
    bool m_foreign = false;
};

// A renderer of RGB32 that records every sample's times and keeps a copy of the last frame.
class FrameSink : public vqx_test::SampleRecorder<FrameRecord> {
public:
    explicit FrameSink(HRESULT* phr, const SinkOptions& options = SinkOptions{});
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT Receive(IMediaSample* pMediaSample) override;
    HRESULT DoRenderSample(IMediaSample* pMediaSample) override;

    // The last frame (bottom-up RGB32) and its size; false when none came yet.
    bool LastFrame(std::vector<BYTE>* pixels, LONG* width, LONG* height);
    // The frames kept (SinkOptions::keepFrames), in arrival order.
    std::vector<std::vector<BYTE>> KeptFrames();
    // How many different buffers the samples came in.
    size_t DistinctBuffers();
    bool UsesForeignAllocator() { return m_sinkPin->UsesForeignAllocator(); }

protected:
    FrameRecord Describe(IMediaSample* sample) override;

private:
    FrameSinkPin* m_sinkPin;  // owned by the base renderer
    size_t m_keepFrames;
    std::vector<std::vector<BYTE>> m_kept;
    std::vector<const BYTE*> m_buffers;
    CCritSec m_lock;
    std::vector<BYTE> m_last;
    LONG m_width = 0, m_height = 0;
    bool m_haveFrame = false;
    REFERENCE_TIME m_arrival = -1;  // of the sample being received (one streaming thread)
};

// Colour of a pixel of a bottom-up RGB32 frame at picture coordinates (x, y), y counted from the top.
COLORREF PixelAt(const std::vector<BYTE>& frame, LONG width, LONG height, LONG x, LONG y);
// True when each channel is within `tolerance`.
bool NearColour(COLORREF a, COLORREF b, int tolerance = 24);

// The capture filter created through its moniker in the video capture category.
HRESULT CreateDeskCapByMoniker(IBaseFilter** filter);
HRESULT SetSettings(IBaseFilter* filter, const vqx::DeskCapSettings& settings);
// Settings for a window: frame rate, coded and display sizes; no trims, no cursor.
vqx::DeskCapSettings SettingsFor(HWND window, int frameRate, int codedWidth, int codedHeight, int displayWidth,
                                 int displayHeight);

// The filter, its settings and the frame sink connected directly in a graph.
class CaptureGraph {
public:
    CaptureGraph();
    ~CaptureGraph();
    HRESULT Build(const vqx::DeskCapSettings& settings, const SinkOptions& options = SinkOptions{});
    HRESULT Run();
    HRESULT Stop();
    // Waits (pumping messages) until `count` frames more than `after` have arrived; false on time-out.
    bool WaitForFrames(size_t count, DWORD timeoutMs, size_t after = 0);

    IBaseFilter* Capture() const { return m_capture.Get(); }
    IPin* CapturePin() const { return m_capturePin.Get(); }
    FrameSink* Sink() const { return m_sink; }
    IMediaControl* Control() const { return m_control.Get(); }

private:
    vqx_test::ComPtr<IGraphBuilder> m_graph;
    vqx_test::ComPtr<IMediaControl> m_control;
    vqx_test::ComPtr<IBaseFilter> m_capture;
    vqx_test::ComPtr<IPin> m_capturePin;
    FrameSink* m_sink = nullptr;  // one reference held
};

using vqx_test::FirstPin;

}  // namespace deskcap_test
