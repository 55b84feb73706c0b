// The receiving station: joins the stream with vqxRecvStream as the player does, then measures what the
// video window shows: the frame rate, the PSNR against the source picture of the same counter, and, when
// a second sender follows, how soon its stream appears.
#include "roles.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "core/picture_sizes.h"
#include "counter_reader.h"
#include "dib_image.h"
#include "encoder_timing.h"
#include "station_clock.h"
#include "vqxFuncLib.h"

namespace e2e {
namespace {

constexpr double kLeastPsnr = 25.0;
constexpr DWORD kRetryMs = 150;  // the player's probe period and wait
constexpr DWORD kProbeWaitMs = 100;

class ShownWindow {
public:
    ShownWindow(HWND video, const vqx::test::ShownGeometry& geometry)
        : m_video(video),
          m_geometry(geometry),
          m_whole(geometry.displayWidth, geometry.displayHeight),
          m_source(geometry.displayWidth, geometry.displayHeight),
          m_expected(geometry.displayWidth, geometry.displayHeight) {}

    bool IsValid() const { return m_whole.IsValid() && m_source.IsValid() && m_expected.IsValid(); }

    // The counter of the picture shown now (only the bar code's corner is read, from the video window's own
    // surface: station A's picture may lie over it on the shared display).
    bool ShownCounter(std::uint32_t* counter) { return m_counter.FromWindow(m_video, m_geometry, counter); }

    // The PSNR of the whole shown picture against what the source picture of its counter should look like.
    bool ShownPsnr(std::uint32_t* counter, double* psnr) {
        if (!m_whole.GrabFrom(m_video, m_geometry.displayWidth, m_geometry.displayHeight) ||
            !vqx::test::ReadCounter(m_whole.View(), m_geometry, counter))
            return false;
        vqx::test::DrawTestPicture(*counter, m_source.View());
        vqx::test::RenderShownPicture(m_source.View(), m_geometry, m_expected.View());
        *psnr = vqx::test::Psnr(m_whole.View(), m_expected.View());
        return true;
    }

private:
    HWND m_video;
    vqx::test::ShownGeometry m_geometry;
    DibImage m_whole;
    DibImage m_source;
    DibImage m_expected;
    CounterReader m_counter;
};

// Waits (pumping messages) until the window shows a picture painted at or after `since`; gives the
// time it was seen and the time it was painted.
bool WaitForPicture(ShownWindow& shown, std::uint64_t since, DWORD timeoutMs, std::uint64_t* seenAt,
                    std::uint64_t* paintedAt) {
    const DWORD end = GetTickCount() + timeoutMs;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        std::uint32_t counter = 0;
        const std::uint64_t now = NowMs();
        if (shown.ShownCounter(&counter) && PaintTime(counter, now) + 500 >= since) {
            *seenAt = now;
            *paintedAt = PaintTime(counter, now);
            return true;
        }
        Pump(5);
    }
    return false;
}

// Distinct pictures shown per second over `ms`, read from the bar code as fast as it can be grabbed.
double ShownFrameRate(ShownWindow& shown, DWORD ms, int* unreadable) {
    std::set<std::uint32_t> seen;
    *unreadable = 0;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        std::uint32_t counter = 0;
        if (shown.ShownCounter(&counter)) seen.insert(counter);
        else ++*unreadable;
        Pump(2);
    }
    return seen.empty() ? 0.0 : (seen.size() - 1) * 1000.0 / ms;
}

// Grabs `samples` pictures 250 ms apart; every one must carry a readable counter and reach kLeastPsnr.
void MeasurePsnr(ShownWindow& shown, int samples, const char* stream) {
    double least = 1e9;
    double sum = 0;
    int measured = 0;
    std::uint64_t latency = 0;
    for (int i = 0; i < samples; ++i) {
        Pump(250);
        std::uint32_t counter = 0;
        double psnr = 0;
        const std::uint64_t now = NowMs();
        if (!shown.ShownPsnr(&counter, &psnr)) {
            Fault("a shown picture without a readable counter");
            continue;
        }
        least = std::min(least, psnr);
        sum += psnr;
        latency += now - PaintTime(counter, now);
        ++measured;
    }
    if (measured == 0) return;
    std::printf("show: %s: PSNR min %.2f dB, mean %.2f dB over %d pictures; shown %llu ms after painting\n", stream,
                least, sum / measured, measured, static_cast<unsigned long long>(latency / measured));
    if (least < kLeastPsnr) Fault("PSNR below 25 dB: %ld hundredths", static_cast<long>(least * 100));
}

}  // namespace

