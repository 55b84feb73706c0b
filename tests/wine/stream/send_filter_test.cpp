// The send filter: its property set, interfaces and media types, and what it sends.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "socket_access.h"  // winsock2.h before windows.h

#include <mmsystem.h>

#include "core/datagram_format.h"
#include "filters/test_filters.h"
#include "graph_support.h"
#include "record_calls.h"
#include "vqxDataFilters.h"

namespace stream_test {
namespace {

using vqx::stream::LoadU16;
using vqx::stream::test::Reachable;

SendSettings MakeSendSettings(const char* local, const char* destination, unsigned short port) {
    SendSettings settings{};
    // The fields are zeroed and strncpy leaves the last byte alone, so each address stays
    // terminated, and an over-long address is cut short.
    std::strncpy(settings.localAddress, local, sizeof settings.localAddress - 1);
    std::strncpy(settings.destinationAddress, destination, sizeof settings.destinationAddress - 1);
    settings.port = port;
    return settings;
}

// Each test gets a fresh send filter together with its property set and IvqxDataSend interface.
class SendFilterTest : public vqx_test::ComTest {
protected:
    void SetUp() override {
        ComTest::SetUp();
        ASSERT_EQ(CreateFilter(CLSID_vqxDataSend, filter.Out()), S_OK);
        ASSERT_EQ(filter->QueryInterface(IID_IKsPropertySet, properties.OutVoid()), S_OK);
        ASSERT_EQ(filter->QueryInterface(IID_IvqxDataSend, control.OutVoid()), S_OK);
    }
    void TearDown() override {
        control.Reset();
        properties.Reset();
        filter.Reset();
        ComTest::TearDown();
    }
    void Target(const char* local, const char* destination, unsigned short port) {
        SendSettings target = MakeSendSettings(local, destination, port);
        ASSERT_EQ(properties->Set(vqxDataSendPropSet, 0, nullptr, 0, &target, sizeof target), S_OK);
    }
    SendSettings Current() {
        SendSettings settings{};
        DWORD returned = 0;
        // EXPECT, not ASSERT, so a failed read still returns a record for the caller to check. The
        // byte count returned must equal the whole record.
        EXPECT_EQ(properties->Get(vqxDataSendPropSet, 0, nullptr, 0, &settings, sizeof settings, &returned), S_OK);
        EXPECT_EQ(returned, sizeof(SendSettings));
        return settings;
    }

