/*
 * Checks that a frame rate converts to a time base (a resolution and an increment), and that the
 * encoder writes that resolution into the VOL header of its first coded frame. In the table, whole
 * rates get an increment of 1. Rates close to 24000/1001 or 30000/1001 get an increment of 1001:
 * 23.99 and 29.9999 count as close, while 23.975 and 29.969 do not. Every other rate gets an
 * increment of 1000 and a resolution of the rate times 1000 with the fraction dropped, so 12.3456
 * gives 12345. A refused rate must not change the resolution it was given.
 */
#include <gtest/gtest.h>

#include "coded_sequence.h"
#include "mpeg4_stream_scan.h"
#include "time_base.h"

#include <limits>

namespace {

struct TimeBaseCase {
    double frameRate;
    int resolution;
    int increment;
};

class TimeBaseTest : public testing::TestWithParam<TimeBaseCase> {};

TEST_P(TimeBaseTest, FromFrameRate) {
    vqx::kit::TimeBase timeBase;
    ASSERT_TRUE(vqx::kit::TimeBaseFromFrameRate(GetParam().frameRate, &timeBase));
    EXPECT_EQ(timeBase.resolution, GetParam().resolution);
    EXPECT_EQ(timeBase.increment, GetParam().increment);
}

INSTANTIATE_TEST_SUITE_P(Table, TimeBaseTest,
                         testing::Values(TimeBaseCase{30.0, 30, 1}, TimeBaseCase{1.0, 1, 1}, TimeBaseCase{5.0, 5, 1},
                                         TimeBaseCase{23.976, 24000, 1001}, TimeBaseCase{23.99, 24000, 1001},
                                         TimeBaseCase{23.975, 23975, 1000}, TimeBaseCase{24.0, 24, 1},
                                         TimeBaseCase{29.97, 30000, 1001}, TimeBaseCase{29.9999, 30000, 1001},
                                         TimeBaseCase{29.969, 29969, 1000}, TimeBaseCase{2.001, 2001, 1000},
                                         TimeBaseCase{16.001, 16001, 1000}, TimeBaseCase{12.3456, 12345, 1000},
                                         TimeBaseCase{0.5, 500, 1000}));

// The rates are zero, negative, below the smallest rate the table takes, huge, NaN and infinity.
// timeBase starts at 7/7, so the last check shows that no refused call wrote the resolution.
TEST(TimeBaseTest, RefusesRatesWithoutTimeBase) {
    vqx::kit::TimeBase timeBase{7, 7};
    for (double rate : {0.0, -30.0, 0.0005, 1e300, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(vqx::kit::TimeBaseFromFrameRate(rate, &timeBase)) << rate;
    }
    EXPECT_EQ(timeBase.resolution, 7);
}

// The VOL header carries the time resolution (libavcodec removes common factors of the time base).
struct StreamRateCase {
    double frameRate;
    int volResolution;
};

class StreamTimeBaseTest : public testing::TestWithParam<StreamRateCase> {};

// Codes one 320x240 frame and reads back its VOL header. The expected resolution is the time base
// with common factors removed, so 8.5 gives 8500/1000, which reaches the header as 17. Checking
// width and height as well shows that the reader found the right bits after the variable-length
// fields.
TEST_P(StreamTimeBaseTest, VolCarriesTheTimeResolution) {
    vqx::test::CodedSequence sequence(vqx::test::FilterLikeParams(320, 240, 1000000, 8, GetParam().frameRate));
    ASSERT_EQ(sequence.InitStatus(), UMC::UMC_OK);
    const auto& coded = sequence.CodeNext();
    ASSERT_EQ(coded.status, UMC::UMC_OK);
    vqx::test::VolFields vol;
    ASSERT_TRUE(vqx::test::ReadVolFields(coded.bytes.data(), coded.bytes.size(), &vol));
    EXPECT_EQ(vol.timeResolution, GetParam().volResolution);
    EXPECT_EQ(vol.width, 320);
    EXPECT_EQ(vol.height, 240);
}

INSTANTIATE_TEST_SUITE_P(Rates, StreamTimeBaseTest,
                         testing::Values(StreamRateCase{30.0, 30}, StreamRateCase{1.0, 1},
                                         StreamRateCase{2.001, 2001}, StreamRateCase{29.97, 30000},
                                         StreamRateCase{23.976, 24000}, StreamRateCase{8.5, 17}));

}  // namespace
