// The reassembly loop against scripted datagrams and a fake clock.
#include "core/frame_reassembly.h"

#include "core/datagram_writer.h"
#include "datagram_capture.h"
#include "scripted_ports.h"

#include <gtest/gtest.h>

#include <memory>

namespace vqx::stream {
namespace {

using test::Datagram;
using test::PatternFrame;
using test::ScriptedPorts;

// This is the fill value of the sample buffer, so any byte still equal to it after a fill was
// never written.
constexpr std::uint8_t kUntouched = 0xEE;
// These bytes are kept past the sample's end to catch a write beyond frameSize.
constexpr std::size_t kGuard = 64;

// The datagrams the writer makes of `frame`.
std::vector<Datagram> DatagramsOf(const std::vector<std::uint8_t>& frame) {
    test::DatagramCapture capture;
    std::uint16_t counter = 1;
    // The frame is sent as 1280 x 720. The tests below read the result as 1200-byte fragments, so
    // a 3000-byte frame gives three datagrams of 1200, 1200 and 600 bytes.
    SendFrame(frame.data(), static_cast<std::uint32_t>(frame.size()), 1280, 720, 333333, counter, capture);
    return capture.datagrams;
}

// The defaults make a kind-1 fragment that gets no reply and is not the last. In these tests a
// command without 0x4000 is answered, and bit 0 of videoFlags marks the last fragment. A
// videoFlags value with 0x4000 set is what a fill that does not accept video refuses.
struct Fields {
    std::uint16_t payloadKind = 1;
    std::uint16_t command = 0x4008;
    std::uint16_t videoFlags = 0x4000;
    std::uint16_t payloadSkip = 0;
    std::uint16_t payloadLength = 0;
    std::uint32_t fragmentOffset = 0;
};

// A datagram with the given fields and `payloadLength` payload bytes after `payloadSkip` filler bytes.
Datagram MakeDatagram(const Fields& f, std::uint8_t payloadByte = 0x11) {
    // The datagram is a 132-byte header, then payloadSkip filler, then the payload, with the
    // header fields at the offsets written below.
    Datagram d(132 + f.payloadSkip + f.payloadLength, 0);
    test::Put16(d, 60, f.payloadKind);
    test::Put16(d, 66, f.command);
    test::Put16(d, 80, f.videoFlags);
    test::Put16(d, 94, f.payloadSkip);
    test::Put16(d, 96, f.payloadLength);
    test::Put32(d, 98, f.fragmentOffset);
    // The filler differs from the payload byte, so a payload read from the wrong place shows.
    std::fill(d.begin() + 132, d.begin() + 132 + f.payloadSkip, 0xCC);
    std::fill(d.begin() + 132 + f.payloadSkip, d.end(), payloadByte);
    return d;
}

// The reply to `command`: its first 80 bytes (zero past its end) with the reply marks.
Datagram ReplyTo(const Datagram& command) {
    // A command shorter than 80 bytes is padded with zeros to 80.
    Datagram reply(command.begin(), command.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(command.size(), 80)));
    reply.resize(80, 0);
    // These marks, and the 0x8000 added to the command at 66, are what the fill must put into each
    // reply.
    reply[3] |= 0x80;
    test::Put16(reply, 12, 44);
    reply[37] |= 0x80;
    test::Put16(reply, 44, 32);
    test::Put16(reply, 62, 16);
    test::Put16(reply, 66, test::U16(reply, 66) | 0x8000);
    return reply;
}

// The sample buffer, with guard bytes after its end that no fill may touch.
class Reassembly : public ::testing::Test {
protected:
    // Resizes the sample and refills both it and the guard with kUntouched.
    void UseFrameSize(std::uint32_t size) {
        frameSize = size;
        storage.assign(size + kGuard, kUntouched);
    }
    FillEnd Fill(bool acceptVideo = true) {
        // Each call runs one fill over whatever datagrams are still left in the script.
        return FillFrame(ports, *datagram, storage.data(), frameSize, acceptVideo);
    }
    bool GuardIntact() const {
        return std::all_of(storage.begin() + frameSize, storage.end(), [](std::uint8_t b) { return b == kUntouched; });
    }
    bool Holds(std::size_t at, const std::uint8_t* bytes, std::size_t count) const {
        return std::equal(bytes, bytes + count, storage.begin() + static_cast<std::ptrdiff_t>(at));
    }
    bool Untouched(std::size_t at, std::size_t count) const {
        return std::all_of(storage.begin() + static_cast<std::ptrdiff_t>(at),
                           storage.begin() + static_cast<std::ptrdiff_t>(at + count),
                           [](std::uint8_t b) { return b == kUntouched; });
    }

