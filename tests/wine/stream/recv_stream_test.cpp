// The receive filter streaming on loopback: frames, time stamps, empty samples, command replies, the video rule,
// and settings changed during fills.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "socket_access.h"  // winsock2.h before windows.h

#include "core/datagram_format.h"
#include "core/datagram_writer.h"
#include "filters/coded_frames.h"
#include "filters/test_filters.h"
#include "graph_support.h"
#include "vqxDataFilters.h"

namespace stream_test {
namespace {

using vqx::stream::LoadU16;
using vqx::stream::StoreU16;
using vqx::stream::test::NewSender;
using vqx::stream::test::Reachable;

// Builds a zero-initialised multicast receive record at 640x480 and 32 bits, so the tests vary
// only the group, port, frame rate and acceptVideo. The tests below expect a sample duration of
// 400000 (100 ns units) at a frame rate of 25 and 200000 at a rate of 50.
RecvSettings Settings(const char* group, unsigned short port, WORD frameRate, int acceptVideo) {
    RecvSettings settings{};
    // Copies the text and its terminating zero with no length check, so `group` must fit in
    // settings.address.
    std::memcpy(settings.address, group, std::strlen(group) + 1);
    settings.port = port;
    settings.multicast = 1;
    settings.frameRate = frameRate;
    settings.width = 640;
    settings.height = 480;
    settings.dataType = 3;
    settings.bitCount = 32;
    settings.acceptVideo = acceptVideo;
    return settings;
}

// A datagram that asks for an answer: command word without 0x4000.
std::vector<std::uint8_t> CommandDatagram(std::uint16_t videoFlags) {
    // Bytes not written below stay 0x33. ExpectReplyMarks compares the reply against them at bytes
    // 3, 37 and 70 to 79.
    std::vector<std::uint8_t> command(100, 0x33);
    StoreU16(command.data() + 60, 2);  // no payload to copy
    StoreU16(command.data() + 66, 0x0011);
    // The tests pass 0 here for a command that is answered, and 0x4000 for one that gets no reply.
    StoreU16(command.data() + 80, videoFlags);
    return command;
}

// The reply must keep the command's bytes 70 to 79, set the top bit of bytes 3 and 37, and carry
// fixed words at 12, 44, 62 and 66. For example, 0x8011 is the command's 0x0011 with bit 15 set.
void ExpectReplyMarks(const std::uint8_t* reply, const std::vector<std::uint8_t>& command) {
    EXPECT_EQ(reply[3], command[3] | 0x80);
    EXPECT_EQ(LoadU16(reply + 12), 44);
    EXPECT_EQ(reply[37], command[37] | 0x80);
    EXPECT_EQ(LoadU16(reply + 44), 32);
    EXPECT_EQ(LoadU16(reply + 62), 16);
    EXPECT_EQ(LoadU16(reply + 66), 0x8011);
    EXPECT_EQ(std::memcmp(reply + 70, command.data() + 70, 10), 0);
}

// Times of empty samples: one each second, as a fill gives up after 1000 ms and one last receive of 100 ms.
void ExpectAboutOneSecondApart(const std::vector<DWORD>& times) {
    // Only neighbours are compared, so a list of zero or one time passes. DWORD subtraction still
    // gives the right gap if GetTickCount wraps between two samples.
    for (std::size_t i = 1; i < times.size(); ++i) {
        // A gap of about 1100 ms is expected; the 900 to 1400 window leaves room for timer
        // granularity and scheduling.
        EXPECT_GE(times[i] - times[i - 1], 900u) << i;
        EXPECT_LE(times[i] - times[i - 1], 1400u) << i;
    }
}

// Each test runs a graph in which the receive filter feeds a recording renderer, and then inspects
// the renderer's records after stopping it.
class RecvStreamTest : public vqx_test::ComTest {
protected:
    // The receive graph running with `settings`, and a multicast sender to its group and a unicast commander.
    void Start(const RecvSettings& settings, bool clocked = false) {
        StartGraph(settings, clocked);
        // The sender uses the loopback interface for multicast, so its datagrams reach the filter
        // on the same host.
        sender = std::make_unique<Reachable<CSimpleMulticastSocket>>();
        ASSERT_EQ(sender->Create(), 0);
        ASSERT_EQ(sender->SetMulticastInterface("127.0.0.1"), 0);
        ASSERT_EQ(sender->SetDestination(settings.address, settings.port), 0);
        // A unicast socket to the same port. It sends commands and reads their replies.
        commander = NewSender("127.0.0.1", settings.port);
    }
    // Without a clock unless `clocked`: then the renderer presents each sample at its time on the graph's clock.
    void StartGraph(const RecvSettings& settings, bool clocked = false) {
        group = settings.address;
        port = settings.port;
        ASSERT_EQ(CreateFilter(CLSID_vqxDataRecv, filter.Out()), S_OK);
        ASSERT_EQ(filter->QueryInterface(IID_IKsPropertySet, properties.OutVoid()), S_OK);
        // The settings go in through the property set before the filter joins the graph, so the
        // first run uses them.
        ASSERT_EQ(Apply(settings), S_OK);
        renderer = std::make_unique<Held<RecordingRenderer>>();
        graph = std::make_unique<TestGraph>();
        ASSERT_TRUE(graph->Ready());
        ASSERT_EQ(graph->Add(filter.Get(), L"vqxDataRecv"), S_OK);
        ASSERT_EQ(graph->Add((*renderer).Base(), L"renderer"), S_OK);
        ASSERT_EQ(graph->Connect(filter.Get(), (*renderer).Base()), S_OK);
        // Without a clock, the renderer takes samples as they come instead of waiting for their
        // time stamps.
        if (!clocked) ASSERT_EQ(graph->NoClock(), S_OK);
        ASSERT_TRUE(SUCCEEDED(graph->Run()));
    }
    void TearDown() override {
        // The graph is stopped before any pointer is released, and ComTest::TearDown runs last,
        // after every COM object and socket is gone.
        if (graph) graph->Stop();
        graph.reset();
        renderer.reset();
        properties.Reset();
        filter.Reset();
        sender.reset();
        commander.reset();
        ComTest::TearDown();
    }
    HRESULT Apply(const RecvSettings& settings) {
        // Property id 0 with no instance data. The const_cast is needed only because Set takes a
        // non-const pointer.
        return properties->Set(vqxDataRecvPropSet, 0, nullptr, 0, const_cast<RecvSettings*>(&settings),
                               sizeof settings);
    }
    // Sends test frame k (through the multicast sender unless told otherwise); returns its datagram count.
    int SendTestFrame(std::uint32_t k, CSimpleUDPSocket* through = nullptr) {
        CSimpleUDPSocket& socket = through ? *through : *sender;
        // The frame is written into the fixture's buffer, which is sized kMaxTestFrame; the return
        // value is the frame's byte count.
        const std::uint32_t size = WriteTestFrame(k, frame.data());
        int datagrams = 0;
        auto send = [&](const std::uint8_t* data, int length) {
            socket.SendAll(data, length);
            ++datagrams;
        };
        // SendFrame splits the frame into datagrams and hands each one to `send`, which counts it.
        // The 640x480 size and the 400000 frame time match the receive settings the tests use.
        vqx::stream::SendFrame(frame.data(), size, 640, 480, 400000, frameCounter, send);
        return datagrams;
    }
    // Calls send() every 100 ms until test frame k has been shown, for at most two seconds; returns how often
    // each of the frames 0 to 3 was shown.
    template <class Send>
    std::array<int, 4> SendUntilShown(std::uint32_t k, Send send) {
        // `k` must be below 4, because seen[k] is the loop's stop test.
        std::array<int, 4> seen{};
        const DWORD until = GetTickCount() + 2000;
        while (seen[k] == 0 && GetTickCount() < until) {
            // `send` runs before the first check, so it is called at least once even if the frame
            // is already shown.
            send();
            Sleep(100);
            // The counts are rebuilt from all records on every pass, so they are totals, not
            // increments; frame numbers of 4 or more are ignored.
            seen.fill(0);
            for (const auto& record : (*renderer)->Records())
                if (record.isFrame && record.frameNumber < seen.size()) ++seen[record.frameNumber];
        }
        return seen;
    }
    // Sends a command and returns the replies that came within waitMs of it.
    int CommandReplies(const std::vector<std::uint8_t>& command, DWORD waitMs, std::uint8_t* firstReply) {
        commander->SendAll(command.data(), static_cast<int>(command.size()));
        int replies = 0;
        std::uint8_t reply[1500];
        int length;
        // The first reply may take up to waitMs to arrive. After any reply the wait drops to 300
        // ms, so the loop ends 300 ms after the last reply, or at once if none came.
        while ((length = commander->RecvDatagram(reply, sizeof reply, waitMs)) > 0) {
            if (replies++ == 0) {
                EXPECT_EQ(length, 80);
                // Only the first reply is kept, and it must be 80 bytes long; `firstReply` must
                // have room for 80 bytes.
                std::memcpy(firstReply, reply, 80);
            }
            waitMs = 300;
        }
        return replies;
    }

