// SendFrame: the datagrams of a frame, their header fields, the counters and the per-frame values.
#include "core/datagram_writer.h"
#include "core/datagram_format.h"

#include "datagram_capture.h"

#include <gtest/gtest.h>

#include <thread>
#include <set>

namespace vqx::stream {
namespace {

using test::Datagram;
using test::DatagramCapture;
using test::PatternFrame;
using test::U16;
using test::U32;

// A frame duration in the units FrameStep divides into 10000000. Here the step is 10000000 /
// 666666, truncated, which is 15.
constexpr std::int64_t k15Fps = 666666;

// The header every datagram carries apart from its per-fragment and per-frame fields, written out by hand.
Datagram ConstantHeader() {
    // The 132-byte header starts all zero, and only the fixed fields set below differ from zero.
    Datagram h(132, 0);
    const std::uint8_t magic[] = {0x4B, 0x54, 0x02, 0x51};
    std::memcpy(h.data(), magic, 4);
    test::Put16(h, 6, 123);
    test::Put16(h, 12, 1296);
    std::memset(h.data() + 24, 0xFF, 6);
    h[36] = 1;
    h[37] = 3;
    test::Put16(h, 38, 10);
    std::memcpy(h.data() + 48, "Q3M", 4);
    test::Put16(h, 52, 1);
    test::Put16(h, 58, 1);
    test::Put16(h, 60, 1);
    test::Put16(h, 62, 1268);
    test::Put16(h, 64, 1);
    test::Put16(h, 66, 0x4008);
    h[88] = 1;
    h[90] = 0xFF;
    h[92] = 1;
    h[93] = 0xFF;
    return h;
}

// Offsets of the fields that change per datagram or per frame.
bool IsVariableByte(std::size_t at) {
    // The fields are {offset, size} pairs. These bytes are left out of the comparison with
    // ConstantHeader and are checked one by one in the test.
    const std::pair<std::size_t, std::size_t> fields[] = {
        {4, 2}, {44, 2}, {70, 2}, {80, 2}, {82, 2}, {84, 2}, {86, 2}, {89, 1},
        {96, 2}, {98, 4}, {102, 4}, {106, 4}, {110, 2}, {112, 2}, {114, 2}};
    for (const auto& [start, size] : fields) {
        if (at >= start && at < start + size) {
            return true;
        }
    }
    return false;
}

// The expected flags are 0x4000, plus 4 on the first fragment, plus 1 on the last, plus 2 when the
// frame counter is 0. So a one-fragment frame carries 0x4005, or 0x4007 when its counter is 0.
struct FrameCase {
    std::uint32_t length;
    std::vector<std::uint16_t> payloadLengths;
    std::vector<std::uint16_t> flags;            // on a later frame
    std::vector<std::uint16_t> flagsFirstFrame;  // when frameCounter is 0
};

// Each run pairs a FrameCase with whether the frame counter starts at 0, which selects the flag
// list to check.
class SendFrameFragments : public ::testing::TestWithParam<std::tuple<FrameCase, bool>> {};

TEST_P(SendFrameFragments, WritesEveryFieldOfEveryDatagram) {
    const auto& [c, firstFrame] = GetParam();
    const auto frame = PatternFrame(c.length);
    // SendFrame writes the counter's current value into bytes 82..83 and then increments the
    // counter through the reference.
    std::uint16_t frameCounter = firstFrame ? 0 : 7;
    DatagramCapture capture;
    ASSERT_EQ(SendFrame(frame.data(), c.length, 1280, 720, k15Fps, frameCounter, capture), kFrameSent);
    EXPECT_EQ(frameCounter, firstFrame ? 1 : 8);

    const auto& sent = capture.datagrams;
    // There is one datagram per 1200-byte slice of the frame, rounded up. For example, 3000 bytes
    // give slices of 1200, 1200 and 600.
    ASSERT_EQ(sent.size(), c.payloadLengths.size());
    const Datagram constant = ConstantHeader();
    const auto& flags = firstFrame ? c.flagsFirstFrame : c.flags;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        const Datagram& d = sent[i];
        const std::uint16_t payload = c.payloadLengths[i];
        ASSERT_EQ(d.size(), 132u + payload);
        for (std::size_t at = 0; at < 132; ++at) {
            if (!IsVariableByte(at)) {
                ASSERT_EQ(d[at], constant[at]) << "byte " << at;
            }
        }
        // The sequence comes from state shared by every SendFrame call, so only its step of one
        // per datagram is checked. The 16-bit cast keeps the comparison right across a wrap.
        EXPECT_EQ(U16(d, 4), static_cast<std::uint16_t>(U16(sent[0], 4) + i));
        EXPECT_EQ(U16(d, 70), U16(d, 4));
        // For example, a 600-byte payload gives 684.
        EXPECT_EQ(U16(d, 44), payload + 84);
        EXPECT_EQ(U16(d, 80), flags[i]);
        EXPECT_EQ(U16(d, 82), firstFrame ? 0 : 7);
        EXPECT_EQ(U16(d, 84), 1280);
        EXPECT_EQ(U16(d, 86), 720);
        // Code 6 is the code SendFrameResolution expects for 1280 × 720.
        EXPECT_EQ(d[89], 6);
        EXPECT_EQ(U16(d, 96), payload);
        // Bytes 98..101 hold the slice's offset within the frame, bytes 102..105 the whole frame
        // length, and bytes 106..109 a time stamp shared by all datagrams of the frame.
        EXPECT_EQ(U32(d, 98), i * 1200);
        EXPECT_EQ(U32(d, 102), c.length);
        EXPECT_EQ(U32(d, 106), U32(sent[0], 106));
        // Bytes 110 and 114 both carry the fragment count, and byte 112 carries the 1-based
        // fragment index.
        EXPECT_EQ(U16(d, 110), sent.size());
        EXPECT_EQ(U16(d, 112), i + 1);
        EXPECT_EQ(U16(d, 114), sent.size());
        EXPECT_TRUE(std::equal(d.begin() + 132, d.end(), frame.begin() + static_cast<std::ptrdiff_t>(i * 1200)));
    }
}

// Five lengths × two starting counters give ten runs. The lengths 1200 and 1201 sit on either side
// of the one-fragment limit.
INSTANTIATE_TEST_SUITE_P(
    Lengths, SendFrameFragments,
    ::testing::Combine(::testing::Values(FrameCase{1, {1}, {0x4005}, {0x4007}},
                                         FrameCase{1200, {1200}, {0x4005}, {0x4007}},
                                         FrameCase{1201, {1200, 1}, {0x4004, 0x4001}, {0x4006, 0x4003}},
                                         FrameCase{2400, {1200, 1200}, {0x4004, 0x4001}, {0x4006, 0x4003}},
                                         FrameCase{3000, {1200, 1200, 600}, {0x4004, 0x4000, 0x4001},
                                                   {0x4006, 0x4002, 0x4003}}),
                       ::testing::Bool()));

// Sends a throwaway one-byte frame and reads its sequence number, which uses up one number of the
// shared sequence.
std::uint16_t SequenceOfNextDatagram() {
    const std::uint8_t byte = 0;
    std::uint16_t counter = 1;
    DatagramCapture capture;
    SendFrame(&byte, 1, 640, 480, 0, counter, capture);
    return U16(capture.datagrams.at(0), 4);
}

// A duration of 0 gives a step of 0, so this probe reads the shared time stamp without moving it.
// That is what lets the refusal test compare two readings.
std::uint32_t TimeStampOfNextFrame() {
    const std::uint8_t byte = 0;
    std::uint16_t counter = 1;
    DatagramCapture capture;
    SendFrame(&byte, 1, 640, 480, 0, counter, capture);
    return U32(capture.datagrams.at(0), 106);
}

// Frames that send nothing leave every counter as it was.
class SendFrameRefuses : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(SendFrameRefuses, SendsNothingAndChangesNoCounter) {
    // The buffer is static so that its kMaxFrameLength + 1 bytes are not allocated again for each
    // parameter.
    static const std::vector<std::uint8_t> large(kMaxFrameLength + 1);
    const std::uint16_t sequence = SequenceOfNextDatagram();
    const std::uint32_t timeStamp = TimeStampOfNextFrame();
    std::uint16_t frameCounter = 5;
    DatagramCapture capture;
    EXPECT_EQ(SendFrame(large.data(), GetParam(), 640, 480, k15Fps, frameCounter, capture), kNothingToSend);
    EXPECT_TRUE(capture.datagrams.empty());
    EXPECT_EQ(frameCounter, 5);
    EXPECT_EQ(SequenceOfNextDatagram(), static_cast<std::uint16_t>(sequence + 2)) << "one went to the time-stamp probe";
    EXPECT_EQ(TimeStampOfNextFrame(), timeStamp);
}

// Covers an empty frame, one byte past the limit, and the largest 32-bit length.
INSTANTIATE_TEST_SUITE_P(EmptyOrTooLong, SendFrameRefuses,
                         ::testing::Values(0u, kMaxFrameLength + 1, 0xFFFFFFFFu));

// The checks imply that kMaxFrameLength is 65535 × 1200 bytes, with every fragment full, including
// the last.
TEST(SendFrame, LongestFrameFillsAll65535Fragments) {
    static const std::vector<std::uint8_t> frame(kMaxFrameLength, 0x5A);
    std::uint16_t frameCounter = 3;
    std::uint32_t count = 0;
    Datagram last;
    // The sink keeps only the 65535th datagram rather than storing every one.
    auto send = [&](const std::uint8_t* data, int length) {
        ++count;
        if (count == 65535) {
            last.assign(data, data + length);
        }
    };
    ASSERT_EQ(SendFrame(frame.data(), kMaxFrameLength, 640, 480, k15Fps, frameCounter, send), kFrameSent);
    EXPECT_EQ(count, 65535u);
    ASSERT_EQ(last.size(), 1332u);
    EXPECT_EQ(U16(last, 112), 65535);
    EXPECT_EQ(U16(last, 110), 65535);
    EXPECT_EQ(U32(last, 98), kMaxFrameLength - 1200);
    EXPECT_EQ(U16(last, 80), 0x4001);
}

// Each one-byte frame uses one sequence number and one frame counter value. After 65536 frames
// both 16-bit values are back where they started.
TEST(SendFrame, FrameCounterAndSequenceWrapAt65536) {
    const std::uint8_t byte = 9;
    std::uint16_t frameCounter = 0;
    std::uint16_t firstSequence = 0;
    std::uint16_t lastSequence = 0;
    std::uint16_t lastFrameNumber = 0;
    std::uint16_t lastFlags = 0;
    auto send = [&](const std::uint8_t* data, int) {
        // The header fields are read as little-endian 16-bit values.
        lastSequence = static_cast<std::uint16_t>(data[4] | data[5] << 8);
        lastFrameNumber = static_cast<std::uint16_t>(data[82] | data[83] << 8);
        lastFlags = static_cast<std::uint16_t>(data[80] | data[81] << 8);
    };
    SendFrame(&byte, 1, 640, 480, k15Fps, frameCounter, send);
    firstSequence = lastSequence;
    EXPECT_EQ(lastFlags, 0x4007);
    // Frames 1 through 65535 leave the last written frame number at 65535, and the counter wrapped
    // to 0 for the next call.
    for (int frame = 1; frame < 65536; ++frame) {
        SendFrame(&byte, 1, 640, 480, k15Fps, frameCounter, send);
    }
    EXPECT_EQ(lastFrameNumber, 65535);
    EXPECT_EQ(lastFlags, 0x4005);
    SendFrame(&byte, 1, 640, 480, k15Fps, frameCounter, send);
    EXPECT_EQ(lastFrameNumber, 0);
    EXPECT_EQ(lastFlags, 0x4007);
    EXPECT_EQ(lastSequence, firstSequence) << "65536 datagrams later";
}

// A 2500-byte frame takes three datagrams. The shared sequence runs A 0–2, then B 3–5, then A 6–8,
// while each writer's own counter starts at 0.
TEST(SendFrame, TwoWritersShareTheSequenceButNotTheFrameCounter) {
    const auto frame = PatternFrame(2500);
    std::uint16_t counterA = 0;
    std::uint16_t counterB = 0;
    DatagramCapture a;
    DatagramCapture b;
    SendFrame(frame.data(), 2500, 640, 480, k15Fps, counterA, a);
    SendFrame(frame.data(), 2500, 640, 480, k15Fps, counterB, b);
    SendFrame(frame.data(), 2500, 640, 480, k15Fps, counterA, a);
    ASSERT_EQ(a.datagrams.size(), 6u);
    ASSERT_EQ(b.datagrams.size(), 3u);
    const std::uint16_t s = U16(a.datagrams[0], 4);
    const std::uint16_t expectedA[] = {0, 1, 2, 6, 7, 8};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(U16(a.datagrams[i], 4), static_cast<std::uint16_t>(s + expectedA[i]));
    }
    EXPECT_EQ(U16(b.datagrams[0], 4), static_cast<std::uint16_t>(s + 3));
    EXPECT_EQ(U16(a.datagrams[0], 82), 0);
    EXPECT_EQ(U16(b.datagrams[0], 82), 0);
    EXPECT_EQ(U16(a.datagrams[3], 82), 1);
    // B's first frame has counter 0, so its first fragment carries 0x4006. A's second frame has
    // counter 1, so its first fragment carries 0x4004.
    EXPECT_EQ(U16(b.datagrams[0], 80), 0x4006);
    EXPECT_EQ(U16(a.datagrams[3], 80), 0x4004);
}

