// The delay from painting to showing at each picture size, split into its steps, on the real filters of
// one station: the send graph (capture, converter, encoder, send filter) over a window with the moving
// test picture sends to 127.0.0.1, the receive graph (receive filter, decoder, renderer) shows it, and
// pass-through probes between the stages note when each frame passes. The test picture's counter, read
// from the captured and the decoded frames, ties a shown frame to its capture and to its paint time.
// Then the sender's CPU time per frame, from a run of the send graph alone.
//   vqx_delay_split.exe [--seconds=N] [--rate=FRAMES_PER_SECOND] [--port=P] [--index=RESOLUTION_INDEX]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "context.h"
#include "core/desk_cap_settings.h"
#include "core/picture_sizes.h"
#include "dib_image.h"
#include "decode_alone.h"
#include "median.h"
#include "pass_probe.h"
#include "receive_graph.h"
#include "picture_painter.h"
#include "stations.h"
#include "thread_cpu.h"
#include "vqxCodec.h"
#include "vqxColorConv.h"
#include "vqxDataFilters.h"

using delay_split::AddProbe;
using delay_split::PassProbe;
using delay_split::PassTimes;
using delay_split::ThreadCpu;
using delay_split::Ticks;
using delay_split::TicksToMs;

namespace {

// The friendly names by which the graphs add, configure and look up each filter.
const wchar_t kCapture[] = L"vqxDeskCap";
const wchar_t kConverter[] = VQX_COLOR_CONV_NAME;
const wchar_t kEncoder[] = VQX_ENCODER_NAME;
const wchar_t kSender[] = L"vqxDataSend";
const wchar_t kReceiver[] = L"vqxDataRecv";
const wchar_t kDecoder[] = VQX_DECODER_NAME;
const char kLoopback[] = "127.0.0.1";
// The screen size assumed when placing the renderer's window beside or below the picture.
constexpr int kDisplayWidth = 1920;
constexpr int kDisplayHeight = 1200;
// Run before each measurement; its samples are dropped by the probes' Reset.
constexpr DWORD kWarmUpMs = 1500;
// The log is a ring indexed by counter modulo 4096; a slot is believed only while it still holds
// that counter, so a frame shown 4096 or more paints late is not matched.
constexpr std::uint32_t kPaintSlots = 4096;

// When each counter was painted (ticks after the picture reached the window), by counter modulo the slots.
struct PaintLog {
    std::uint32_t counter[kPaintSlots];
    std::int64_t ticks[kPaintSlots];
};

// The window procedure can reach the painter only through this global; MeasureSize sets it for one
// size and clears it at the end.
e2e::PicturePainter* g_painter = nullptr;

LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages the painter claims are answered with 0; the rest go to the default procedure.
    if (g_painter && g_painter->Handle(window, message)) return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Paints the picture anew whenever its counter moves on and dispatches messages, for `ms` milliseconds.
void PaintFor(HWND window, DWORD ms, PaintLog& log, std::uint32_t& lastCounter) {
    // Polls about every millisecond through Sleep(1), dispatching pending messages before each
    // check.
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // The counter is derived from the current time, so a repaint happens only when the time
        // moves it on.
        const std::uint32_t counter = e2e::CounterAt(e2e::NowMs());
        if (counter != lastCounter) {
            g_painter->Paint(window);
            lastCounter = counter;
            // Both arrays are written for the slot, so a later lookup can confirm the slot still
            // belongs to this counter.
            log.counter[counter % kPaintSlots] = counter;
            log.ticks[counter % kPaintSlots] = Ticks();
        }
        Sleep(1);
    }
}