    const char* group = nullptr;
    unsigned short port = 0;
    ComPtr<IBaseFilter> filter;
    ComPtr<IKsPropertySet> properties;
    std::unique_ptr<Held<RecordingRenderer>> renderer;
    std::unique_ptr<TestGraph> graph;
    std::unique_ptr<Reachable<CSimpleMulticastSocket>> sender;
    std::unique_ptr<Reachable<CSimpleUDPSocket>> commander;
    std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(kMaxTestFrame);
    // One counter is shared by every frame a test sends.
    std::uint16_t frameCounter = 0;
};

TEST_F(RecvStreamTest, FramesArriveWholeStampedAndSilenceGivesEmptySamples) {
    Start(Settings("239.192.19.110", 20521, 25, 1));
    constexpr std::uint32_t kFrames = 12;
    // Twelve frames, 30 ms apart, each arriving whole or in several datagrams.
    for (std::uint32_t k = 0; k < kFrames; ++k) {
        SendTestFrame(k);
        Sleep(30);
    }
    for (int i = 0; i < 3; ++i) {
        // Three rounds, each of which must get exactly one reply whose marks match its own
        // command.
        const auto command = CommandDatagram(0);
        std::uint8_t reply[80] = {};
        EXPECT_EQ(CommandReplies(command, 1000, reply), 1);
        ExpectReplyMarks(reply, command);
    }
    // 2300 ms of silence is long enough for at least two empty samples.
    Sleep(2300);
    // Silence must not end the stream.
    EXPECT_FALSE(graph->Completed(0));
    ASSERT_TRUE(SUCCEEDED(graph->Stop()));

    const auto records = (*renderer)->Records();
    ASSERT_GT(records.size(), kFrames);
    std::vector<int> seen(kFrames);
    std::size_t lastFrame = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        // Frames and empty samples share one timeline: record i runs from i to i+1 frame times of
        // 400000.
        EXPECT_EQ(records[i].start, static_cast<REFERENCE_TIME>(i) * 400000);
        EXPECT_EQ(records[i].stop, static_cast<REFERENCE_TIME>(i + 1) * 400000);
        EXPECT_TRUE(records[i].syncPoint);
        if (records[i].isFrame && records[i].frameNumber < kFrames) {
            ++seen[records[i].frameNumber];
            lastFrame = i;
        }
    }
    for (std::uint32_t k = 0; k < kFrames; ++k) EXPECT_EQ(seen[k], 1) << "frame " << k;
    std::vector<DWORD> empty;
    // Only samples after the last frame are timed, because before that point fills could also end
    // on data.
    for (std::size_t i = lastFrame + 1; i < records.size(); ++i)
        if (records[i].length == 0) empty.push_back(records[i].arrivedMs);
    ASSERT_GE(empty.size(), 2u);
    ExpectAboutOneSecondApart(empty);
}

TEST_F(RecvStreamTest, WithoutAcceptVideoEachVideoDatagramEndsAFillUncopied) {
    // With acceptVideo at 0 the records must hold no frames, only marked samples.
    Start(Settings("239.192.19.111", 20522, 25, 0));
    int datagrams = 0;
    for (std::uint32_t k = 0; k < 3; ++k) {
        datagrams += SendTestFrame(k);
        Sleep(30);
    }
    std::uint8_t reply[80] = {};
    // A command with 0x4000 in its video word is treated like video, so it must get no reply
    // within 500 ms.
    EXPECT_EQ(CommandReplies(CommandDatagram(0x4000), 500, reply), 0);
    const auto plainCommand = CommandDatagram(0);
    EXPECT_EQ(CommandReplies(plainCommand, 1000, reply), 1);
    ExpectReplyMarks(reply, plainCommand);
    Sleep(200);
    ASSERT_TRUE(SUCCEEDED(graph->Stop()));
    const auto records = (*renderer)->Records();
    int marked = 0;
    for (const auto& record : records) {
        EXPECT_FALSE(record.isFrame);
        EXPECT_TRUE(record.syncPoint);
        if (record.length == RecordingRenderer::kMarkLength) ++marked;
    }
    EXPECT_GE(marked, datagrams - 1);  // the first sample's length is the allocator's
}

TEST_F(RecvStreamTest, SetSettingsWhileRunningChangesNothing) {
    // Reading the record through the property set must return the running settings byte for byte,
    // even though the interface accepted `other` with S_OK.
    const RecvSettings running = Settings("239.192.19.113", 20524, 25, 1);
    Start(running);
    ComPtr<IvqxDataRecv> control;
    ASSERT_EQ(filter->QueryInterface(IID_IvqxDataRecv, control.OutVoid()), S_OK);
    RecvSettings other = Settings("239.192.19.114", 20525, 50, 0);
    other.width = 320;
    EXPECT_EQ(control->SetSettings(other), S_OK);
    RecvSettings now{};
    ASSERT_EQ(properties->Get(vqxDataRecvPropSet, 0, nullptr, 0, &now, sizeof now, nullptr), S_OK);
    EXPECT_EQ(std::memcmp(&now, &running, sizeof now), 0);
}

// Without a frame time the samples carry no times, so a renderer on the graph's clock shows each as it comes.
TEST_F(RecvStreamTest, AFrameRateOfZeroGivesUntimedSamplesThatShowOnAClockedGraph) {
    // Start asserts internally; ASSERT_NO_FATAL_FAILURE stops this test if the graph or sockets
    // failed. Passing `true` gives the graph a clock.
    ASSERT_NO_FATAL_FAILURE(Start(Settings("239.192.19.118", 20529, 0, 1), true));
    constexpr std::uint32_t kFrames = 6;
    for (std::uint32_t k = 0; k < kFrames; ++k) {
        SendTestFrame(k);
        Sleep(50);
    }
    // Leaves time for the last frame to reach the renderer before the graph stops.
    Sleep(300);
    ASSERT_TRUE(SUCCEEDED(graph->Stop()));
    const auto records = (*renderer)->Records();
    std::vector<int> seen(kFrames);
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].start, -1) << "no time";
        EXPECT_TRUE(records[i].syncPoint);
        if (records[i].isFrame && records[i].frameNumber < kFrames) ++seen[records[i].frameNumber];
    }
    for (std::uint32_t k = 0; k < kFrames; ++k) EXPECT_EQ(seen[k], 1) << "frame " << k;
}