// Two threads each send 5000 two-datagram frames. That is 20000 datagrams, which is below 65536,
// so any sequence number taken twice shrinks the set.
TEST(SendFrame, WritersOnTwoThreadsNeverShareASequenceNumber) {
    constexpr int kFramesEach = 5000;
    const auto frame = PatternFrame(2400);
    std::vector<std::uint16_t> seen[2];
    auto writer = [&](int which) {
        std::uint16_t counter = 0;
        auto send = [&](const std::uint8_t* data, int) {
            seen[which].push_back(static_cast<std::uint16_t>(data[4] | data[5] << 8));
        };
        for (int i = 0; i < kFramesEach; ++i) {
            SendFrame(frame.data(), 2400, 640, 480, k15Fps, counter, send);
        }
    };
    std::thread first(writer, 0);
    std::thread second(writer, 1);
    first.join();
    second.join();
    std::set<std::uint16_t> all(seen[0].begin(), seen[0].end());
    all.insert(seen[1].begin(), seen[1].end());
    EXPECT_EQ(all.size(), 4u * kFramesEach);
}

// Gives the coded size passed in, the code expected at byte 89, and the display size expected at
// bytes 84 and 86.
struct ResolutionCase {
    std::int32_t codedWidth, codedHeight;
    std::uint8_t code;
    std::uint16_t displayWidth, displayHeight;
};

