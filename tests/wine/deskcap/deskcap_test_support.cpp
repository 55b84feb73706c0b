/*
 * Provides the fixtures the capture tests share: a topmost popup window painted in four known
 * colour blocks, a renderer that records sample times and keeps copies of frames, and a graph that
 * joins the capture filter to that renderer. TestWindow::Shared builds the window once and resets
 * its counter on each call, and PumpMessages lets it paint on the test thread. CaptureGraph::Build
 * creates the graph, finds the filter by friendly name, applies settings through IKsPropertySet,
 * then adds the filter and a FrameSink and connects their pins directly. Tests then run the graph,
 * poll the sink's count through WaitForFrames, and check pixels with PixelAt and NearColour.
 */
#include "deskcap_test_support.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "vqxDeskCapIds.h"
#include "test_graph.h"

namespace deskcap_test {

using vqx_test::ComPtr;

namespace {
// Registered once per process; every TestWindow uses this class name.
const wchar_t kWindowClass[] = L"vqxDeskCapTestWindow";
}  // namespace

const COLORREF TestWindow::kTopLeft = RGB(230, 20, 20);
const COLORREF TestWindow::kTopRight = RGB(20, 200, 40);
const COLORREF TestWindow::kBottomLeft = RGB(30, 40, 220);

// The grey level steps by 40 and repeats every six counts, covering 40 to 240. For example,
// counter 7 gives 40 + 1 * 40 = 80, so RGB(80, 80, 80), which is the same as counter 1.
COLORREF TestWindow::CounterColour(int counter) {
    const int level = 40 + (counter % 6) * 40;
    return RGB(level, level, level);
}

TestWindow::TestWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &TestWindow::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kWindowClass;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassW(&wc);  // fails harmlessly when a previous window registered it
    // Passing this as the create parameter lets Proc store it at WM_NCCREATE, so later WM_PAINT
    // messages reach Paint. WS_POPUP leaves no frame, so the window rectangle is the painted area.
    m_window = CreateWindowExW(WS_EX_TOPMOST, kWindowClass, L"deskcap test", WS_POPUP | WS_VISIBLE, kLeft, kTop,
                               kWidth, kHeight, nullptr, nullptr, wc.hInstance, this);
    UpdateWindow(m_window);
    // Lets the new window be shown and painted before any test captures it.
    PumpMessages(150);
}

TestWindow& TestWindow::Shared() {
    // Built on the first call and destroyed at program exit, so every test shares one window.
    static TestWindow window;
    // Puts each test's picture back to counter 0 and repaints.
    window.SetCounter(0);
    return window;
}

TestWindow::~TestWindow() {
    if (m_window) DestroyWindow(m_window);
    // Lets the messages that follow DestroyWindow be handled.
    PumpMessages(20);
}

void TestWindow::SetCounter(int counter) {
    m_counter = counter;
    // Invalidating without erase and then calling UpdateWindow sends WM_PAINT at once, so the new
    // grey is on screen when SetCounter returns.
    InvalidateRect(m_window, nullptr, FALSE);
    UpdateWindow(m_window);
}

LRESULT CALLBACK TestWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_NCCREATE find no pointer stored, so self is null for them,
    // which is why WM_PAINT checks it.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_PAINT && self) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        self->Paint(dc);
        EndPaint(window, &ps);
        return 0;
    }
    // Reports the background as erased so nothing else is drawn between paints; Paint covers the
    // whole area.
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

void TestWindow::Paint(HDC dc) {
    // For the 400 x 300 window, w = 200 and h = 150, which splits it into four 200 x 150
    // quadrants.
    const int w = kWidth / 2, h = kHeight / 2;
    const struct {
        RECT rect;
        COLORREF colour;
    } blocks[] = {{{0, 0, w, h}, kTopLeft},
                  {{w, 0, kWidth, h}, kTopRight},
                  {{0, h, w, kHeight}, kBottomLeft},
                  {{w, h, kWidth, kHeight}, CounterColour(m_counter)}};
    // One brush per block, deleted right after it is used.
    for (const auto& block : blocks) {
        HBRUSH brush = CreateSolidBrush(block.colour);
        FillRect(dc, &block.rect, brush);
        DeleteObject(brush);
    }
}

void PumpMessages(DWORD ms) {
    // The end tick may wrap around; the signed difference below still orders the two ticks
    // correctly across the wrap.
    const DWORD end = GetTickCount() + ms;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        const DWORD now = GetTickCount();
        if (static_cast<LONG>(end - now) <= 0) return;
        // Sleeps at most 10 ms, or until input is queued, so messages are dispatched promptly.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now < 10 ? end - now : 10, QS_ALLINPUT);
    }
}

// --- FrameSink ----------------------------------------------------------------------------------

FrameSinkPin::FrameSinkPin(CBaseRenderer* renderer, HRESULT* phr, const SinkOptions& options)
    : CRendererInputPin(renderer, phr, L"In"), m_options(options) {}