// Connects an output pin of `upstream` straight to an input pin of `downstream`, with no media
// type given and no filters inserted. The pin references are released whether or not the
// connection succeeds.
bool Connect(vqx::GraphRecord* record, IBaseFilter* upstream, IBaseFilter* downstream) {
    IPin* out = vqx::FindPinByDirection(upstream, PINDIR_OUTPUT);
    IPin* in = vqx::FindPinByDirection(downstream, PINDIR_INPUT);
    const bool connected = out && in && SUCCEEDED(record->graphBuilder->ConnectDirect(out, in, nullptr));
    if (out) out->Release();
    if (in) in->Release();
    return connected;
}

// FindEntry's result is dereferenced unchecked, so the named filter must already be in the graph.
IBaseFilter* Filter(vqx::GraphRecord* record, const wchar_t* name) { return vqx::FindEntry(record, name, false)->filter; }

struct SendGraph {
    vqx::GraphRecord* record = nullptr;
    PassProbe* captured = nullptr;   // capture -> converter
    PassProbe* converted = nullptr;  // converter -> encoder
    PassProbe* encoded = nullptr;    // encoder -> send filter
};

struct ReceiveGraph {
    vqx::GraphRecord* record = nullptr;
    PassProbe* reassembled = nullptr;  // receive filter -> decoder
    PassProbe* decoded = nullptr;      // decoder -> renderer
};

// Adds the four send filters and configures them: the capture takes the picture window's handle
// and the rate, the encoder 8 Mbit/s, and the sender loopback and `port`. Then it threads a probe
// between each pair of stages. The record is stored in `graph` first, so DestroyGraph can clean up
// after any failure.
bool BuildSendGraph(HWND source, const vqx::PictureSizes& sizes, int rate, std::uint16_t port, SendGraph& graph) {
    vqx::GraphRecord* record = graph.record = vqx::CreateGraphRecord();
    if (!record || !vqx::AddFilterByFriendlyName(record, CLSID_VideoInputDeviceCategory, kCapture) ||
        !vqx::AddFilterByFriendlyName(record, CLSID_LegacyAmFilterCategory, kConverter) ||
        !vqx::AddFilterByFriendlyName(record, CLSID_LegacyAmFilterCategory, kEncoder) ||
        !vqx::AddFilterByFriendlyName(record, CLSID_LegacyAmFilterCategory, kSender))
        return false;
    CaptureConfig config{};
    config.frameRate = rate;
    const vqx::DeskCapSettings capture = vqx::BuildDeskCapSettings(
        config, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(source)), sizes);
    SendSettings send{};
    // sizeof includes the terminating null, so the address is copied as a terminated string.
    std::memcpy(send.localAddress, kLoopback, sizeof kLoopback);
    std::memcpy(send.destinationAddress, kLoopback, sizeof kLoopback);
    send.port = port;
    BitrateConfig bitRate{8000000};
    if (vqx::SetFilterProperty(kCapture, AMPROPSETID_Pin, &capture, sizeof capture, record) != 0 ||
        vqx::SetFilterProperty(kEncoder, vqxEncoderPropSet, &bitRate, sizeof bitRate, record) != 0 ||
        vqx::SetFilterProperty(kSender, vqxDataSendPropSet, &send, sizeof send, record) != 0)
        return false;
    // The true flag goes only to the probes whose counters SplitSteps reads (captured and
    // decoded).
    graph.captured = AddProbe<PassProbe>(record->graphBuilder, true, sizes, L"probe captured");
    graph.converted = AddProbe<PassProbe>(record->graphBuilder, false, sizes, L"probe converted");
    graph.encoded = AddProbe<PassProbe>(record->graphBuilder, false, sizes, L"probe encoded");
    return graph.captured && graph.converted && graph.encoded &&
           Connect(record, Filter(record, kCapture), graph.captured) &&
           Connect(record, graph.captured, Filter(record, kConverter)) &&
           Connect(record, Filter(record, kConverter), graph.converted) &&
           Connect(record, graph.converted, Filter(record, kEncoder)) &&
           Connect(record, Filter(record, kEncoder), graph.encoded) &&
           Connect(record, graph.encoded, Filter(record, kSender));
}

