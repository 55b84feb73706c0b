/*
 * Checks three codec rules against tables of expected values, calling each one directly with
 * literal inputs and creating no encoder or decoder. The first rule turns an average time per
 * frame into the encoder's I-VOP distance, a flag for whether a frame rate is written, and that
 * rate. The second picks an output pixel format from a display depth. The third gives the byte
 * size of a decoded frame and of its blanked bottom band.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "decoder_output.h"
#include "encoder_timing.h"

namespace {

using vqx::codec::EncoderTimingFromFrameTime;
using vqx::codec::OutputPixelFormat;

// One row of the timing table; frameRate is compared only when writesFrameRate is true, so rows
// with false carry 0 there.
struct TimingCase {
    std::int64_t avgTimePerFrame;
    int iVopDistance;
    bool writesFrameRate;
    double frameRate;
};

class EncoderTimingTest : public testing::TestWithParam<TimingCase> {};

TEST_P(EncoderTimingTest, FollowsTheFrameTime) {
    const TimingCase& c = GetParam();
    const auto timing = EncoderTimingFromFrameTime(c.avgTimePerFrame);
    EXPECT_EQ(timing.iVopDistance, c.iVopDistance);
    EXPECT_EQ(timing.writesFrameRate, c.writesFrameRate);
    if (c.writesFrameRate)
        EXPECT_EQ(timing.frameRate, c.frameRate);  // exact: 2.001 is the double nearest 2.001, not 2
}

// The rows probe the edges. 2000000 gives distance 5 at 5.0, but 2000001, one step more, gives
// distance 1 at 4.001. A time of 1 gives the largest rate, 10000000.0. A time of 10000000, zero or
// a negative time writes no rate and keeps distance 8.
INSTANTIATE_TEST_SUITE_P(Table, EncoderTimingTest,
                         testing::Values(TimingCase{333333, 8, true, 30.0}, TimingCase{5000000, 1, true, 2.001},
                                         TimingCase{2500000, 1, true, 4.001}, TimingCase{1250000, 5, true, 8.001},
                                         TimingCase{625000, 8, true, 16.001}, TimingCase{312500, 8, true, 32.001},
                                         TimingCase{2000000, 5, true, 5.0}, TimingCase{2000001, 1, true, 4.001},
                                         TimingCase{1000000, 8, true, 10.0}, TimingCase{1111112, 5, true, 8.001},
                                         TimingCase{9999999, 1, true, 1.0}, TimingCase{1, 8, true, 10000000.0},
                                         TimingCase{10000000, 8, false, 0}, TimingCase{0, 8, false, 0},
                                         TimingCase{-333333, 8, false, 0}));

// Depths 32, 24, 16 and 15 each select their own format; any other depth, such as 8 or 0, falls
// back to RGB32.
TEST(DecoderOutputTest, FormatFromDisplayDepth) {
    EXPECT_EQ(vqx::codec::OutputPixelFormatFromDisplayDepth(32), OutputPixelFormat::RGB32);
    EXPECT_EQ(vqx::codec::OutputPixelFormatFromDisplayDepth(24), OutputPixelFormat::RGB24);
    EXPECT_EQ(vqx::codec::OutputPixelFormatFromDisplayDepth(16), OutputPixelFormat::RGB565);
    EXPECT_EQ(vqx::codec::OutputPixelFormatFromDisplayDepth(15), OutputPixelFormat::RGB555);
    EXPECT_EQ(vqx::codec::OutputPixelFormatFromDisplayDepth(8), OutputPixelFormat::RGB32);
    EXPECT_EQ(vqx::codec::OutputPixelFormatFromDisplayDepth(0), OutputPixelFormat::RGB32);
}

// The size is width times height times bytes per pixel: 800 x 608 x 4 = 1945600, 1920 x 1088 x 3 =
// 6266880 and 1920 x 1088 x 2 = 4177920; a zero width gives 0.
TEST(DecoderOutputTest, FrameAndBlankedBytes) {
    EXPECT_EQ(vqx::codec::DecodedFrameBytes(800, 608, OutputPixelFormat::RGB32), 1945600);
    EXPECT_EQ(vqx::codec::DecodedFrameBytes(1920, 1088, OutputPixelFormat::RGB24), 6266880);
    EXPECT_EQ(vqx::codec::DecodedFrameBytes(1920, 1088, OutputPixelFormat::RGB565), 4177920);
    EXPECT_EQ(vqx::codec::DecodedFrameBytes(0, 608, OutputPixelFormat::RGB32), 0);
    // 8192 x 8192 x 4 does not fit in 32 bits.
    EXPECT_EQ(vqx::codec::DecodedFrameBytes(8192, 8192, OutputPixelFormat::RGB32), std::int64_t{1} << 28);

    // In these rows the blanked count is width x 32 at 600 or 608 rows (800 x 32 = 25600) and at
    // 1080 or 1088 rows (1920 x 32 = 61440). It is 0 for 1280 x 720, 1024 x 768 and 800 x 480.
    EXPECT_EQ(vqx::codec::BlankedBottomBytes(800, 600), 25600);
    EXPECT_EQ(vqx::codec::BlankedBottomBytes(800, 608), 25600);
    EXPECT_EQ(vqx::codec::BlankedBottomBytes(1920, 1080), 61440);
    EXPECT_EQ(vqx::codec::BlankedBottomBytes(1920, 1088), 61440);
    EXPECT_EQ(vqx::codec::BlankedBottomBytes(1280, 720), 0);
    EXPECT_EQ(vqx::codec::BlankedBottomBytes(1024, 768), 0);
    EXPECT_EQ(vqx::codec::BlankedBottomBytes(800, 480), 0);
}

}  // namespace
