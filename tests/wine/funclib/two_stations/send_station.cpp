// The sending station: the moving test picture in a window of the display size, streamed with
// vqxSendStream until the stop file appears; or only painted, for a sender program that captures it.
//   vqx_e2e_station paint --resolution=N [--left=X --top=Y] [--counter-offset=N] [--keep-on-top=1]
//                         [--ready=FILE] --stop=FILE
// --counter-offset adds N to the painted counter (modulo 2^24), so that receivers tell two senders apart.
// --keep-on-top keeps the picture the active window on top, above the capturing program's own windows.
#include "roles.h"

#include <cstdio>
#include <memory>

#include "core/picture_sizes.h"
#include "dib_image.h"
#include "picture_painter.h"
#include "station_clock.h"
#include "vqxFuncLib.h"

namespace e2e {
namespace {

constexpr UINT_PTR kPaintTimer = 1;
constexpr UINT_PTR kOnTopTimer = 2;

PicturePainter* g_painter = nullptr;

LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_TIMER && w == kOnTopTimer) {
        // Another program's window is captured from the screen: Wine shows a sender's dialog again over
        // the picture after its set-up minimised it.
        if (GetForegroundWindow() != window) {
            SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetForegroundWindow(window);
        }
        return 0;
    }
    if (g_painter->Handle(window, message)) return 0;
    return DefWindowProcW(window, message, w, l);
}

// The moving test picture of --resolution in its window at the top-left corner of the display, kept
// painted while messages are pumped.
class PictureWindow {
public:
    // 0, or the program's exit code (the fault reported) when --resolution names no picture size or no
    // bitmap was made.
    int Open(const Options& options, std::uint32_t counterOffset) {
        if (!vqx::LookupPictureSizes(options.Number("resolution"), m_sizes)) return Fault("bad --resolution"), 2;
        m_picture = std::make_unique<DibImage>(m_sizes.displayWidth, m_sizes.displayHeight);
        if (!m_picture->IsValid()) return Fault("no picture bitmap"), 1;
        m_painter = std::make_unique<PicturePainter>(*m_picture, counterOffset);
        g_painter = m_painter.get();
        m_window = MakeStationWindow(L"vqxTestPicture", PictureProc, m_sizes.displayWidth, m_sizes.displayHeight);
        SetTimer(m_window, kPaintTimer, 10, nullptr);
        return 0;
    }
    ~PictureWindow() {
        if (m_window) DestroyWindow(m_window);
        g_painter = nullptr;
    }

    HWND Window() const { return m_window; }
    const vqx::PictureSizes& Sizes() const { return m_sizes; }

private:
    vqx::PictureSizes m_sizes{};
    std::unique_ptr<DibImage> m_picture;
    std::unique_ptr<PicturePainter> m_painter;
    HWND m_window = nullptr;
};

// At most --seconds (two minutes when not given).
void WaitForStopFile(const Options& options) {
    const std::string stop = options.Text("stop");
    const int limitMs = options.Number("seconds") > 0 ? options.Number("seconds") * 1000 : 120000;
    for (int waited = 0; waited < limitMs && !FileExists(stop); waited += 50) Pump(50);
}

}  // namespace

int RunPaintStation(const Options& options) {
    PictureWindow shown;
    if (const int failed = shown.Open(options, static_cast<std::uint32_t>(options.Number("counter-offset"))))
        return failed;
    HWND window = shown.Window();
    // Another program captures it as the display shows it: above that program's windows, where asked.
    const int left = options.Number("left");
    const int top = options.Number("top");
    if (options.Number("keep-on-top") != 0) {
        // Made topmost by the timer once another window is the active one: a window made topmost at once
        // is not raised again on the screen over a window shown later.
        SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetTimer(window, kOnTopTimer, 250, nullptr);
    } else {
        SetWindowPos(window, HWND_TOPMOST, left, top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
    Pump(300);
    std::printf("paint: the test picture at %dx%d\n", shown.Sizes().displayWidth, shown.Sizes().displayHeight);
    std::fflush(stdout);
    if (!options.Text("ready").empty()) WriteNumberFile(options.Text("ready"), NowMs());
    WaitForStopFile(options);
    return Faults() == 0 ? 0 : 1;
}

int RunSendStation(const Options& options) {
    PictureWindow shown;
    if (const int failed = shown.Open(options, 0)) return failed;
    HWND window = shown.Window();
    const vqx::PictureSizes& sizes = shown.Sizes();

    vqxHandle handle = vqxOpen();
    if (!handle) return Fault("vqxOpen failed"), 1;
    CaptureConfig capture{};
    vqxGetConfig(handle, VQX_CONFIG_CAPTURE, &capture, sizeof capture);
    capture.resolutionIndex = options.Number("resolution");
    capture.frameRate = options.Number("rate");
    NetworkConfig network{};
    vqxGetConfig(handle, VQX_CONFIG_NETWORK, &network, sizeof network);
    network.channel = static_cast<uint16_t>(options.Number("channel"));
    const std::string destination = options.Text("dest");
    if (!destination.empty()) lstrcpynA(network.destinationAddress, destination.c_str(), sizeof network.destinationAddress);
    if (vqxSetConfig(handle, VQX_CONFIG_CAPTURE, &capture, sizeof capture) != VQX_OK ||
        vqxSetConfig(handle, VQX_CONFIG_NETWORK, &network, sizeof network) != VQX_OK) {
        vqxClose(&handle);
        return Fault("configuration refused"), 1;
    }
    Pump(300);  // the picture is up before the capture starts
    const vqxResult started = vqxSendStream(handle, window);
    const std::uint64_t startedAt = NowMs();
    if (started != VQX_OK) {
        Fault("vqxSendStream gave %ld", started);
        vqxClose(&handle);
        return 1;
    }
    std::printf("send: streaming %dx%d at %d frames/s from %s to %s\n", sizes.displayWidth, sizes.displayHeight,
                capture.frameRate, network.localAddress,
                network.channel == 255 ? network.destinationAddress : "the group");
    std::fflush(stdout);
    if (!options.Text("started").empty()) WriteNumberFile(options.Text("started"), startedAt);

    WaitForStopFile(options);
    float rate = -1.0f;
    vqxGetAvgFrameRate(handle, &rate);
    std::printf("send: the send filter reports %.2f frames/s\n", rate);
    if (vqxClose(&handle) != VQX_OK) Fault("vqxClose failed");
    return Faults() == 0 ? 0 : 1;
}

}  // namespace e2e