    void SetUp() override { UseFrameSize(256 * 1024); }
    // This runs after every test, so each test also checks that no fill wrote past frameSize.
    void TearDown() override { EXPECT_TRUE(GuardIntact()); }

    ScriptedPorts ports;
    // The receive buffer lives on the heap and is handed to FillFrame as one array of
    // kDatagramBufferSize bytes.
    std::unique_ptr<std::uint8_t[][kDatagramBufferSize]> datagramStorage{new std::uint8_t[1][kDatagramBufferSize]};
    std::uint8_t (*datagram)[kDatagramBufferSize] = &datagramStorage[0];
    std::vector<std::uint8_t> storage;
    std::uint32_t frameSize = 0;
};

TEST_F(Reassembly, OneDatagramFrame) {
    const auto frame = PatternFrame(1000);
    ports.Add(DatagramsOf(frame).at(0));
    EXPECT_EQ(Fill(), FillEnd::LastFragment);
    // dataLength reports the bytes copied. A single datagram with the last-fragment mark ends the
    // fill, and a fragment whose command has 0x4000 gets no reply.
    EXPECT_EQ(ports.dataLength, 1000u);
    EXPECT_TRUE(Holds(0, frame.data(), 1000));
    EXPECT_TRUE(Untouched(1000, 100));
    EXPECT_TRUE(ports.replies.empty());
}

// Fragments in any order land at their offsets; the fill ends at the last fragment, whatever is still missing.
struct OrderCase {
    std::vector<int> order;  // fragment indexes as they arrive
    std::uint32_t dataLength;
    int left;  // datagrams the fill did not take
};

class ReassemblyOrder : public Reassembly, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ReassemblyOrder, CopiesEachFragmentToItsOffset) {
    const auto frame = PatternFrame(3000);
    const auto datagrams = DatagramsOf(frame);
    for (int index : GetParam().order) {
        ports.Add(datagrams.at(static_cast<std::size_t>(index)));
    }
    EXPECT_EQ(Fill(), FillEnd::LastFragment);
    EXPECT_EQ(ports.dataLength, GetParam().dataLength);
    // Datagrams after the last fragment stay in the script for the next fill.
    EXPECT_EQ(static_cast<int>(ports.script.size()), GetParam().left);
    const std::size_t taken = GetParam().order.size() - static_cast<std::size_t>(GetParam().left);
    for (std::size_t i = 0; i < taken; ++i) {
        // Fragment i belongs at offset i * 1200, and the final one is 600 bytes long.
        const std::size_t at = static_cast<std::size_t>(GetParam().order[i]) * 1200;
        const std::size_t length = std::min<std::size_t>(1200, 3000 - at);
        EXPECT_TRUE(Holds(at, frame.data() + at, length)) << "fragment " << GetParam().order[i];
    }
}

// With {2, 0, 1} the last fragment comes first, so the fill ends with 600 bytes and two datagrams
// left. With {0, 2, 1} it takes 1200 + 600 = 1800 bytes and leaves one.
INSTANTIATE_TEST_SUITE_P(Fragments, ReassemblyOrder,
                         ::testing::Values(OrderCase{{0, 1, 2}, 3000, 0}, OrderCase{{2, 0, 1}, 600, 2},
                                           OrderCase{{1, 0, 2}, 3000, 0}, OrderCase{{0, 2, 1}, 1800, 1}));