    ComPtr<IBaseFilter> filter;
    ComPtr<IKsPropertySet> properties;
    ComPtr<IvqxDataSend> control;
};

TEST_F(SendFilterTest, HandsOutItsInterfaces) {
    const IID* ids[] = {&IID_IKsPropertySet, &IID_ISpecifyPropertyPages, &IID_IvqxDataSend, &IID_IQualProp,
                        &IID_IBaseFilter, &IID_IAMFilterMiscFlags};
    for (const IID* id : ids) {
        ComPtr<IUnknown> object;
        EXPECT_EQ(filter->QueryInterface(*id, object.OutVoid()), S_OK);
    }
    // A null out pointer is refused with E_POINTER instead of writing through it.
    EXPECT_EQ(filter->QueryInterface(IID_IKsPropertySet, nullptr), E_POINTER);
}

TEST_F(SendFilterTest, StartsWithTheFirstGroupOnTheDefaultPort) {
    const SendSettings settings = Current();
    EXPECT_STREQ(settings.destinationAddress, "239.192.19.100");
    EXPECT_EQ(settings.port, 20487);
    EXPECT_STREQ(settings.localAddress, "0.0.0.0");
}

TEST_F(SendFilterTest, RefusedSetsAndGetsChangeAndWriteNothing) {
    // Each case pairs a property set and a data length with the result expected. On the right set,
    // 35 bytes gives E_PROP_ID_UNSUPPORTED, 33 or 0 bytes gives E_INVALIDARG, and 34 bytes with no
    // buffer gives E_POINTER. Any other set gives E_PROP_SET_UNSUPPORTED whatever the length.
    const RefusedCall cases[] = {
        {"other set", &vqxDataRecvPropSet, 34, true, E_PROP_SET_UNSUPPORTED},
        {"other set, long data", &GUID_NULL, 40, true, E_PROP_SET_UNSUPPORTED},
        {"35 bytes", &vqxDataSendPropSet, 35, true, E_PROP_ID_UNSUPPORTED},
        {"33 bytes", &vqxDataSendPropSet, 33, true, E_INVALIDARG},
        {"no bytes", &vqxDataSendPropSet, 0, true, E_INVALIDARG},
        {"no data", &vqxDataSendPropSet, 34, false, E_POINTER},
    };
    ExpectRefusedCallsChangeNothing(properties.Get(), cases, MakeSendSettings("127.0.0.1", "10.1.2.3", 999),
                                    [this] { return Current(); });
    // Both a null support pointer and an unknown set give E_PROP_ID_UNSUPPORTED.
    EXPECT_EQ(properties->QuerySupported(vqxDataSendPropSet, 0, nullptr), E_PROP_ID_UNSUPPORTED);
    DWORD support = 0;
    EXPECT_EQ(properties->QuerySupported(GUID_NULL, 3, &support), E_PROP_ID_UNSUPPORTED);
}

TEST_F(SendFilterTest, RefusesAnAddressTextWithoutItsEnd) {
    const SendSettings before = Current();
    SendSettings unterminated = MakeSendSettings("127.0.0.1", "10.0.0.1", 1000);
    // The destination field is filled with '1' and has no terminating zero. Both Set and
    // SetSettings must refuse it.
    std::memset(unterminated.destinationAddress, '1', sizeof unterminated.destinationAddress);
    EXPECT_EQ(properties->Set(vqxDataSendPropSet, 0, nullptr, 0, &unterminated, sizeof unterminated), E_INVALIDARG);
    EXPECT_EQ(control->SetSettings(unterminated), E_INVALIDARG);
    unterminated = MakeSendSettings("127.0.0.1", "10.0.0.1", 1000);
    std::memset(unterminated.localAddress, '1', sizeof unterminated.localAddress);
    EXPECT_EQ(properties->Set(vqxDataSendPropSet, 0, nullptr, 0, &unterminated, sizeof unterminated), E_INVALIDARG);
    // None of the three refused calls may change the stored record.
    EXPECT_TRUE(SameBytes(before, Current()));
}

TEST_F(SendFilterTest, SetTakesTheRecordWhateverTheIdAndInstance) {
    const SendSettings wanted = MakeSendSettings("127.0.0.1", "239.192.19.109", 21000);
    char instance[8] = {};
    // Property id 7 and the instance bytes are ignored; the record is stored all the same.
    ASSERT_EQ(properties->Set(vqxDataSendPropSet, 7, instance, sizeof instance,
                              const_cast<SendSettings*>(&wanted), sizeof wanted),
              S_OK);
    EXPECT_TRUE(SameBytes(wanted, Current()));
}

TEST_F(SendFilterTest, InterfaceMovesDestinationAndPortOnly) {
    ASSERT_EQ(control->GetSettings(nullptr), E_POINTER);
    const SendSettings first = MakeSendSettings("127.0.0.1", "239.192.19.101", 20500);
    ASSERT_EQ(properties->Set(vqxDataSendPropSet, 0, nullptr, 0, const_cast<SendSettings*>(&first), sizeof first),
              S_OK);
    SendSettings seen;
    // Fills `seen` with 0x5A bytes, so any byte GetSettings does not write stays 0x5A.
    std::memset(&seen, 0x5A, sizeof seen);
    ASSERT_EQ(control->GetSettings(&seen), S_OK);
    // GetSettings writes only the destination and port; the local address keeps its 0x5A bytes.
    for (unsigned char byte : seen.localAddress) EXPECT_EQ(byte, 0x5A);
    EXPECT_STREQ(seen.destinationAddress, "239.192.19.101");
    EXPECT_EQ(seen.port, 20500);

    ASSERT_EQ(control->SetSettings(MakeSendSettings("1.2.3.4", "198.18.0.9", 20600)), S_OK);
    const SendSettings after = Current();
    EXPECT_STREQ(after.localAddress, "127.0.0.1");
    EXPECT_STREQ(after.destinationAddress, "198.18.0.9");
    EXPECT_EQ(after.port, 20600);
}

TEST_F(SendFilterTest, NamesItsPropertyPage) { ExpectOnePropertyPage(filter.Get(), CLSID_vqxDataSendProp); }

TEST_F(SendFilterTest, AcceptsEveryTypeButConnectsOnlyAVideoInfoHeader) {
    ComPtr<IPin> input;
    ASSERT_EQ(FirstPin(filter.Get(), PINDIR_INPUT, input.Out()), S_OK);

    CMediaType audio(&MEDIATYPE_Audio);
    audio.SetFormatType(&FORMAT_WaveFormatEx);
    audio.AllocFormatBuffer(sizeof(WAVEFORMATEX));
    // QueryAccept takes even an audio type, but ReceiveConnection checks further.
    EXPECT_EQ(input->QueryAccept(&audio), S_OK);

    Held<CodedFrameSource> source(64, 48, 400000, 1);
    EXPECT_EQ(input->ReceiveConnection(source->OutputPin(), &audio), VFW_E_TYPE_NOT_ACCEPTED);
    CMediaType shortVideo;
    ASSERT_EQ(MakeCodedType(&shortVideo, 64, 48, 400000), S_OK);
    // Shrinks the format block to 40 bytes, shorter than a VIDEOINFOHEADER, so the connection is
    // refused.
    shortVideo.ReallocFormatBuffer(40);
    EXPECT_EQ(input->ReceiveConnection(source->OutputPin(), &shortVideo), VFW_E_TYPE_NOT_ACCEPTED);
    ComPtr<IPin> connected;
    EXPECT_EQ(input->ConnectedTo(connected.Out()), VFW_E_NOT_CONNECTED);
}

// A receive socket with room for bursts of whole frames on `port` (and in `group` for a CRecvSocket).
void Listen(CSimpleUDPSocket& receiver, const char* group, unsigned short port) {
    ASSERT_EQ(receiver.Create(), 0);
    // A 6 MiB receive buffer, so that bursts of fragments are not dropped before they are read.
    ASSERT_EQ(receiver.SetRecvBufferSize(6291456), 0);
    ASSERT_EQ(receiver.Bind(group, port), 0);
}

// The frames of a source graph, seen on a receive socket.
class SendGraphTest : public SendFilterTest {
protected:
    // Connects a source of `frames` coded frames to the send filter without running the graph; the
    // caller chooses when to pause or run it.
    void Build(LONG width, LONG height, REFERENCE_TIME frameTime, LONG frames) {
        source = std::make_unique<Held<CodedFrameSource>>(width, height, frameTime, frames);
        graph = std::make_unique<TestGraph>();
        ASSERT_TRUE(graph->Ready());
        ASSERT_EQ(graph->Add((*source).Base(), L"source"), S_OK);
        ASSERT_EQ(graph->Add(filter.Get(), L"vqxDataSend"), S_OK);
        ASSERT_EQ(graph->Connect((*source).Base(), filter.Get()), S_OK);
    }
    void TearDown() override {
        // The graph is stopped before the source and filter are released.
        if (graph) graph->Stop();
        graph.reset();
        source.reset();
        SendFilterTest::TearDown();
    }