// Frame numbers whose test frame fits one datagram.
std::vector<std::uint32_t> OneDatagramFrames(std::size_t count) {
    std::vector<std::uint32_t> numbers;
    // Scans upward from 0 until `count` frame numbers of at most 1200 bytes are found.
    for (std::uint32_t k = 0; numbers.size() < count; ++k)
        if (TestFrameSize(k) <= 1200) numbers.push_back(k);
    return numbers;
}

TEST_F(RecvStreamTest, ASetDuringFillsGivesEachFillOneWholeSetting) {
    // Both settings use the same group and port, so only the frame rate and acceptVideo change.
    // Each record's duration then shows which settings its fill used.
    const RecvSettings copying = Settings("239.192.19.112", 20523, 25, 1);
    const RecvSettings refusing = Settings("239.192.19.112", 20523, 50, 0);
    Start(copying);
    const auto numbers = OneDatagramFrames(64);
    std::atomic<bool> done{false};
    std::thread toggler([&] {
        // Apply makes COM calls from this second thread, so the thread joins the multithreaded
        // apartment. It uninitialises only if that succeeded.
        HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        for (int i = 0; !done; ++i) {
            // Alternates between the two settings about once a millisecond while frames are being
            // sent.
            Apply(i % 2 ? refusing : copying);
            Sleep(1);
        }
        if (SUCCEEDED(hr)) CoUninitialize();
    });
    const DWORD until = GetTickCount() + 1500;
    for (std::size_t i = 0; GetTickCount() < until; ++i) {
        // Sends for 1500 ms, cycling through the 64 one-datagram frames.
        SendTestFrame(numbers[i % numbers.size()]);
        Sleep(1);
    }
    done = true;
    toggler.join();
    ASSERT_TRUE(SUCCEEDED(graph->Stop()));

    const auto records = (*renderer)->Records();
    ASSERT_GT(records.size(), 20u);
    int copyingFills = 0, refusingFills = 0;
    for (std::size_t i = 1; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const SampleRecord& r = records[i];
        // The timeline has no gaps even while the settings change: each sample starts where the
        // previous one stopped.
        EXPECT_EQ(r.start, records[i - 1].stop);
        const REFERENCE_TIME duration = r.stop - r.start;
        // A duration of 400000 means rate 25 with copying, so the sample must be a frame or empty.
        // Anything else must be 200000 (rate 50, refusing) and hold a mark or nothing, never a
        // frame. A fill that mixed the two settings would break one of these checks.
        if (duration == 400000) {
            ++copyingFills;
            EXPECT_TRUE(r.isFrame || r.length == 0) << r.length;
        } else {
            ++refusingFills;
            EXPECT_EQ(duration, 200000);
            EXPECT_FALSE(r.isFrame);
            EXPECT_TRUE(r.length == RecordingRenderer::kMarkLength || r.length == 0) << r.length;
        }
    }
    EXPECT_GT(copyingFills, 0);
    EXPECT_GT(refusingFills, 0);
}