TEST_F(Reassembly, LostFragmentLeavesItsBytesAsTheyWere) {
    const auto frame = PatternFrame(3000);
    const auto datagrams = DatagramsOf(frame);
    ports.Add(datagrams[0]);
    ports.Add(datagrams[2]);
    EXPECT_EQ(Fill(), FillEnd::LastFragment);
    EXPECT_EQ(ports.dataLength, 1800u);
    EXPECT_TRUE(Holds(0, frame.data(), 1200));
    // The missing middle fragment's range keeps its old bytes and is not counted, so the total is
    // 1200 + 600 = 1800.
    EXPECT_TRUE(Untouched(1200, 1200));
    EXPECT_TRUE(Holds(2400, frame.data() + 2400, 600));
}

TEST_F(Reassembly, LostLastFragmentRunsIntoTheNextFrame) {
    const auto first = PatternFrame(3000, 1);
    const auto second = PatternFrame(1500, 2);
    const auto a = DatagramsOf(first);
    const auto b = DatagramsOf(second);
    ports.Add(a[0]);
    ports.Add(a[1]);
    ports.Add(b[0]);
    ports.Add(b[1]);
    EXPECT_EQ(Fill(), FillEnd::LastFragment);
    // Without the first frame's last fragment, the fill goes on into the second frame. That
    // frame's 1200 + 300 bytes overwrite from offset 0 and its last fragment ends the fill, so
    // 2400 + 1500 bytes are counted.
    EXPECT_EQ(ports.dataLength, 2400u + 1500u);
    EXPECT_TRUE(Holds(0, second.data(), 1500));
    // Bytes 1500 to 2399 still hold the first frame's second fragment.
    EXPECT_TRUE(Holds(1500, first.data() + 1500, 900));
}

// The one-second rule, also across the clock's wrap.
struct TimeCase {
    std::uint32_t startMs;
    std::uint32_t lastFragmentAfterMs;  // 0: no datagram at all
    FillEnd end;
    std::uint32_t dataLength;
};

class ReassemblyTime : public Reassembly, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(ReassemblyTime, EmptySampleAfterOneSecond) {
    const TimeCase& c = GetParam();
    ports.clock = c.startMs;
    if (c.lastFragmentAfterMs != 0) {
        // The datagram arrives lastFragmentAfterMs after the fill starts.
        ports.Add(DatagramsOf(PatternFrame(500)).at(0), c.lastFragmentAfterMs);
    }
    EXPECT_EQ(Fill(), c.end);
    // A fill that times out still reports a length of 0, while a refused one reports none.
    EXPECT_EQ(ports.dataLength, c.dataLength);
}

// Arriving 1000 ms after the start is still in time, and 1001 ms is not. Starting from 0xFFFFFFF0,
// the clock wraps past zero during the wait and the same limits hold.
INSTANTIATE_TEST_SUITE_P(
    Clock, ReassemblyTime,
    ::testing::Values(TimeCase{1000, 0, FillEnd::TimedOut, 0}, TimeCase{0xFFFFFF00u, 0, FillEnd::TimedOut, 0},
                      TimeCase{1000, 1000, FillEnd::LastFragment, 500}, TimeCase{1000, 1001, FillEnd::TimedOut, 0},
                      TimeCase{0xFFFFFFF0u, 1000, FillEnd::LastFragment, 500},
                      TimeCase{0xFFFFFFF0u, 1001, FillEnd::TimedOut, 0}));

TEST_F(Reassembly, NoDatagramWaitsElevenSlices) {
    // With nothing to receive, the fill asks for a datagram 11 times before it gives up.
    EXPECT_EQ(Fill(), FillEnd::TimedOut);
    EXPECT_EQ(ports.receives, 11);
}