// The renderer's window beside the picture window where there is room, else in the strip below it.
RECT ShownWindowRect(const vqx::PictureSizes& sizes) {
    // Example: 800x600 fits beside, giving {800,0,1600,600}; 1280x720 fits neither way, so the
    // strip is 480 high and 480*1280/720 = 853 wide, giving {0,720,853,1200}.
    const int w = sizes.displayWidth;
    const int h = sizes.displayHeight;
    if (2 * w <= kDisplayWidth) return {w, 0, 2 * w, h};
    if (2 * h <= kDisplayHeight) return {0, h, w, 2 * h};
    const int stripHeight = kDisplayHeight - h;
    // Width is scaled to the strip's height so the aspect ratio is kept.
    return {0, h, stripHeight * w / h, kDisplayHeight};
}

bool BuildReceiveGraph(const vqx::PictureSizes& sizes, std::uint16_t port, ReceiveGraph& graph) {
    vqx::GraphRecord* record = graph.record = vqx::CreateGraphRecord();
    IBaseFilter* renderer = nullptr;
    const vqx::DisplaySize coded{static_cast<std::uint16_t>(sizes.codedWidth), static_cast<std::uint16_t>(sizes.codedHeight)};
    if (!record || !vqx::AddReceiveFilters(record, &renderer) ||
        !vqx::ConfigureReceiveFilter(record, kLoopback, port, false, coded))
        return false;
    graph.reassembled = AddProbe<PassProbe>(record->graphBuilder, false, sizes, L"probe reassembled");
    graph.decoded = AddProbe<PassProbe>(record->graphBuilder, true, sizes, L"probe decoded");
    // Only the probe before the decoder keeps payloads, which PrintDecodeAlone decodes again
    // afterwards.
    if (graph.reassembled) graph.reassembled->KeepPayloads(delay_split::kKeptCodedBytes);
    if (!graph.reassembled || !graph.decoded || !Connect(record, Filter(record, kReceiver), graph.reassembled) ||
        !Connect(record, graph.reassembled, Filter(record, kDecoder)) ||
        !Connect(record, Filter(record, kDecoder), graph.decoded) ||
        !Connect(record, graph.decoded, renderer))
        return false;
    // Without a video window the renderer cannot be placed, so the build fails.
    if (!record->videoWindow) return false;
    const RECT shown = ShownWindowRect(sizes);
    // AutoShow off keeps the window hidden until MeasureSize shows it once both graphs run.
    record->videoWindow->put_AutoShow(OAFALSE);
    record->videoWindow->put_WindowStyle(WS_POPUP | WS_CLIPSIBLINGS);
    record->videoWindow->SetWindowPosition(shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top);
    return true;
}

// Tears the graph down through a FuncLibContext and nulls the record so a second call does
// nothing. Then it releases each non-null probe's reference held here.
void DestroyGraph(vqx::GraphRecord*& record, PassProbe* const* probes, int probeCount) {
    if (record) {
        FuncLibContext context{};
        context.graph = record;
        vqx::DestroyGraphRecord(&context);
        record = nullptr;
    }
    for (int i = 0; i < probeCount; ++i)
        if (probes[i]) probes[i]->Release();
}

// The time `probe` spent on its own copies since its last Reset.
double ProbeOwnMs(const PassProbe& probe) {
    std::int64_t ticks = 0;
    // Sums each sample's time inside the probe (in to out).
    for (int i = 0; i < probe.Count(); ++i) ticks += probe.At(i).out - probe.At(i).in;
    return TicksToMs(ticks);
}