int RunShowStation(const Options& options) {
    vqx::PictureSizes sizes{};
    if (!vqx::LookupPictureSizes(options.Number("resolution"), sizes)) return Fault("bad --resolution"), 2;
    const vqx::test::ShownGeometry geometry{sizes.displayWidth, sizes.displayHeight, sizes.codedWidth,
                                            sizes.codedHeight};
    HWND owner = MakeStationWindow(L"vqxTestOwner", DefWindowProcW, sizes.displayWidth, sizes.displayHeight);
    vqxHandle handle = vqxOpen();
    if (!handle) return Fault("vqxOpen failed"), 1;
    ChannelConfig channel{};
    vqxGetConfig(handle, VQX_CONFIG_CHANNEL, &channel, sizeof channel);
    channel.channel = static_cast<uint16_t>(options.Number("channel"));
    if (vqxSetConfig(handle, VQX_CONFIG_CHANNEL, &channel, sizeof channel) != VQX_OK) return Fault("channel refused"), 1;
    if (!options.Text("ready").empty()) WriteNumberFile(options.Text("ready"), NowMs());

    // As the player: a probe every 150 ms with a wait of 100 ms until the stream answers.
    const std::uint64_t probing = NowMs();
    vqxResult result = VQX_ERR_NO_DATA;
    for (int attempt = 0; attempt < 200 && result == VQX_ERR_NO_DATA; ++attempt) {
        const DWORD began = GetTickCount();
        result = vqxRecvStream(handle, owner, kProbeWaitMs);
        if (result == VQX_ERR_NO_DATA) Pump(kRetryMs - std::min<DWORD>(kRetryMs, GetTickCount() - began));
    }
    if (result != VQX_OK) {
        Fault("vqxRecvStream gave %ld", result);
        vqxClose(&handle);
        return 1;
    }
    const std::uint64_t joined = NowMs();
    int32_t width = 0;
    int32_t height = 0;
    vqxGetDrawAreaSize(handle, &width, &height);
    std::printf("show: joined after %llu ms; draw area %dx%d\n", static_cast<unsigned long long>(joined - probing),
                static_cast<int>(width), static_cast<int>(height));
    if (width != sizes.displayWidth || height != sizes.displayHeight) Fault("draw area not the display size");
    HWND video = GetWindow(owner, GW_CHILD);
    if (!video) {
        Fault("no video window in the owner window");
        vqxClose(&handle);
        return 1;
    }

    ShownWindow shown(video, geometry);
    if (!shown.IsValid()) {
        Fault("no grab bitmaps");
        vqxClose(&handle);
        return 1;
    }
    std::uint64_t seenAt = 0;
    std::uint64_t paintedAt = 0;
    if (!WaitForPicture(shown, joined - 1000, 10000, &seenAt, &paintedAt)) {
        Fault("no test picture shown within 10 s");
    } else {
        std::printf("show: first picture %llu ms after joining\n", static_cast<unsigned long long>(seenAt - joined));
        int unreadable = 0;
        const double rate = ShownFrameRate(shown, 3000, &unreadable);
        float reported = -1.0f;
        vqxGetAvgFrameRate(handle, &reported);
        std::printf("show: %.2f pictures/s shown (%d grabs unreadable); vqxGetAvgFrameRate %s %.2f\n", rate,
                    unreadable, reported == -1.0f ? "left the value at" : "gave", reported);
        if (rate < options.Number("rate") / 2.0) Fault("shown frame rate below half the sent rate");
        MeasurePsnr(shown, 8, "stream");
    }
    if (!options.Text("measured").empty()) WriteNumberFile(options.Text("measured"), NowMs());

    // A second sender (a new context) after the first one closed: its stream must appear without a new
    // vqxRecvStream, within one key-frame interval of its start.
    const std::string restartFile = options.Text("restart");
    if (!restartFile.empty()) {
        std::uint64_t restartedAt = 0;
        for (int waited = 0; waited < 60000 && !ReadNumberFile(restartFile, &restartedAt); waited += 20) Pump(20);
        const int rate = options.Number("rate");
        const vqx::codec::EncoderTiming timing = vqx::codec::EncoderTimingFromFrameTime(10000000 / rate);
        const std::uint64_t keyInterval = 1000ull * timing.iVopDistance / rate;
        if (restartedAt == 0) {
            Fault("the second sender never started");
        } else if (!WaitForPicture(shown, restartedAt, 10000, &seenAt, &paintedAt)) {
            Fault("the new stream was not shown within 10 s");
        } else {
            const long captured = static_cast<long>(paintedAt) - static_cast<long>(restartedAt);
            std::printf("show: new stream shown %lld ms after its sender started, its first picture painted %ld ms "
                        "after the start (key-frame interval %llu ms)\n",
                        static_cast<long long>(seenAt - restartedAt), captured,
                        static_cast<unsigned long long>(keyInterval));
            if (captured > static_cast<long>(keyInterval)) Fault("the new stream was first shown from a later key frame");
            MeasurePsnr(shown, 4, "new stream");
        }
    }
    const DWORD closing = GetTickCount();
    if (vqxClose(&handle) != VQX_OK) Fault("vqxClose failed");
    std::printf("show: vqxClose took %lu ms\n", GetTickCount() - closing);
    std::fflush(stdout);
    DestroyWindow(owner);
    return Faults() == 0 ? 0 : 1;
}

}  // namespace e2e