TEST_F(Reassembly, CommandDatagramIsAnsweredAndTheFillGoesOn) {
    Datagram command = MakeDatagram({2, 0x0123, 0, 0, 0, 0});
    // Every byte of the first 80 gets its own value, except the kind and command fields, so the
    // reply check covers each carried byte.
    for (std::size_t i = 0; i < 80; ++i) {
        if (i != 60 && i != 61 && i != 66 && i != 67) {
            command[i] = static_cast<std::uint8_t>(i + 7);
        }
    }
    ports.Add(command);
    // The fill goes on after the reply and ends at this 10-byte last fragment.
    ports.Add(DatagramsOf(PatternFrame(10)).at(0));
    EXPECT_EQ(Fill(), FillEnd::LastFragment);
    EXPECT_EQ(ports.dataLength, 10u);
    ASSERT_EQ(ports.replies.size(), 1u);
    EXPECT_EQ(ports.replies[0], ReplyTo(command));
}

TEST_F(Reassembly, DatagramCanBeCopiedAndAnswered) {
    // Kind 1 with command 0x0008, which lacks 0x4000, so this fragment is copied as the last one
    // and also answered.
    ports.Add(MakeDatagram({1, 0x0008, 0x4001, 0, 100, 0}));
    EXPECT_EQ(Fill(), FillEnd::LastFragment);
    EXPECT_EQ(ports.dataLength, 100u);
    ASSERT_EQ(ports.replies.size(), 1u);
    EXPECT_EQ(test::U16(ports.replies[0], 66), 0x8008);
}

TEST_F(Reassembly, VideoRefusedEndsTheFillUncopiedAndUnanswered) {
    ports.Add(MakeDatagram({1, 0x0008, 0x4001, 0, 100, 0}));
    ports.Add(MakeDatagram({1, 0x0008, 0x4001, 0, 100, 0}));
    // With video refused, the first video datagram ends the fill at once. It is not copied, not
    // answered and given no length.
    EXPECT_EQ(Fill(false), FillEnd::VideoRefused);
    EXPECT_FALSE(ports.dataLength.has_value());
    EXPECT_TRUE(ports.replies.empty());
    EXPECT_TRUE(Untouched(0, 100));
    EXPECT_EQ(ports.script.size(), 1u) << "each video datagram ends one fill";
}

TEST_F(Reassembly, NonVideoDatagramsAreReassembledWhileVideoIsRefused) {
    // videoFlags 0x0001 lacks 0x4000, so this fragment is copied even though video is refused.
    ports.Add(MakeDatagram({1, 0x4000, 0x0001, 0, 100, 0}));
    EXPECT_EQ(Fill(false), FillEnd::LastFragment);
    EXPECT_EQ(ports.dataLength, 100u);
}

TEST_F(Reassembly, OtherPayloadKindIsIgnored) {
    // The kind-2 datagram is neither copied nor answered, though it carries the last-fragment
    // mark. The kind-1 fragment at offset 500 ends the fill.
    ports.Add(MakeDatagram({2, 0x4000, 0x4001, 0, 100, 0}));
    ports.Add(MakeDatagram({1, 0x4000, 0x4001, 0, 10, 500}));
    EXPECT_EQ(Fill(), FillEnd::LastFragment);
    EXPECT_EQ(ports.dataLength, 10u);
    EXPECT_TRUE(Untouched(0, 100));
}

TEST_F(Reassembly, PayloadSkipMovesWhereThePayloadIsRead) {
    // The payload is read from 132 + 20 and written at offset 7, so bytes 7 to 36 hold it. Nothing
    // before 7 or from 37 on is written.
    ports.Add(MakeDatagram({1, 0x4008, 0x4001, 20, 30, 7}, 0x42));
    EXPECT_EQ(Fill(), FillEnd::LastFragment);
    EXPECT_EQ(ports.dataLength, 30u);
    const std::vector<std::uint8_t> expected(30, 0x42);
    EXPECT_TRUE(Holds(7, expected.data(), 30));
    EXPECT_TRUE(Untouched(0, 7));
    EXPECT_TRUE(Untouched(37, 20));
}

// Only the first 1472 bytes of a longer datagram are held, so a payload beyond them is not copied.
struct LongCase {
    std::uint16_t payloadLength;
    bool copied;
};

class ReassemblyLongDatagram : public Reassembly, public ::testing::WithParamInterface<LongCase> {};

