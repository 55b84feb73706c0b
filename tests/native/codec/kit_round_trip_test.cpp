/*
 * Codes ten seconds of generated pictures, 300 frames at 30 per second, at 1280 x 720 and 1920 x
 * 1088 and at two target rates. It checks that the coded rate lands within 20 % of the target. At
 * 8 Mbit/s it also decodes every frame into a YUV420 picture and requires both the mean and the
 * lowest PSNR to reach 30 dB. Each case prints its measured rate, and PSNR where measured.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "coded_sequence.h"
#include "umc_mpeg4_video_decoder.h"

namespace {

using vqx::test::CodedSequence;
using vqx::test::FilterLikeParams;

constexpr int kFramesPerSecond = 30;
constexpr int kSeconds = 10;
constexpr double kMinPsnr = 30.0;
constexpr double kRateTolerance = 0.20;

// bitRate is the target in bits per second; with decode false only the rate is checked.
struct RoundTripCase {
    int width;
    int height;
    std::uint32_t bitRate;
    bool decode;  // the round-trip PSNR is measured at 8 Mbit/s
};

class RoundTripTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, RateOverTenSecondsAndPsnr) {
    const RoundTripCase& c = GetParam();
    // An I-VOP distance of 8 at 30 frames per second, with the rate left to the encoder's control.
    CodedSequence sequence(FilterLikeParams(c.width, c.height, c.bitRate, 8, kFramesPerSecond));
    ASSERT_EQ(sequence.InitStatus(), UMC::UMC_OK);

    UMC::MPEG4VideoDecoder decoder;
    UMC::VideoDecoderParams decoderParams;
    decoderParams.width = c.width;
    decoderParams.height = c.height;
    decoderParams.numThreads = 1;
    ASSERT_EQ(decoder.Init(&decoderParams), UMC::UMC_OK);
    std::vector<std::uint8_t> decoded(sequence.Picture().FrameBytes());
    UMC::VideoData picture;
    picture.Init(c.width, c.height, UMC::YUV420);
    picture.SetBufferPointer(decoded.data(), decoded.size());

    std::uint64_t codedBytes = 0;
    double psnrSum = 0.0;
    // Starts high so that the first lower measurement replaces it.
    double psnrMin = 99.0;
    const int frames = kFramesPerSecond * kSeconds;
    for (int i = 0; i < frames; ++i) {
        const auto& coded = sequence.CodeNext();
        ASSERT_EQ(coded.status, UMC::UMC_OK) << "frame " << i;
        codedBytes += coded.bytes.size();
        // Without decoding, the loop only totals the coded bytes.
        if (!c.decode)
            continue;
        UMC::MediaData in;
        in.SetBufferPointer(const_cast<std::uint8_t*>(coded.bytes.data()), coded.bytes.size());
        in.SetDataSize(coded.bytes.size());
        ASSERT_EQ(decoder.GetFrame(&in, &picture), UMC::UMC_OK) << "frame " << i;
        const double psnr = vqx::test::Psnr(decoded.data(), sequence.LastRawFrame().data(), decoded.size());
        psnrSum += psnr;
        if (psnr < psnrMin)
            psnrMin = psnr;
    }
    // Ten seconds of bytes times 8 divided by 10. For example, 10 Mbyte coded gives 8 Mbit/s.
    const double rate = static_cast<double>(codedBytes) * 8.0 / kSeconds;
    std::printf("%dx%d target %u bit/s: coded %.0f bit/s (%+.1f %%)", c.width, c.height, c.bitRate, rate,
                (rate / c.bitRate - 1.0) * 100.0);
    if (c.decode)
        std::printf(", PSNR mean %.2f dB, lowest %.2f dB", psnrSum / frames, psnrMin);
    std::printf("\n");
    // With the 0.20 tolerance, an 8 Mbit/s target accepts 6.4 to 9.6 Mbit/s, and a 2 Mbit/s target
    // accepts 1.6 to 2.4 Mbit/s.
    EXPECT_NEAR(rate, c.bitRate, c.bitRate * kRateTolerance);
    if (c.decode) {
        EXPECT_GE(psnrSum / frames, kMinPsnr);
        EXPECT_GE(psnrMin, kMinPsnr);
    }
}

// The PSNR is measured only on the 8 Mbit/s rows; the 2 Mbit/s rows check the rate alone.
INSTANTIATE_TEST_SUITE_P(Sizes, RoundTripTest,
                         testing::Values(RoundTripCase{1280, 720, 8000000, true},
                                         RoundTripCase{1280, 720, 2000000, false},
                                         RoundTripCase{1920, 1088, 8000000, true},
                                         RoundTripCase{1920, 1088, 2000000, false}),
                         [](const testing::TestParamInfo<RoundTripCase>& info) {
                             // Names such as "1280x720_8Mbit"; the integer division turns 2000000
                             // into 2.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
                                    std::to_string(info.param.bitRate / 1000000) + "Mbit";
                         });

}  // namespace