// Joins the two 32-bit halves into one 64-bit count of 100 ns units.
std::uint64_t FileTimeValue(const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// CPU time of the process beside that of the painting thread, in 100 ns units.
void CpuTimes(HANDLE paintThread, std::uint64_t& process, std::uint64_t& painting) {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    // Kernel plus user time; dividing by 1e4 later turns 100 ns units into ms.
    process = FileTimeValue(kernel) + FileTimeValue(user);
    GetThreadTimes(paintThread, &created, &exited, &kernel, &user);
    painting = FileTimeValue(kernel) + FileTimeValue(user);
}

// Indexes both `steps` and kStepNames; kSteps is their count, 9.
enum Step { kWaitCapture, kConversion, kEncoding, kSending, kReassembly, kDecoding, kDrawing, kProbes, kTotal, kSteps };
const char* const kStepNames[kSteps] = {
    "waiting for the capture time", "conversion", "encoding", "sending", "reassembly", "decoding",
    "drawing (renderer's Receive)", "the probes' own copies", "total, painting to shown"};

// The sample of `probe` at or after `from` that carries time stamp `stamp`; by order (`from`) when either
// has no stamp; -1 when none.
int FindByStamp(const PassProbe& probe, int from, std::int64_t stamp) {
    // Past the end there is nothing to find, so it returns -1.
    if (from >= probe.Count()) return -1;
    // Without stamps the caller's running position is the only pairing available.
    if (stamp < 0 || probe.At(from).stamp < 0) return from;
    for (int i = from; i < probe.Count(); ++i)
        if (probe.At(i).stamp == stamp) return i;
    return -1;
}

// Each shown frame's steps, from the probes: the decoded counter names the captured frame (the first one
// with that counter) and its paint time; the probes of one graph pair by the samples' time stamps.
int SplitSteps(const SendGraph& send, const ReceiveGraph& receive, const PaintLog& paints,
               std::vector<double> (&steps)[kSteps]) {
    int matched = 0;
    int captureFrom = 0;
    int reassembledFrom = 0;
    // Decoded frames without a readable counter, or whose paint slot has since been reused, are
    // skipped.
    for (int j = 0; j < receive.decoded->Count(); ++j) {
        const PassTimes& d = receive.decoded->At(j);
        if (d.counter < 0) continue;
        const std::uint32_t counter = static_cast<std::uint32_t>(d.counter);
        if (paints.counter[counter % kPaintSlots] != counter) continue;
        // Searching forward from the last match keeps the pairs in order and takes the earliest
        // capture of a counter repeated over several frames.
        int i = captureFrom;
        while (i < send.captured->Count() && send.captured->At(i).counter != d.counter) ++i;
        if (i == send.captured->Count()) continue;
        const PassTimes& c = send.captured->At(i);
        // The send probes pair by the capture's stamp and the reassembled probe by the decoded
        // stamp, since each graph stamps its own samples; only reassembly resumes from its last
        // match.
        const int vi = FindByStamp(*send.converted, 0, c.stamp);
        const int ei = FindByStamp(*send.encoded, 0, c.stamp);
        const int ri = FindByStamp(*receive.reassembled, reassembledFrom, d.stamp);
        // A frame missing from any probe is skipped without moving either search position.
        if (vi < 0 || ei < 0 || ri < 0) continue;
        captureFrom = i + 1;
        reassembledFrom = ri + 1;
        const PassTimes& v = send.converted->At(vi);
        const PassTimes& e = send.encoded->At(ei);
        const PassTimes& r = receive.reassembled->At(ri);
        const std::int64_t painted = paints.ticks[counter % kPaintSlots];
        // Each step runs from one probe's out to the next one's in, and `back` marks when delivery
        // downstream returned. Example: painted at 0, capture in at 20 ms and shown (d.back) at 95
        // ms give a total of 95 ms; the probes' own copies are counted inside it.
        const double values[kSteps] = {
            TicksToMs(c.in - painted), TicksToMs(v.in - c.out), TicksToMs(e.in - v.out), TicksToMs(e.back - e.out),
            TicksToMs(r.in - e.back), TicksToMs(d.in - r.out), TicksToMs(d.back - d.out),
            TicksToMs((c.out - c.in) + (v.out - v.in) + (e.out - e.in) + (r.out - r.in) + (d.out - d.in)),
            TicksToMs(d.back - painted)};
        // Every step gets a value for each matched frame, so the vectors stay the same length.
        for (int s = 0; s < kSteps; ++s) steps[s].push_back(values[s]);
        ++matched;
    }
    return matched;
}

// One picture size: the split with both graphs running, then the send graph alone for its CPU time.
bool MeasureSize(const vqx::PictureSizeRow& row, int rate, DWORD measureMs, std::uint16_t port, PaintLog& log) {
    const vqx::PictureSizes& sizes = row.sizes;
    std::printf("== %dx%d (coded %dx%d), %d frames/s\n", sizes.displayWidth, sizes.displayHeight, sizes.codedWidth,
                sizes.codedHeight, rate);
    e2e::DibImage picture(sizes.displayWidth, sizes.displayHeight);
    e2e::PicturePainter painter(picture);
    g_painter = &painter;
    HWND window = e2e::MakeStationWindow(L"vqx delay split", PictureProc, sizes.displayWidth, sizes.displayHeight);
    // No counter yet, so the first PaintFor paints at once.
    std::uint32_t lastCounter = 0xFFFFFFFF;
    SendGraph send;
    ReceiveGraph receive;
    // Building stops at the first failure; whatever was built is still destroyed at the end.
    bool ok = picture.IsValid() && window && BuildSendGraph(window, sizes, rate, port, send) &&
              BuildReceiveGraph(sizes, port, receive);
    if (!ok) std::printf("  the graphs could not be built\n");
    // The receive graph starts first, so it is running before the sender's first datagrams arrive.
    if (ok && (vqx::RunGraph(receive.record) != 0 || vqx::RunGraph(send.record) != 0)) {
        std::printf("  the graphs did not run\n");
        ok = false;
    }
    std::vector<double> steps[kSteps];
    if (ok) {
        receive.record->videoWindow->put_WindowState(SW_SHOW);
        PaintFor(window, kWarmUpMs, log, lastCounter);
        // Clears the warm-up samples so counts and medians cover only the measured window.
        send.captured->Reset();
        send.converted->Reset();
        send.encoded->Reset();
        receive.reassembled->Reset();
        receive.decoded->Reset();
        PaintFor(window, measureMs, log, lastCounter);
        send.record->mediaControl->Stop();
        receive.record->mediaControl->Stop();
        // Matched after both graphs stop, so the probes' lists no longer grow.
        const int matched = SplitSteps(send, receive, log, steps);
        std::printf("  frames: %d captured, %d converted, %d encoded, %d reassembled, %d decoded, %d matched\n",
                    send.captured->Count(), send.converted->Count(), send.encoded->Count(),
                    receive.reassembled->Count(), receive.decoded->Count(), matched);
        for (int s = 0; s < kSteps; ++s) std::printf("  %-32s %8.2f ms\n", kStepNames[s], vqx::test::Median(steps[s]));
        delay_split::PrintDecodeAlone(*receive.reassembled, *receive.decoded, sizes.codedWidth, sizes.codedHeight);
    }
    // Second run: the send graph alone, restarted after the stop above, for its CPU cost.
    if (ok && vqx::RunGraph(send.record) == 0) {
        PaintFor(window, kWarmUpMs, log, lastCounter);
        std::uint64_t processBefore, paintBefore, processAfter, paintAfter;
        send.captured->Reset();
        send.converted->Reset();
        send.encoded->Reset();
        const std::vector<ThreadCpu> threadsBefore = delay_split::ThreadCpuTimes();
        // This thread paints, so its CPU time is taken out of the process total.
        CpuTimes(GetCurrentThread(), processBefore, paintBefore);
        PaintFor(window, measureMs, log, lastCounter);
        CpuTimes(GetCurrentThread(), processAfter, paintAfter);
        const std::vector<ThreadCpu> threadsAfter = delay_split::ThreadCpuTimes();
        // Read before Stop; every per-frame figure below divides by the encoded count.
        const int frames = send.encoded->Count();
        send.record->mediaControl->Stop();
        // Example: 12,000,000 units of 100 ns is 1200 ms; 1200 ms over 48 frames is 25 ms a frame.
        const double senderMs = static_cast<double>((processAfter - processBefore) - (paintAfter - paintBefore)) / 1e4;
        const double paintMs = static_cast<double>(paintAfter - paintBefore) / 1e4;
        const double probeMs = ProbeOwnMs(*send.captured) + ProbeOwnMs(*send.converted) + ProbeOwnMs(*send.encoded);
        if (frames > 0)
            std::printf("  sender CPU, probes' copies taken out %8.2f ms/frame  (send graph alone: %d captured, %d"
                        " encoded; per encoded frame with the copies %.2f, painting %.2f)\n",
                        (senderMs - probeMs) / frames, send.captured->Count(), frames, senderMs / frames,
                        paintMs / frames);
        // The streaming thread runs capture, conversion, encoding and sending one after the other (the split
        // above times them); the other threads are the coder's and the platform's own.
        const DWORD streaming = send.captured->Thread();
        // Left out of the other threads' total together with the streaming thread.
        const DWORD painting = GetCurrentThreadId();
        const double streamingMs =
            static_cast<double>(delay_split::CpuBetween(threadsBefore, threadsAfter, streaming)) / 1e4;
        const double otherMs =
            static_cast<double>(delay_split::CpuBetween(threadsBefore, threadsAfter, 0, {streaming, painting})) /
            1e4;
        // A streaming thread id of 0 means the probe saw no thread, and the line is not printed.
        if (frames > 0 && streaming != 0)
            std::printf("  sender CPU by thread, ms/encoded frame: streaming thread %.2f (the probes' copies in it"
                        " %.2f), other threads %.2f\n",
                        streamingMs / frames, probeMs / frames, otherMs / frames);
    } else if (ok) {
        std::printf("  the send graph did not run again for its CPU time\n");
    }
    // The probes are released after their graphs are destroyed, receive side first.
    PassProbe* sendProbes[] = {send.captured, send.converted, send.encoded};
    PassProbe* receiveProbes[] = {receive.reassembled, receive.decoded};
    DestroyGraph(receive.record, receiveProbes, 2);
    DestroyGraph(send.record, sendProbes, 3);
    if (window) DestroyWindow(window);
    // The painter goes out of scope on return, so the window procedure must no longer reach it.
    g_painter = nullptr;
    std::fflush(stdout);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const e2e::Options options(argc, argv);
    // A missing or non-positive option falls back to 4 s, 24 frames/s and port 5120.
    const int seconds = options.Number("seconds") > 0 ? options.Number("seconds") : 4;
    const int rate = options.Number("rate") > 0 ? options.Number("rate") : 24;
    const int port = options.Number("port") > 0 ? options.Number("port") : 5120;
    // DirectShow graphs and the picture window run on this single-threaded apartment thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Static so the 48 KB log sits off the stack; it is shared across sizes.
    static PaintLog log{};
    bool all = true;
    const int onlyIndex = options.Number("index");
    // Index 0 runs every row, another value only rows with that resolution index; `&& all` comes
    // after the call, so every size runs even after a failure.
    for (std::size_t i = 0; i < vqx::kPictureSizeRowCount; ++i)
        if (onlyIndex == 0 || vqx::kPictureSizeRows[i].resolutionIndex == onlyIndex) all = MeasureSize(vqx::kPictureSizeRows[i], rate, static_cast<DWORD>(seconds) * 1000,
                          static_cast<std::uint16_t>(port), log) && all;
    CoUninitialize();
    return all ? 0 : 1;
}
