// Cost of one grab of a window through CGdiCapturer, beside the same job done with the bare platform calls:
// BitBlt (StretchBlt when scaling) into a DIB section, the same plus one copy of the frame (and plus the
// cursor), and a compatible bitmap read back with GetDIBits. The capturer grabs either into its own DIB
// section and copies the frame out (CaptureInto, the filter's path when the downstream pin refuses its
// allocator) or straight into the DIB section of a sample of CDibAllocator (CaptureToBitmap, no copy).
// Each figure is the median over several runs.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/capture_layout.h"
#include "core/desk_cap_settings.h"
#include "core/picture_sizes.h"
#include "dib_allocator.h"
#include "gdi_capturer.h"
#include "median.h"
#include "picture_window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmUpFrames = 5;
constexpr int kRuns = 11;
constexpr double kRunSeconds = 0.1;

// One coded/display size, captured from a window of the display size (1:1) or of another size (scaled).
struct Case {
    std::int32_t resolutionIndex;
    int windowWidth;  // 0: the display size
    int windowHeight;
};

constexpr Case kCases[] = {
    {VQX_RESOLUTION_640X480, 0, 0},
    {VQX_RESOLUTION_800X600, 0, 0},
    {VQX_RESOLUTION_1024X768, 0, 0},
    {VQX_RESOLUTION_720X480, 0, 0},
    {VQX_RESOLUTION_1280X720, 0, 0},
    {VQX_RESOLUTION_1920X1080, 0, 0},
    {VQX_RESOLUTION_640X480, 1920, 1080},   // shrinking (HALFTONE)
    {VQX_RESOLUTION_1280X720, 1920, 1080},  // shrinking (HALFTONE)
    {VQX_RESOLUTION_1920X1080, 960, 540},   // enlarging (COLORONCOLOR)
};

// One way of making a frame, with its timed runs.
struct Route {
    std::string name;
    std::function<void()> frame;
    int framesPerRun = 0;
    double msPerFrame[kRuns] = {};
};

// Times the routes in turn, a run of each after the other, so a change in the machine's load touches them
// alike; each route first makes kWarmUpFrames frames, which also set its run length (about kRunSeconds).
void TimeInTurn(std::vector<Route>& routes) {
    for (Route& route : routes) {
        const auto start = Clock::now();
        for (int i = 0; i < kWarmUpFrames; ++i) route.frame();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        route.framesPerRun =
            std::clamp(static_cast<int>(kRunSeconds * kWarmUpFrames / std::max(seconds, 1e-9)), 3, 5000);
    }
    for (int run = 0; run < kRuns; ++run) {
        for (Route& route : routes) {
            const auto start = Clock::now();
            for (int i = 0; i < route.framesPerRun; ++i) route.frame();
            route.msPerFrame[run] =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count() / route.framesPerRun;
        }
    }
}

double Median(const Route& route) {
    return vqx::test::Median(std::vector<double>(route.msPerFrame, route.msPerFrame + kRuns));
}

