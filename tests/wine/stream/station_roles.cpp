// One station of the two-station stream test, chosen by --role:
//   --role=send  a source of test frames into vqxDataSend; also a peer that sends command datagrams;
//   --role=targets  three test frames to each DEST@LOCAL of --targets in turn, the i-th to port --port + i;
//   --role=recv  vqxDataRecv (acceptVideo 1) into a recording renderer, until a stop file appears.
// Exit code 0 when everything the station saw was right; what was wrong goes to stderr.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "socket_access.h"  // winsock2.h before windows.h

#include "command_options.h"
#include "core/datagram_format.h"
#include "filters/coded_frames.h"
#include "filters/test_filters.h"
#include "graph_support.h"
#include "vqxDataFilters.h"

namespace stream_test {
namespace {

using vqx::test::Options;

// Counted by Fault; each role returns 1 when it is nonzero.
int g_faults = 0;

// The format gets exactly two long arguments. Callers use at most two %ld, and the unused ones
// default to 0.
void Fault(const char* format, long a = 0, long b = 0) {
    std::fprintf(stderr, "station: ");
    std::fprintf(stderr, format, a, b);
    std::fprintf(stderr, "\n");
    ++g_faults;
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Each command is 90 bytes of 0x21 + i, with 16-bit fields stored at offsets 60, 66 and 80.
// Exactly one 80-byte reply carrying the checked marks must come back.
void CheckCommandReplies(const std::string& peer, unsigned short port, int commands) {
    auto commander = vqx::stream::test::NewSender(peer.c_str(), port);
    for (int i = 0; i < commands; ++i) {
        std::uint8_t command[90];
        std::memset(command, 0x21 + i, sizeof command);
        vqx::stream::StoreU16(command + 60, 2);
        vqx::stream::StoreU16(command + 66, 0x0102);
        vqx::stream::StoreU16(command + 80, 0);
        commander->SendAll(command, sizeof command);
        std::uint8_t reply[1500];
        int replies = 0, length;
        DWORD wait = 1500;
        // The first reply may take up to 1500 ms. Further ones get 300 ms each, so a duplicate
        // reply is counted before moving on.
        while ((length = commander->RecvDatagram(reply, sizeof reply, wait)) > 0) {
            wait = 300;
            ++replies;
            if (length != 80) Fault("reply of %ld bytes", length);
            // Bytes 3 and 37 must echo the command with the high bit set, and field 66 must echo
            // 0x0102 as 0x8102.
            const bool marked = reply[3] == (command[3] | 0x80) && reply[37] == (command[37] | 0x80) &&
                                vqx::stream::LoadU16(reply + 12) == 44 && vqx::stream::LoadU16(reply + 44) == 32 &&
                                vqx::stream::LoadU16(reply + 62) == 16 &&
                                vqx::stream::LoadU16(reply + 66) == (0x0102 | 0x8000);
            if (!marked) Fault("reply %ld without its marks", i);
        }
        if (replies != 1) Fault("command %ld got %ld replies", i, replies);
    }
}

// Gives the send filter its local interface, destination and port.
bool SetTarget(IBaseFilter* send, const std::string& local, const std::string& destination, unsigned short port) {
    ComPtr<IKsPropertySet> properties;
    if (FAILED(send->QueryInterface(IID_IKsPropertySet, properties.OutVoid()))) return false;
    SendSettings settings{};
    // At most 15 characters are copied, so longer text is cut.
    std::strncpy(settings.localAddress, local.c_str(), 15);
    std::strncpy(settings.destinationAddress, destination.c_str(), 15);
    settings.port = port;
    return properties->Set(vqxDataSendPropSet, 0, nullptr, 0, &settings, sizeof settings) == S_OK;
}

int RunSender(const Options& options) {
    const long fps = options.Number("fps"), frames = options.Number("frames");
    const auto port = static_cast<unsigned short>(options.Number("port"));
    ComPtr<IBaseFilter> send;
    if (FAILED(CreateFilter(CLSID_vqxDataSend, send.Out()))) return Fault("no vqxDataSend"), 1;
    if (!SetTarget(send.Get(), options.Text("local"), options.Text("dest"), port)) return Fault("Set refused"), 1;
    // 10000000 / fps is the frame time in 100 ns units; at 25 fps it is 400000.
    Held<CodedFrameSource> source(1280, 720, 10000000 / fps, frames);
    TestGraph graph;
    if (FAILED(graph.Add(source.Base(), L"source")) || FAILED(graph.Add(send.Get(), L"vqxDataSend")) ||
        FAILED(graph.Connect(source.Base(), send.Get())) || FAILED(graph.Run()))
        return Fault("send graph did not run"), 1;
    CheckCommandReplies(options.Text("peer"), port, 3);
    // frames 250 at fps 25 gives runMs 10000. The sleep is then 8500 ms, leaving the last 1500 ms
    // of the stream after the rate is read. Short runs sleep 1000 ms.
    const DWORD runMs = static_cast<DWORD>(frames * 1000 / fps);
    Sleep(runMs > 2500 ? runMs - 1500 : 1000);
    ComPtr<IQualProp> quality;
    int rate = 0;
    if (FAILED(send->QueryInterface(IID_IQualProp, quality.OutVoid())) || FAILED(quality->get_AvgFrameRate(&rate)))
        Fault("no IQualProp");
    // The average rate is in frames per hundred seconds, so fps 25 passes between 2250 and 2750
    // (±10%).
    if (rate < fps * 90 || rate > fps * 110) Fault("average frame rate %ld, source %ld00", rate, fps);
    if (!graph.Completed(runMs + 5000)) Fault("the source's frames did not all go out");
    graph.Stop();
    return g_faults ? 1 : 0;
}

// A new send filter and source for each target; each sends the source's three frames.
int RunTargets(const Options& options) {
    const auto port = static_cast<unsigned short>(options.Number("port"));
    // The appended comma ends the last target, so "a@b,c@d" gives two targets, index 0 on port and
    // index 1 on port + 1. An empty list gives one empty target, which has no '@'.
    const std::string targets = options.Text("targets") + ",";
    long index = 0;
    for (std::size_t from = 0, comma; (comma = targets.find(',', from)) != std::string::npos; from = comma + 1, ++index) {
        const std::string target = targets.substr(from, comma - from);
        const std::size_t at = target.find('@');
        if (at == std::string::npos) return Fault("target %ld is not DEST@LOCAL", index), 1;
        ComPtr<IBaseFilter> send;
        if (FAILED(CreateFilter(CLSID_vqxDataSend, send.Out()))) return Fault("no vqxDataSend"), 1;
        if (!SetTarget(send.Get(), target.substr(at + 1), target.substr(0, at), static_cast<unsigned short>(port + index)))
            Fault("target %ld: Set refused", index);
        // 400000 × 100 ns per frame is 25 frames a second, and only 3 frames are sent.
        Held<CodedFrameSource> source(640, 480, 400000, 3);
        TestGraph graph;
        if (FAILED(graph.Add(source.Base(), L"source")) || FAILED(graph.Add(send.Get(), L"vqxDataSend")) ||
            FAILED(graph.Connect(source.Base(), send.Get())) || FAILED(graph.Run()) || !graph.Completed(5000))
            Fault("target %ld: the frames did not all go out", index);
        graph.Stop();
    }
    return g_faults ? 1 : 0;
}

int RunReceiver(const Options& options) {
    const long fps = options.Number("fps"), frames = options.Number("frames");
    ComPtr<IBaseFilter> recv;
    if (FAILED(CreateFilter(CLSID_vqxDataRecv, recv.Out()))) return Fault("no vqxDataRecv"), 1;
    ComPtr<IKsPropertySet> properties;
    recv->QueryInterface(IID_IKsPropertySet, properties.OutVoid());
    RecvSettings settings{};
    std::strncpy(settings.address, options.Text("group").c_str(), 15);
    settings.port = static_cast<std::uint16_t>(options.Number("port"));
    settings.multicast = static_cast<std::int32_t>(options.Number("multicast"));
    settings.frameRate = static_cast<std::uint16_t>(fps);
    settings.width = 1280;
    settings.height = 720;
    settings.dataType = 3;
    settings.bitCount = 32;
    settings.acceptVideo = 1;
    if (properties->Set(vqxDataRecvPropSet, 0, nullptr, 0, &settings, sizeof settings) != S_OK)
        return Fault("Set refused"), 1;
    Held<RecordingRenderer> renderer;
    TestGraph graph;
    if (FAILED(graph.Add(recv.Get(), L"vqxDataRecv")) || FAILED(graph.Add(renderer.Base(), L"renderer")) ||
        FAILED(graph.Connect(recv.Get(), renderer.Base())) || FAILED(graph.NoClock()) || FAILED(graph.Run()))
        return Fault("receive graph did not run"), 1;
    const std::string ready = options.Text("ready"), stop = options.Text("stop");
    // The empty ready file tells the other station the receive graph is running. The handle is
    // closed at once.
    CloseHandle(CreateFileA(ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    // At most 300 × 100 ms, 30 s, is spent waiting for the stop file.
    for (int i = 0; i < 300 && !FileExists(stop); ++i) Sleep(100);
    // The stream should still be running at the stop signal; a completed graph means it ended
    // early.
    if (graph.Completed(0)) Fault("the stream ended");
    graph.Stop();

    const auto records = renderer->Records();
    const REFERENCE_TIME frameTime = 10000000 / fps;
    std::vector<int> seen(static_cast<std::size_t>(frames));
    std::size_t lastFrame = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Sample i must span exactly [i·T, (i+1)·T). At fps 25, sample 2 runs from 800000 to
        // 1200000.
        if (records[i].start != static_cast<REFERENCE_TIME>(i) * frameTime ||
            records[i].stop != static_cast<REFERENCE_TIME>(i + 1) * frameTime)
            Fault("sample %ld not stamped k x T", static_cast<long>(i));
        // Test frames are counted by number. Any other sample must be empty.
        if (records[i].isFrame && records[i].frameNumber < seen.size()) {
            ++seen[records[i].frameNumber];
            lastFrame = i;
        } else if (records[i].length != 0) {
            Fault("sample %ld of %ld bytes is no test frame", static_cast<long>(i), records[i].length);
        }
    }
    // The first frame goes out once when the sending graph pauses and again when it is presented.
    for (std::size_t k = 0; k < seen.size(); ++k)
        if (seen[k] != 1 && !(k == 0 && seen[k] == 2)) Fault("frame %ld arrived %ld times", static_cast<long>(k), seen[k]);
    // Only empty samples after the last frame are gathered, by arrival time.
    std::vector<DWORD> empty;
    for (std::size_t i = lastFrame + 1; i < records.size(); ++i)
        if (records[i].length == 0) empty.push_back(records[i].arrivedMs);
    // At least two are needed to measure a gap, and each gap must fall within 900..1400 ms.
    if (empty.size() < 2) Fault("%ld empty samples after the last frame", static_cast<long>(empty.size()));
    for (std::size_t i = 1; i < empty.size(); ++i)
        if (empty[i] - empty[i - 1] < 900 || empty[i] - empty[i - 1] > 1400)
            Fault("empty samples %ld ms apart", static_cast<long>(empty[i] - empty[i - 1]));
    std::fprintf(stderr, "station: %ld samples, %ld empty after the last frame\n", static_cast<long>(records.size()),
                 static_cast<long>(empty.size()));
    return g_faults ? 1 : 0;
}

}  // namespace
}  // namespace stream_test

int main(int argc, char** argv) {
    const vqx::test::Options options(argc, argv);
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 2;
    // Stays 2 when --role names none of the three roles.
    int status = 2;
    if (options.Text("role") == "send") status = stream_test::RunSender(options);
    if (options.Text("role") == "recv") status = stream_test::RunReceiver(options);
    if (options.Text("role") == "targets") status = stream_test::RunTargets(options);
    CoUninitialize();
    return status;
}