TEST_P(ReassemblyLongDatagram, UsesOnlyTheBytesHeld) {
    Datagram d = MakeDatagram({1, 0x4008, 0x4001, 0, GetParam().payloadLength, 0});
    // The datagram is padded to 2000 bytes and reported as 2000 long. With 1472 bytes held, 132 +
    // 1340 fits exactly and 1341 does not.
    d.resize(2000, 0x11);
    ports.Add(d, 0, 2000);
    // A refused last fragment never ends the fill, so the fill times out.
    EXPECT_EQ(Fill(), GetParam().copied ? FillEnd::LastFragment : FillEnd::TimedOut);
    EXPECT_EQ(ports.dataLength, GetParam().copied ? GetParam().payloadLength : 0u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ReassemblyLongDatagram,
                         ::testing::Values(LongCase{1340, true}, LongCase{1341, false}));

// Copy limits: header and payload inside the bytes held, payload and sum inside the sample.
struct LimitCase {
    const char* name;
    std::uint32_t frameSize;
    std::vector<Fields> datagrams;
    std::vector<int> truncatedTo;  // bytes the receive brings of each datagram; -1: all
    FillEnd end;
    std::uint32_t dataLength;
};

class ReassemblyLimits : public Reassembly, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ReassemblyLimits, RefusedDatagramIsNeitherCopiedNorCounted) {
    const LimitCase& c = GetParam();
    UseFrameSize(c.frameSize);
    for (std::size_t i = 0; i < c.datagrams.size(); ++i) {
        Datagram d = MakeDatagram(c.datagrams[i]);
        if (c.truncatedTo[i] >= 0) {
            d.resize(static_cast<std::size_t>(c.truncatedTo[i]));
        }
        ports.Add(d);
    }
    EXPECT_EQ(Fill(), c.end);
    EXPECT_EQ(ports.dataLength, c.dataLength);
}