// A memory DC holding a bitmap of the coded size: a bottom-up RGB32 DIB section, or a bitmap compatible
// with the window (read back with GetDIBits).
class Target {
public:
    Target(HDC windowDc, const vqx::DeskCapSettings& settings, bool dibSection) : m_info{} {
        m_info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        m_info.bmiHeader.biWidth = settings.codedWidth;
        m_info.bmiHeader.biHeight = settings.codedHeight;
        m_info.bmiHeader.biPlanes = 1;
        m_info.bmiHeader.biBitCount = 32;
        m_info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(windowDc);
        void* bits = nullptr;
        m_bitmap = dibSection ? CreateDIBSection(m_dc, &m_info, DIB_RGB_COLORS, &bits, nullptr, 0)
                              : CreateCompatibleBitmap(windowDc, settings.codedWidth, settings.codedHeight);
        m_bits = static_cast<BYTE*>(bits);
        m_previous = SelectObject(m_dc, m_bitmap);
        PatBlt(m_dc, 0, 0, settings.codedWidth, settings.codedHeight, BLACKNESS);
    }
    ~Target() {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    HDC Dc() const { return m_dc; }
    const BYTE* Bits() const { return m_bits; }
    // Reads the compatible bitmap into `out` as a bottom-up RGB32 frame (the bitmap is taken out of the
    // DC for it, as GetDIBits asks).
    void ReadInto(BYTE* out) {
        SelectObject(m_dc, m_previous);
        GetDIBits(m_dc, m_bitmap, 0, static_cast<UINT>(m_info.bmiHeader.biHeight), out, &m_info, DIB_RGB_COLORS);
        SelectObject(m_dc, m_bitmap);
    }

private:
    BITMAPINFO m_info;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous;
    BYTE* m_bits = nullptr;
};

// The platform grab the capturer makes: the window's picture into the display area, BitBlt at 1:1,
// else StretchBlt in the capturer's modes.
class PlatformGrab {
public:
    PlatformGrab(HDC windowDc, const vqx::CaptureRect& source, const vqx::CaptureRect& display)
        : m_windowDc(windowDc), m_source(source), m_display(display) {}

    void Prepare(HDC target) const {
        if (OneToOne()) return;
        const bool shrinking = m_source.Width() > m_display.Width() || m_source.Height() > m_display.Height();
        SetStretchBltMode(target, shrinking ? HALFTONE : COLORONCOLOR);
        SetBrushOrgEx(target, 0, 0, nullptr);
    }
    void Into(HDC target) const {
        if (OneToOne())
            BitBlt(target, m_display.left, m_display.top, m_display.Width(), m_display.Height(), m_windowDc,
                   m_source.left, m_source.top, SRCCOPY);
        else
            StretchBlt(target, m_display.left, m_display.top, m_display.Width(), m_display.Height(), m_windowDc,
                       m_source.left, m_source.top, m_source.Width(), m_source.Height(), SRCCOPY);
        GdiFlush();
    }
    bool OneToOne() const { return m_source.Width() == m_display.Width() && m_source.Height() == m_display.Height(); }

private:
    HDC m_windowDc;
    vqx::CaptureRect m_source;
    vqx::CaptureRect m_display;
};

vqx::DeskCapSettings SettingsFor(std::int32_t resolutionIndex, HWND window, bool showCursor) {
    vqx::PictureSizes sizes{};
    vqx::LookupPictureSizes(resolutionIndex, sizes);
    CaptureConfig capture{};
    capture.frameRate = 30;
    capture.showCursor = showCursor ? 1 : 0;
    capture.resolutionIndex = resolutionIndex;
    return vqx::BuildDeskCapSettings(capture, static_cast<std::uint64_t>(reinterpret_cast<ULONG_PTR>(window)), sizes);
}

// The share of the display area's pixels that are not black, in percent.
int NonBlackPercent(const BYTE* frame, const vqx::DeskCapSettings& s) {
    std::int64_t nonBlack = 0;
    for (int y = 0; y < s.displayHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(frame) +
                          static_cast<std::size_t>(s.codedHeight - 1 - y) * s.codedWidth;
        for (int x = 0; x < s.displayWidth; ++x) nonBlack += (row[x] & 0xFFFFFF) != 0;
    }
    return static_cast<int>(nonBlack * 100 / (static_cast<std::int64_t>(s.displayWidth) * s.displayHeight));
}

bool CursorShowing() {
    CURSORINFO info{};
    info.cbSize = sizeof(info);
    return GetCursorInfo(&info) && (info.flags & CURSOR_SHOWING) && info.hCursor;
}

void PrintRow(const vqx::DeskCapSettings& s, int windowWidth, int windowHeight, const char* route, double ms) {
    char sizes[32], window[16];
    std::snprintf(sizes, sizeof(sizes), "%dx%d/%dx%d", s.codedWidth, s.codedHeight, s.displayWidth, s.displayHeight);
    std::snprintf(window, sizeof(window), "%dx%d", windowWidth, windowHeight);
    const double megabytesPerSecond = vqx::FrameBytes(s) / (ms / 1000.0) / 1e6;
    std::printf("%-20s %-10s %-58s %9.3f %9.0f\n", sizes, window, route, ms, megabytesPerSecond);
}

// Draws the cursor where it is, unscaled, with no cached hot spot: the platform calls a cursor costs.
void DrawCursorAsIs(HDC target, const vqx::CaptureRect& source, const vqx::CaptureRect& display) {
    CURSORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetCursorInfo(&info) || !(info.flags & CURSOR_SHOWING) || !info.hCursor) return;
    const vqx::CaptureRect at = vqx::MapToDisplay(
        vqx::CaptureRect{info.ptScreenPos.x, info.ptScreenPos.y, info.ptScreenPos.x + 1, info.ptScreenPos.y + 1},
        source, display);
    DrawIconEx(target, at.left, at.top, info.hCursor, 0, 0, 0, nullptr, DI_NORMAL);
}