TEST_F(RecvStreamTest, ASocketThatCannotBeSetUpGivesAnEmptySampleEachSecond) {
    StartGraph(Settings("10.1.2.3", 20526, 25, 1));  // multicast to an address outside 239: nothing is bound
    // Frames go straight to the port by unicast, yet none may show, since the filter has no
    // working socket.
    auto toPort = NewSender("127.0.0.1", 20526);
    // 3300 ms gives room for two to four empty samples, one per second.
    const DWORD until = GetTickCount() + 3300;
    for (std::uint32_t k = 0; GetTickCount() < until; ++k) {
        SendTestFrame(k, toPort.get());
        Sleep(100);
    }
    ASSERT_TRUE(SUCCEEDED(graph->Stop()));
    const auto records = (*renderer)->Records();
    ASSERT_GE(records.size(), 2u);
    EXPECT_LE(records.size(), 4u);
    std::vector<DWORD> times;
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].length, 0);
        // Even with no socket, each empty sample moves the timeline on by one frame time.
        EXPECT_EQ(records[i].start, static_cast<REFERENCE_TIME>(i) * 400000);
        EXPECT_TRUE(records[i].syncPoint);
        times.push_back(records[i].arrivedMs);
    }
    ExpectAboutOneSecondApart(times);
}

TEST_F(RecvStreamTest, ASecondStartRestartsTheTimeAndOpensTheSocketOfItsSettings) {
    Start(Settings("239.192.19.115", 20527, 25, 1));
    ASSERT_GT(SendUntilShown(1, [&] { SendTestFrame(1); })[1], 0);
    ASSERT_TRUE(SUCCEEDED(graph->Stop()));
    (*renderer)->TakeRecords();

    RecvSettings second = Settings("239.192.19.116", 20528, 50, 1);
    // Rate 50 and a plain socket on a new port. The first record's stop of 200000 below shows that
    // these settings took effect.
    second.multicast = 0;  // a plain socket on the new port
    ASSERT_EQ(Apply(second), S_OK);
    ASSERT_TRUE(SUCCEEDED(graph->Run()));
    auto toNewPort = NewSender("127.0.0.1", 20528);
    const auto seen = SendUntilShown(2, [&] {
        // Frame 1 still goes to the old group and port; it must not show, which proves the old
        // socket was closed.
        SendTestFrame(1);  // the first start's group and port
        SendTestFrame(2, toNewPort.get());
    });
    ASSERT_TRUE(SUCCEEDED(graph->Stop()));
    EXPECT_GT(seen[2], 0) << "the socket of the second start listens on its port";
    EXPECT_EQ(seen[1], 0) << "the first start's socket is gone";
    const auto records = (*renderer)->Records();
    ASSERT_FALSE(records.empty());
    // Time restarts at 0 on the second run instead of continuing from the first.
    EXPECT_EQ(records[0].start, 0);
    EXPECT_EQ(records[0].stop, 200000);
}

}  // namespace
}  // namespace stream_test