// Remembers the allocator this pin handed out so NotifyAllocator can tell whether the upstream pin
// chose it.
STDMETHODIMP FrameSinkPin::GetAllocator(IMemAllocator** ppAllocator) {
    const HRESULT hr = CRendererInputPin::GetAllocator(ppAllocator);
    CAutoLock lock(m_pLock);
    if (SUCCEEDED(hr)) m_offered = *ppAllocator;
    return hr;
}

STDMETHODIMP FrameSinkPin::NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) {
    CAutoLock lock(m_pLock);
    // The allocator counts as foreign whenever it differs from the one offered, including when
    // GetAllocator was never called and m_offered is still null.
    const bool foreign = pAllocator != m_offered;
    if (foreign && m_options.refuseForeignAllocators) return E_FAIL;
    const HRESULT hr = CRendererInputPin::NotifyAllocator(pAllocator, bReadOnly);
    // The flag changes only when the base pin accepts the allocator.
    if (SUCCEEDED(hr)) m_foreign = foreign;
    return hr;
}

STDMETHODIMP FrameSinkPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* pProps) {
    // With no buffer count set, E_NOTIMPL states no requirements.
    if (m_options.buffers == 0) return E_NOTIMPL;
    CheckPointer(pProps, E_POINTER);
    *pProps = ALLOCATOR_PROPERTIES{m_options.buffers, 0, 1, 0};
    return S_OK;
}

bool FrameSinkPin::UsesForeignAllocator() {
    CAutoLock lock(m_pLock);
    return m_foreign;
}

FrameSink::FrameSink(HRESULT* phr, const SinkOptions& options)
    : vqx_test::SampleRecorder<FrameRecord>(MEDIASUBTYPE_RGB32, 8192, phr),
      m_sinkPin(new FrameSinkPin(this, phr, options)),  // becomes the renderer's pin
      m_keepFrames(options.keepFrames) {
    // The base renderer deletes the input pin created above.
    m_bOwnInputPin = TRUE;
    m_kept.reserve(m_keepFrames);
}

HRESULT FrameSink::SetMediaType(const CMediaType* pmt) {
    CAutoLock lock(&m_lock);
    const BITMAPINFOHEADER* header = HEADER(pmt->Format());
    m_width = header->biWidth;
    // A negative height marks a top-down frame; only its magnitude sizes the buffer. For example,
    // 640 x 480 gives 1,228,800 bytes.
    m_height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    m_last.assign(static_cast<size_t>(m_width) * m_height * 4, 0);
    // A new format drops the old frame, so LastFrame never returns pixels of the previous size.
    m_haveFrame = false;
    return vqx_test::SampleRecorder<FrameRecord>::SetMediaType(pmt);
}

HRESULT FrameSink::Receive(IMediaSample* sample) {
    // Reset to -1 so that, when StreamTime fails, the record shows no arrival time instead of a
    // stale one.
    m_arrival = -1;
    StreamTime(m_arrival);
    return vqx_test::SampleRecorder<FrameRecord>::Receive(sample);
}

FrameRecord FrameSink::Describe(IMediaSample* sample) {
    FrameRecord record{};
    // A sample without times is recorded with both start and stop set to -1.
    if (FAILED(sample->GetTime(&record.start, &record.stop))) record.start = record.stop = -1;
    record.arrival = m_arrival;
    record.bytes = sample->GetActualDataLength();
    return record;
}

// The frame is kept before it is counted: once Count() shows it, LastFrame() has it.
HRESULT FrameSink::DoRenderSample(IMediaSample* sample) {
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    {
        CAutoLock lock(&m_lock);
        // Only samples whose data length is exactly one whole frame are copied; the others are
        // still counted by the base.
        if (data && static_cast<size_t>(sample->GetActualDataLength()) == m_last.size()) {
            std::memcpy(m_last.data(), data, m_last.size());
            m_haveFrame = true;
            if (m_kept.size() < m_keepFrames) m_kept.emplace_back(data, data + m_last.size());
        }
        // A linear search over the buffer addresses seen, so each buffer is listed once.
        if (data && std::find(m_buffers.begin(), m_buffers.end(), data) == m_buffers.end()) m_buffers.push_back(data);
    }
    return vqx_test::SampleRecorder<FrameRecord>::DoRenderSample(sample);
}

std::vector<std::vector<BYTE>> FrameSink::KeptFrames() {
    CAutoLock lock(&m_lock);
    // Returns a copy taken under the lock, so callers never share the vector with the streaming
    // thread.
    return m_kept;
}

size_t FrameSink::DistinctBuffers() {
    CAutoLock lock(&m_lock);
    return m_buffers.size();
}

bool FrameSink::LastFrame(std::vector<BYTE>* pixels, LONG* width, LONG* height) {
    CAutoLock lock(&m_lock);
    if (!m_haveFrame) return false;
    *pixels = m_last;
    *width = m_width;
    *height = m_height;
    return true;
}

