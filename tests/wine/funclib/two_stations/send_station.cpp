// The sending station: the moving test picture in a window of the display size, streamed with
// vqxSendStream until the stop file appears; or only painted, for a sender program that captures it.
//   vqx_e2e_station paint --resolution=N [--left=X --top=Y] [--counter-offset=N] [--ready=FILE] --stop=FILE
// --counter-offset adds N to the painted counter (modulo 2^24), so that receivers tell two senders apart.
#include "roles.h"

#include <cstdio>

#include "core/picture_sizes.h"
#include "dib_image.h"
#include "picture_painter.h"
#include "station_clock.h"
#include "vqxFuncLib.h"

namespace e2e {
namespace {

PicturePainter* g_painter = nullptr;

LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (g_painter->Handle(window, message)) return 0;
    return DefWindowProcW(window, message, w, l);
}

// The picture's window at the top-left corner of the display, kept painted while messages are pumped.
HWND ShowPicture(PicturePainter& painter, DibImage& picture) {
    g_painter = &painter;
    HWND window = MakeStationWindow(L"vqxTestPicture", PictureProc, picture.View().width, picture.View().height);
    SetTimer(window, 1, 10, nullptr);
    return window;
}

// At most --seconds (two minutes when not given).
void WaitForStopFile(const Options& options) {
    const std::string stop = options.Text("stop");
    const int limitMs = options.Number("seconds") > 0 ? options.Number("seconds") * 1000 : 120000;
    for (int waited = 0; waited < limitMs && !FileExists(stop); waited += 50) Pump(50);
}

}  // namespace

int RunPaintStation(const Options& options) {
    vqx::PictureSizes sizes{};
    if (!vqx::LookupPictureSizes(options.Number("resolution"), sizes)) return Fault("bad --resolution"), 2;
    DibImage picture(sizes.displayWidth, sizes.displayHeight);
    if (!picture.IsValid()) return Fault("no picture bitmap"), 1;
    PicturePainter painter(picture, static_cast<std::uint32_t>(options.Number("counter-offset")));
    HWND window = ShowPicture(painter, picture);
    // Another program captures it as the display shows it: above that program's windows, where asked.
    SetWindowPos(window, HWND_TOPMOST, options.Number("left"), options.Number("top"), 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE);
    Pump(300);
    std::printf("paint: the test picture at %dx%d\n", sizes.displayWidth, sizes.displayHeight);
    std::fflush(stdout);
    if (!options.Text("ready").empty()) WriteNumberFile(options.Text("ready"), NowMs());
    WaitForStopFile(options);
    DestroyWindow(window);
    g_painter = nullptr;
    return Faults() == 0 ? 0 : 1;
}

int RunSendStation(const Options& options) {
    vqx::PictureSizes sizes{};
    if (!vqx::LookupPictureSizes(options.Number("resolution"), sizes)) return Fault("bad --resolution"), 2;
    DibImage picture(sizes.displayWidth, sizes.displayHeight);
    if (!picture.IsValid()) return Fault("no picture bitmap"), 1;
    PicturePainter painter(picture);
    HWND window = ShowPicture(painter, picture);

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
    DestroyWindow(window);
    g_painter = nullptr;
    return Faults() == 0 ? 0 : 1;
}

}  // namespace e2e
