// Where the shown pictures go, on a receiving station: the stream joined with vqxRecvStream as the player
// joins it, pass-through probes spliced in before and after the decoder, the video window at a given size,
// and one of two message loops on the user-interface thread: the player's (vqxPlayer/message_loop.cpp) or
// the show station's (dispatch and sleep). vqx_frame_count counts what the screen shows meanwhile.
//   vqx_frame_steps --resolution=R --width=W --height=H --loop=player|station --seconds=N [--group=G]
//   prints: steps received=N decoded=N counters=N handed=N drawn=N seconds=S
//   and the decoding step beside the same frames decoded alone (decode_alone.h)
// received: samples out of the receive filter; decoded: pictures out of the decoder (counters: how many
// distinct test-picture counters they carry); handed: pictures given to the renderer; drawn: those it took.
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>

#include "context.h"
#include "decode_alone.h"
#include "core/picture_sizes.h"
#include "message_loop.h"
#include "pass_probe.h"
#include "stations.h"
#include "vqxFuncLib.h"

using delay_split::AddProbe;
using delay_split::PassProbe;

namespace {

const wchar_t kOwnerName[] = L"vqx frame steps";  // vqx_frame_count finds the window by it
constexpr DWORD kJoinAttempts = 400;  // 150 ms apart, as the player retries
constexpr DWORD kWarmUpMs = 2000;

bool Splice(vqx::GraphRecord* record, IBaseFilter* upstream, PassProbe* probe, IBaseFilter* downstream) {
    IPin* out = vqx::FindPinByDirection(upstream, PINDIR_OUTPUT);
    IPin* in = vqx::FindPinByDirection(downstream, PINDIR_INPUT);
    IPin* probeIn = vqx::FindPinByDirection(probe, PINDIR_INPUT);
    IPin* probeOut = vqx::FindPinByDirection(probe, PINDIR_OUTPUT);
    bool ok = out && in && probeIn && probeOut && SUCCEEDED(record->graphBuilder->Disconnect(out)) &&
              SUCCEEDED(record->graphBuilder->Disconnect(in)) &&
              SUCCEEDED(record->graphBuilder->ConnectDirect(out, probeIn, nullptr)) &&
              SUCCEEDED(record->graphBuilder->ConnectDirect(probeOut, in, nullptr));
    for (IPin* pin : {out, in, probeIn, probeOut})
        if (pin) pin->Release();
    return ok;
}

// A probe that also counts the samples its downstream filter took with S_OK (the renderer: drew).
class CountingProbe : public PassProbe {
public:
    using PassProbe::PassProbe;
    HRESULT Receive(IMediaSample* sample) override {
        const HRESULT hr = PassProbe::Receive(sample);
        if (hr == S_OK) ++m_taken;
        return hr;
    }
    int Taken() const { return m_taken; }
    void ResetTaken() { m_taken = 0; }

private:
    volatile int m_taken = 0;
};

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        KillTimer(window, wParam);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool Always() { return true; }

// Runs the chosen loop on this thread for `ms`.
void RunLoop(HWND owner, bool playerLoop, DWORD ms) {
    if (!playerLoop) {
        e2e::Pump(ms);
        return;
    }
    SetTimer(owner, 1, ms, nullptr);
    RunMessageLoop(nullptr, Always);
}

int DistinctCounters(const PassProbe& probe) {
    std::set<std::int32_t> counters;
    for (int i = 0; i < probe.Count(); ++i)
        if (probe.At(i).counter >= 0) counters.insert(probe.At(i).counter);
    return static_cast<int>(counters.size());
}

int RunShow(const e2e::Options& options) {
    vqx::PictureSizes sizes{};
    if (!vqx::LookupPictureSizes(options.Number("resolution"), sizes)) return std::fprintf(stderr, "bad --resolution\n"), 2;
    const int width = options.Number("width") > 0 ? options.Number("width") : sizes.displayWidth;
    const int height = options.Number("height") > 0 ? options.Number("height") : sizes.displayHeight;
    const bool playerLoop = options.Text("loop") == "player";
    const DWORD ms = static_cast<DWORD>(options.Number("seconds") > 0 ? options.Number("seconds") : 10) * 1000;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND owner = e2e::MakeStationWindow(kOwnerName, OwnerProc, width, height);
    vqxHandle handle = vqxOpen();
    if (!owner || !handle) return std::fprintf(stderr, "no owner window or context\n"), 1;
    ChannelConfig channel{};
    vqxGetConfig(handle, VQX_CONFIG_CHANNEL, &channel, sizeof channel);
    channel.channel = static_cast<std::uint16_t>(options.Number("group"));
    vqxSetConfig(handle, VQX_CONFIG_CHANNEL, &channel, sizeof channel);
    vqxResult result = VQX_ERR_NO_DATA;
    for (DWORD attempt = 0; attempt < kJoinAttempts && result == VQX_ERR_NO_DATA; ++attempt) {
        result = vqxRecvStream(handle, owner, 100);
        if (result == VQX_ERR_NO_DATA) e2e::Pump(50);
    }
    if (result != VQX_OK) return std::fprintf(stderr, "vqxRecvStream gave %ld\n", static_cast<long>(result)), 1;
    auto* context = reinterpret_cast<FuncLibContext*>(handle);
    vqx::GraphRecord* record = context->graph;
    IBaseFilter* receiver = vqx::FindEntry(record, L"vqxDataRecv", false)->filter;
    IBaseFilter* decoder = vqx::FindEntry(record, L"vqxDecoder", false)->filter;
    IBaseFilter* renderer = vqx::FindEntry(record, L"Video Render", false)->filter;
    record->mediaControl->Stop();
    CountingProbe* received = AddProbe<CountingProbe>(record->graphBuilder, false, sizes, L"probe received");
    CountingProbe* decoded = AddProbe<CountingProbe>(record->graphBuilder, true, sizes, L"probe decoded");
    if (!received || !decoded || !Splice(record, receiver, received, decoder) || !Splice(record, decoder, decoded, renderer))
        return std::fprintf(stderr, "the probes could not be spliced in\n"), 1;
    received->KeepPayloads(delay_split::kKeptCodedBytes);
    vqxDrawAreaResize(handle, 0, 0, width, height);
    if (vqx::RunGraph(record) != 0) return std::fprintf(stderr, "the graph did not run again\n"), 1;
    record->videoWindow->put_WindowState(SW_SHOW);

    RunLoop(owner, playerLoop, kWarmUpMs);
    received->Reset();
    decoded->Reset();
    decoded->ResetTaken();
    const DWORD began = GetTickCount();
    RunLoop(owner, playerLoop, ms);
    const DWORD spent = GetTickCount() - began;
    const int receivedCount = received->Count();
    const int decodedCount = decoded->Count();
    const int counters = DistinctCounters(*decoded);
    const int drawn = decoded->Taken();
    std::printf("steps received=%d decoded=%d counters=%d handed=%d drawn=%d seconds=%.2f\n", receivedCount,
                decodedCount, counters, decoded->Count(), drawn, spent / 1000.0);
    delay_split::PrintDecodeAlone(*received, *decoded, sizes.codedWidth, sizes.codedHeight);
    std::fflush(stdout);
    vqxClose(&handle);
    received->Release();
    decoded->Release();
    DestroyWindow(owner);
    CoUninitialize();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return RunShow(e2e::Options(argc, argv));
}