COLORREF PixelAt(const std::vector<BYTE>& frame, LONG width, LONG height, LONG x, LONG y) {
    // Rows are stored bottom-up, so picture row y sits at stored row height - 1 - y, with bytes in
    // B, G, R order. For example, at 640 x 480 the pixel (0, 0) starts at (479 * 640) * 4 =
    // 1,226,240. x and y must lie inside the frame.
    const size_t offset = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return RGB(frame[offset + 2], frame[offset + 1], frame[offset]);
}

bool NearColour(COLORREF a, COLORREF b, int tolerance) {
    return abs(GetRValue(a) - GetRValue(b)) <= tolerance && abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// --- the filter and the graph -------------------------------------------------------------------

HRESULT CreateDeskCapByMoniker(IBaseFilter** filter) {
    return vqx_test::CreateByFriendlyName(CLSID_VideoInputDeviceCategory, VQX_DESKCAP_NAME, filter);
}

HRESULT SetSettings(IBaseFilter* filter, const vqx::DeskCapSettings& settings) {
    ComPtr<IKsPropertySet> props;
    // The settings travel as the property with id 0 in AMPROPSETID_Pin.
    HRESULT hr = filter->QueryInterface(IID_IKsPropertySet, props.OutVoid());
    if (FAILED(hr)) return hr;
    // A local copy, because Set takes a non-const buffer.
    vqx::DeskCapSettings copy = settings;
    return props->Set(AMPROPSETID_Pin, 0, nullptr, 0, &copy, sizeof(copy));
}

vqx::DeskCapSettings SettingsFor(HWND window, int frameRate, int codedWidth, int codedHeight, int displayWidth,
                                 int displayHeight) {
    // Zero-initialised, so every field not set here, such as trims and the cursor, stays 0.
    vqx::DeskCapSettings s{};
    s.reserved0 = 1;
    // The window handle is widened to the settings' 64-bit field.
    s.sourceWindow = static_cast<std::uint64_t>(reinterpret_cast<ULONG_PTR>(window));
    s.frameRate = frameRate;
    s.reserved52 = 1;
    s.codedWidth = codedWidth;
    s.codedHeight = codedHeight;
    s.displayWidth = displayWidth;
    s.displayHeight = displayHeight;
    return s;
}

CaptureGraph::CaptureGraph() = default;

CaptureGraph::~CaptureGraph() {
    // Stops streaming first, then drops the pin and removes both filters, before the references
    // are released.
    if (m_control) m_control->Stop();
    m_capturePin.Reset();
    if (m_graph && m_capture) m_graph->RemoveFilter(m_capture.Get());
    if (m_graph && m_sink) m_graph->RemoveFilter(m_sink);
    m_control.Reset();
    m_graph.Reset();
    m_capture.Reset();
    // Balances the AddRef in Build.
    if (m_sink) m_sink->Release();
}

HRESULT CaptureGraph::Build(const vqx::DeskCapSettings& settings, const SinkOptions& options) {
    HRESULT hr = vqx_test::CreateTestGraph(m_graph.Out());
    if (FAILED(hr)) return hr;
    // The result of this QueryInterface is not checked; Run and Stop use m_control directly.
    m_graph->QueryInterface(IID_IMediaControl, m_control.OutVoid());
    if (FAILED(hr = CreateDeskCapByMoniker(m_capture.Out()))) return hr;
    if (FAILED(hr = SetSettings(m_capture.Get(), settings))) return hr;
    if (FAILED(hr = FirstPin(m_capture.Get(), PINDIR_OUTPUT, m_capturePin.Out()))) return hr;
    HRESULT sinkResult = S_OK;
    m_sink = new FrameSink(&sinkResult, options);
    // Taken at once, so the destructor's Release stays balanced even when the sink reports a
    // failure.
    m_sink->AddRef();
    if (FAILED(sinkResult)) return sinkResult;
    if (FAILED(hr = vqx_test::AddTestFilter(m_graph.Get(), m_capture.Get(), VQX_DESKCAP_NAME))) return hr;
    if (FAILED(hr = vqx_test::AddTestFilter(m_graph.Get(), m_sink, L"Frame sink"))) return hr;
    ComPtr<IPin> sinkPin;
    if (FAILED(hr = FirstPin(m_sink, PINDIR_INPUT, sinkPin.Out()))) return hr;
    // Without a media type, the two pins negotiate the format between themselves.
    return m_graph->ConnectDirect(m_capturePin.Get(), sinkPin.Get(), nullptr);
}

HRESULT CaptureGraph::Run() { return m_control->Run(); }
HRESULT CaptureGraph::Stop() { return m_control->Stop(); }

bool CaptureGraph::WaitForFrames(size_t count, DWORD timeoutMs, size_t after) {
    const DWORD end = GetTickCount() + timeoutMs;
    // Waits for after + count frames in total. For example, after = 5 and count = 2 waits until
    // Count() reaches 7.
    while (m_sink->Count() < after + count) {
        if (static_cast<LONG>(end - GetTickCount()) <= 0) return false;
        // Pumping keeps the test window painting while the test waits.
        PumpMessages(10);
    }
    return true;
}

}  // namespace deskcap_test