// PayloadPastSampleEnd fails because 901 + 100 = 1001 > 1000. In OffsetWrapsIn32Bits the sum wraps
// to 36, yet the fragment is still refused. In SumPastSampleEnd, 600 + 600 > 1000 refuses the
// second fragment, which is the last one. PayloadPastBytesReceived needs 232 bytes but brings 231.
// In SkipPastBytesReceived the payload would start at 1532, past the 1472 bytes held.
// HeaderOnlyPart brings 131 bytes of the 132-byte header.
INSTANTIATE_TEST_SUITE_P(
    Limits, ReassemblyLimits,
    ::testing::Values(
        LimitCase{"PayloadEndsAtSampleEnd", 1000, {{1, 0x4008, 0x4001, 0, 100, 900}}, {-1}, FillEnd::LastFragment, 100},
        LimitCase{"PayloadPastSampleEnd", 1000, {{1, 0x4008, 0x4001, 0, 100, 901}}, {-1}, FillEnd::TimedOut, 0},
        LimitCase{"OffsetWrapsIn32Bits", 1000, {{1, 0x4008, 0x4001, 0, 100, 0xFFFFFFC0u}}, {-1}, FillEnd::TimedOut, 0},
        LimitCase{"SumPastSampleEnd", 1000,
                  {{1, 0x4008, 0x4000, 0, 600, 0}, {1, 0x4008, 0x4001, 0, 600, 0}}, {-1, -1}, FillEnd::TimedOut, 0},
        LimitCase{"SumReachesSampleEnd", 1200,
                  {{1, 0x4008, 0x4000, 0, 600, 0}, {1, 0x4008, 0x4001, 0, 600, 0}}, {-1, -1}, FillEnd::LastFragment,
                  1200},
        LimitCase{"PayloadPastBytesReceived", 1000, {{1, 0x4008, 0x4001, 0, 100, 0}}, {231}, FillEnd::TimedOut, 0},
        LimitCase{"SkipPastBytesReceived", 1000, {{1, 0x4008, 0x4001, 1400, 0, 0}}, {-1}, FillEnd::TimedOut, 0},
        LimitCase{"EmptyLastFragmentCloses", 1000,
                  {{1, 0x4008, 0x4000, 0, 50, 0}, {1, 0x4008, 0x4001, 0, 0, 0}}, {-1, -1}, FillEnd::LastFragment, 50},
        LimitCase{"ZeroSizedSample", 0, {{1, 0x4008, 0x4001, 0, 0, 0}}, {-1}, FillEnd::LastFragment, 0},
        LimitCase{"HeaderOnlyPart", 1000, {{1, 0x4008, 0x4001, 0, 0, 0}}, {131}, FillEnd::TimedOut, 0}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// A datagram too short for a field does not act on it, whatever an earlier datagram left in the buffer.
TEST_F(Reassembly, ShortDatagramActsOnNoFieldItDidNotBring) {
    ports.Add(MakeDatagram({1, 0x0008, 0x4000, 0, 100, 0}));  // copied and answered, not the last fragment
    // Bytes 66 and 67 hold the command, so only lengths from 68 up bring it. videoFlags sits at 80
    // and 81, and a payload needs 132 bytes, so none of these datagrams is copied or ends the
    // fill.
    for (std::size_t length : {1u, 60u, 67u, 68u, 79u, 81u, 131u}) {
        Datagram shortOne = MakeDatagram({1, 0x0008, 0x4001, 0, 100, 0});
        shortOne.resize(length);
        ports.Add(shortOne);
    }
    EXPECT_EQ(Fill(), FillEnd::TimedOut);
    EXPECT_EQ(ports.replies.size(), 5u) << "the first datagram, and the ones of 68 bytes and more that brought a command";
}

// A command datagram of 68 to 79 bytes gets the whole 80-byte reply; what it did not bring is zero, not what an
// earlier datagram left in the receive buffer.
TEST_F(Reassembly, ShortCommandDatagramIsAnsweredWithZerosBeyondItsEnd) {
    for (std::size_t length : {68u, 73u, 79u}) {
        SCOPED_TRACE(length);
        ports.replies.clear();
        Datagram earlier(100, 0x5A);
        // Kind 2 with 0x4000 is neither answered nor copied. It only leaves 0x5A bytes in the
        // receive buffer.
        test::Put16(earlier, 60, 2);
        test::Put16(earlier, 66, 0x4000);
        ports.Add(earlier);
        Datagram command(length);
        for (std::size_t i = 0; i < length; ++i) command[i] = static_cast<std::uint8_t>(i + 1);
        test::Put16(command, 60, 2);
        test::Put16(command, 66, 0x0123);
        ports.Add(command);
        // Neither datagram is a fragment that can end the fill, so the fill times out.
        EXPECT_EQ(Fill(), FillEnd::TimedOut);
        ASSERT_EQ(ports.replies.size(), 1u);
        EXPECT_EQ(ports.replies[0], ReplyTo(command));
    }
}

TEST_F(Reassembly, ShortDatagramAfterARefusedVideoDatagramDoesNotEndTheFill) {
    // This video datagram ends the first fill as refused.
    ports.Add(MakeDatagram({1, 0x4008, 0x4001, 0, 100, 0}));
    EXPECT_EQ(Fill(false), FillEnd::VideoRefused);
    // 80 bytes stop short of videoFlags at offset 80. So this all-zero datagram is not taken for
    // refused video, and the second fill times out.
    ports.Add(Datagram(80, 0));
    EXPECT_EQ(Fill(false), FillEnd::TimedOut);
}

TEST_F(Reassembly, CommandDatagramOfExactly80BytesIsAnswered) {
    // This is payload kind 0 with command 0x0001. At 80 bytes it brings everything the reply
    // copies, so it is answered.
    Datagram d = MakeDatagram({0, 0x0001, 0, 0, 0, 0});
    d.resize(80);
    ports.Add(d);
    EXPECT_EQ(Fill(), FillEnd::TimedOut);
    EXPECT_EQ(ports.replies.size(), 1u);
}

}  // namespace
}  // namespace vqx::stream