class SendFrameResolution : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(SendFrameResolution, WritesCodeAndDisplaySize) {
    const ResolutionCase& c = GetParam();
    const std::uint8_t byte = 0;
    std::uint16_t counter = 0;
    DatagramCapture capture;
    SendFrame(&byte, 1, c.codedWidth, c.codedHeight, k15Fps, counter, capture);
    const Datagram& d = capture.datagrams.at(0);
    EXPECT_EQ(d[89], c.code);
    EXPECT_EQ(U16(d, 84), c.displayWidth);
    EXPECT_EQ(U16(d, 86), c.displayHeight);
}

// Seven coded sizes map to codes 0, 1, 2, 4, 5, 6 and 7, with 608 shown as 600, 1088 as 1080 and
// 736 as 720. Other sizes get 255 and keep the coded size. The size 70000 shows that only the low
// 16 bits are written: 70000 − 65536 = 4464.
INSTANTIATE_TEST_SUITE_P(
    CodedSizes, SendFrameResolution,
    ::testing::Values(ResolutionCase{640, 480, 0, 640, 480}, ResolutionCase{800, 608, 1, 800, 600},
                      ResolutionCase{1024, 768, 2, 1024, 768}, ResolutionCase{736, 480, 4, 720, 480},
                      ResolutionCase{736, 576, 5, 720, 576}, ResolutionCase{1280, 720, 6, 1280, 720},
                      ResolutionCase{1920, 1088, 7, 1920, 1080}, ResolutionCase{720, 480, 255, 720, 480},
                      ResolutionCase{1920, 1080, 255, 1920, 1080}, ResolutionCase{800, 600, 255, 800, 600},
                      ResolutionCase{70000, 2, 255, 70000 - 65536, 2}));