// A one-sample DIB section allocator of the coded size and a capturer that draws into its sample, as the
// filter streams: take the sample, grab into its bitmap, give it back.
class SampleGrab {
public:
    explicit SampleGrab(const vqx::DeskCapSettings& settings)
        : m_allocator(new CDibAllocator(settings.codedWidth, settings.codedHeight)) {
        ALLOCATOR_PROPERTIES request{1, static_cast<long>(vqx::FrameBytes(settings)), 1, 0}, actual{};
        m_ready = m_allocator->SetProperties(&request, &actual) == S_OK && m_allocator->Commit() == S_OK &&
                  m_capturer.Open(settings, CGdiCapturer::Target::CallerBitmaps);
    }
    ~SampleGrab() {
        m_capturer.Close();
        m_allocator->Decommit();
        m_allocator->Release();
    }
    SampleGrab(const SampleGrab&) = delete;
    SampleGrab& operator=(const SampleGrab&) = delete;

    bool Ready() const { return m_ready; }
    // Grabs one frame into the sample; `copy`, when given, gets the frame (outside the timed routes).
    void Frame(const vqx::DeskCapSettings& settings, BYTE* copy = nullptr) {
        IMediaSample* sample = nullptr;
        if (m_allocator->GetBuffer(&sample, nullptr, nullptr, 0) != S_OK) return;
        CDibSample* dib = m_allocator->SampleOf(sample);
        m_capturer.CaptureToBitmap(settings, dib->Bitmap(), &dib->BlackLaidFor());
        BYTE* bits = nullptr;
        if (copy && sample->GetPointer(&bits) == S_OK) std::memcpy(copy, bits, vqx::FrameBytes(settings));
        sample->Release();
    }

private:
    CDibAllocator* m_allocator;
    CGdiCapturer m_capturer;
    bool m_ready = false;
};