    std::unique_ptr<TestGraph> graph;
    std::unique_ptr<Held<CodedFrameSource>> source;
};

TEST_F(SendGraphTest, ANewFilterSendsToTheFirstGroupWithAPositiveHeight) {
    Reachable<CRecvSocket> receiver;
    Listen(receiver, "239.192.19.100", 20487);
    // A negative (top-down) source height must arrive as the positive 720.
    Build(1280, -720, 400000, 3);
    ASSERT_TRUE(SUCCEEDED(graph->Run()));
    unsigned char datagram[1472];
    const int length = receiver.RecvDatagram(datagram, sizeof datagram, 3000);
    ASSERT_GT(length, 132);
    EXPECT_EQ(LoadU16(datagram + 80), 0x4006);  // first fragment of frame 0
    EXPECT_EQ(LoadU16(datagram + 84), 1280);
    EXPECT_EQ(LoadU16(datagram + 86), 720);
    EXPECT_EQ(datagram[89], 6);
    // Three frames go out, and then the graph must reach completion.
    EXPECT_TRUE(graph->Completed(5000));
}

// The frame number and the test frame of each frame's first datagram that arrives within waitMs.
std::vector<std::pair<unsigned, std::uint32_t>> FirstFragments(CSimpleUDPSocket& receiver, DWORD waitMs,
                                                                std::size_t atMost) {
    std::vector<std::pair<unsigned, std::uint32_t>> frames;
    unsigned char datagram[1472];
    const DWORD until = GetTickCount() + waitMs;
    // Stops once `atMost` frames are found or the deadline passes. The signed difference handles a
    // deadline that has already passed.
    while (frames.size() < atMost) {
        const DWORD now = GetTickCount();
        if (static_cast<LONG>(until - now) <= 0) break;
        const int length = receiver.RecvDatagram(datagram, sizeof datagram, until - now);
        // Keeps only datagrams of at least 136 bytes whose word at 112 is 1. It reads the frame
        // number from byte 82 and the test frame from bytes 132 to 135 in host order. Timeouts and
        // other datagrams are skipped.
        if (length >= 136 && LoadU16(datagram + 112) == 1) {
            std::uint32_t k = 0;
            std::memcpy(&k, datagram + 132, 4);
            frames.emplace_back(LoadU16(datagram + 82), k);
        }
    }
    return frames;
}

TEST_F(SendGraphTest, TheFirstSampleGoesOutWhenPausedAndAgainWhenPresented) {
    Reachable<CRecvSocket> receiver;
    Listen(receiver, "239.192.19.117", 20512);
    Target("127.0.0.1", "239.192.19.117", 20512);
    Build(640, 480, 400000, 3);
    ASSERT_TRUE(SUCCEEDED(graph->Pause()));
    const auto paused = FirstFragments(receiver, 1500, 2);
    // Pausing sends the first sample once, as frame number 0, and nothing more within 1.5 s.
    ASSERT_EQ(paused.size(), 1u) << "one frame while paused";
    EXPECT_EQ(paused[0], std::make_pair(0u, 0u));

    ASSERT_TRUE(SUCCEEDED(graph->Run()));
    const auto running = FirstFragments(receiver, 3000, 3);
    ASSERT_EQ(running.size(), 3u);
    // On running, frame number 1 carries test frame 0 again, and every later frame number is one
    // above its test frame.
    EXPECT_EQ(running[0], std::make_pair(1u, 0u)) << "the same sample again, with the next frame number";
    EXPECT_EQ(running[1], std::make_pair(2u, 1u));
    EXPECT_EQ(running[2], std::make_pair(3u, 2u));
}

TEST_F(SendGraphTest, SetSettingsWhileRunningChangesNothingUntilStopped) {
    Build(640, 480, 400000, 1000);
    ASSERT_TRUE(SUCCEEDED(graph->Run()));
    const SendSettings before = Current();
    // While the graph runs, SetSettings returns S_OK but leaves the record as it was.
    EXPECT_EQ(control->SetSettings(MakeSendSettings("0.0.0.0", "127.0.0.1", 20999)), S_OK);
    EXPECT_TRUE(SameBytes(before, Current()));
    ASSERT_TRUE(SUCCEEDED(graph->Stop()));
    // Once the graph is stopped, the same call takes effect.
    EXPECT_EQ(control->SetSettings(MakeSendSettings("0.0.0.0", "127.0.0.1", 20999)), S_OK);
    EXPECT_STREQ(Current().destinationAddress, "127.0.0.1");
    EXPECT_EQ(Current().port, 20999);
}

TEST_F(SendGraphTest, UnicastReachesTheReceiverAndTheRateIsTheSources) {
    Reachable<CSimpleUDPSocket> receiver;
    Listen(receiver, "0.0.0.0", 20511);
    Target("0.0.0.0", "127.0.0.1", 20511);
    Build(800, 608, 400000, 1000);  // 25 frames per second
    ComPtr<IQualProp> quality;
    ASSERT_EQ(filter->QueryInterface(IID_IQualProp, quality.OutVoid()), S_OK);
    ASSERT_TRUE(SUCCEEDED(graph->Run()));
    unsigned char datagram[1472];
    ASSERT_GT(receiver.RecvDatagram(datagram, sizeof datagram, 3000), 132);
    EXPECT_EQ(datagram[89], 1);
    // The source is 800x608, but the receiver must see a height of 600 in the word at 86.
    EXPECT_EQ(LoadU16(datagram + 86), 600);
    // Gives the filter two seconds of frames before the average is read.
    Sleep(2000);
    int rate = 0;
    ASSERT_EQ(quality->get_AvgFrameRate(&rate), S_OK);
    // get_AvgFrameRate reports in hundredths of a frame per second, so 2500 means the source's 25
    // fps, within 10 percent.
    EXPECT_NEAR(rate, 2500, 250);
}

}  // namespace
}  // namespace stream_test