struct StepCase {
    std::int64_t avgTimePerFrame;
    std::uint32_t step;
};

class SendFrameTimeStamp : public ::testing::TestWithParam<StepCase> {};

// Datagrams 0..2 belong to the first 3000-byte frame and 3..5 to the second. The time stamp holds
// within a frame and grows by the step between frames.
TEST_P(SendFrameTimeStamp, AdvancesByWholeFramesPerSecond) {
    EXPECT_EQ(FrameStep(GetParam().avgTimePerFrame), GetParam().step);
    const auto frame = PatternFrame(3000);
    std::uint16_t counter = 0;
    DatagramCapture capture;
    SendFrame(frame.data(), 3000, 640, 480, GetParam().avgTimePerFrame, counter, capture);
    SendFrame(frame.data(), 3000, 640, 480, GetParam().avgTimePerFrame, counter, capture);
    ASSERT_EQ(capture.datagrams.size(), 6u);
    const std::uint32_t first = U32(capture.datagrams[0], 106);
    EXPECT_EQ(U32(capture.datagrams[2], 106), first);
    EXPECT_EQ(U32(capture.datagrams[3], 106), first + GetParam().step);
    EXPECT_EQ(U32(capture.datagrams[5], 106), first + GetParam().step);
}

// The step is 10000000 divided by the duration and truncated, so 333667 gives 29 and 10000001
// gives 0. A zero or negative duration also gives 0.
INSTANTIATE_TEST_SUITE_P(Durations, SendFrameTimeStamp,
                         ::testing::Values(StepCase{666666, 15}, StepCase{333333, 30}, StepCase{333667, 29},
                                           StepCase{10000000, 1}, StepCase{10000001, 0}, StepCase{20000000, 0},
                                           StepCase{1, 10000000}, StepCase{0, 0}, StepCase{-333333, 0},
                                           StepCase{INT64_MIN, 0}));

}  // namespace
}  // namespace vqx::stream