void RunCase(PictureWindow& picture, const Case& c, std::vector<BYTE>& out, std::vector<BYTE>& reference) {
    const vqx::DeskCapSettings plain = SettingsFor(c.resolutionIndex, picture.Handle(), false);
    const vqx::DeskCapSettings withCursor = SettingsFor(c.resolutionIndex, picture.Handle(), true);
    const int windowWidth = c.windowWidth ? c.windowWidth : plain.displayWidth;
    const int windowHeight = c.windowHeight ? c.windowHeight : plain.displayHeight;
    picture.Resize(windowWidth, windowHeight);
    SetCursorPos(windowWidth / 2, windowHeight / 2);
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    picture.Pump();
    const std::uint32_t frameBytes = vqx::FrameBytes(plain);

    CGdiCapturer capturer;
    SampleGrab sampleGrab(plain);
    if (!capturer.Open(plain) || !sampleGrab.Ready()) {
        std::printf("%dx%d: CGdiCapturer::Open failed\n", plain.codedWidth, plain.codedHeight);
        return;
    }
    HDC windowDc = GetWindowDC(picture.Handle());
    const vqx::CaptureRect source{0, 0, windowWidth, windowHeight};
    const vqx::CaptureRect display = vqx::DisplayArea(plain);
    const PlatformGrab grab(windowDc, source, display);
    Target dib(windowDc, plain, true);
    Target compatible(windowDc, plain, false);
    grab.Prepare(dib.Dc());
    grab.Prepare(compatible.Dc());

    // The picture each way makes, before timing: the capturer's frame must be the platform's.
    capturer.CaptureInto(plain, reference.data());
    capturer.CaptureInto(withCursor, out.data());
    const bool cursorDrawn = std::memcmp(reference.data(), out.data(), frameBytes) != 0;
    grab.Into(dib.Dc());
    const bool same = std::memcmp(reference.data(), dib.Bits(), frameBytes) == 0;
    sampleGrab.Frame(plain, out.data());
    const bool sampleSame = std::memcmp(reference.data(), out.data(), frameBytes) == 0;

    const std::string how = grab.OneToOne() ? "1:1" : "scaled";
    const std::string blit = grab.OneToOne() ? "BitBlt" : "StretchBlt";
    std::vector<Route> routes;
    routes.push_back({"CaptureInto, " + how, [&] { capturer.CaptureInto(plain, out.data()); }});
    routes.push_back({"CaptureInto, " + how + ", cursor", [&] { capturer.CaptureInto(withCursor, out.data()); }});
    routes.push_back({"CaptureToBitmap (a sample's DIB section), " + how, [&] { sampleGrab.Frame(plain); }});
    routes.push_back(
        {"CaptureToBitmap (a sample's DIB section), " + how + ", cursor", [&] { sampleGrab.Frame(withCursor); }});
    routes.push_back({"platform: " + blit + " into a DIB section", [&] { grab.Into(dib.Dc()); }});
    routes.push_back({"platform: " + blit + " into a DIB section + memcpy", [&] {
                          grab.Into(dib.Dc());
                          std::memcpy(out.data(), dib.Bits(), frameBytes);
                      }});
    routes.push_back({"platform: " + blit + " into a DIB section + cursor + memcpy", [&] {
                          grab.Into(dib.Dc());
                          DrawCursorAsIs(dib.Dc(), source, display);
                          GdiFlush();
                          std::memcpy(out.data(), dib.Bits(), frameBytes);
                      }});
    routes.push_back({"platform: " + blit + " into a bitmap + GetDIBits", [&] {
                          grab.Into(compatible.Dc());
                          compatible.ReadInto(out.data());
                      }});
    TimeInTurn(routes);
    for (const Route& route : routes) PrintRow(plain, windowWidth, windowHeight, route.name.c_str(), Median(route));
    std::printf("%-31s check: picture %d%% non-black, CaptureInto %s the platform %s, CaptureToBitmap %s it, "
                "cursor %s\n",
                "", NonBlackPercent(reference.data(), plain), same ? "equals" : "DIFFERS FROM", blit.c_str(),
                sampleSame ? "equals" : "DIFFERS FROM",
                cursorDrawn ? "drawn" : (CursorShowing() ? "not drawn" : "not showing"));
    ReleaseDC(picture.Handle(), windowDc);
}

}  // namespace

int main() {
    PictureWindow picture;
    if (!picture.IsOpen()) {
        std::fprintf(stderr, "vqx_bench_capture: could not open the picture window\n");
        return 1;
    }
    std::size_t largest = 0;
    for (const Case& c : kCases)
        largest = std::max<std::size_t>(largest, vqx::FrameBytes(SettingsFor(c.resolutionIndex, nullptr, false)));
    std::vector<BYTE> out(largest), reference(largest);

    std::printf(
        "GDI grab of a window, per frame: median of %d runs of about %.0f ms after %d warm-up frames,\n"
        "the routes of one size timed in turn;\n",
        kRuns, kRunSeconds * 1000, kWarmUpFrames);
    std::printf("MB/s counts the bytes of the coded frame (width x height x 4) delivered per second.\n\n");
    std::printf("%-20s %-10s %-58s %9s %9s\n", "coded/display", "window", "route", "ms/frame", "MB/s");
    for (const Case& c : kCases) RunCase(picture, c, out, reference);
    return 0;
}
