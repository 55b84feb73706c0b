#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "coded_sequence.h"
#include "mpeg4_stream_scan.h"
#include "umc_mpeg4_video_decoder.h"

namespace {

struct ShortRoundTrip {
    int width;
    int height;
    UMC::ColorFormat output;
};

class ShortRoundTripTest : public testing::TestWithParam<ShortRoundTrip> {};

// Thirty frames at 8 Mbit/s through the encoder (the kit's threads) and the decoder (one thread).
TEST_P(ShortRoundTripTest, DecodesEveryFrame) {
    const ShortRoundTrip& c = GetParam();
    vqx::test::CodedSequence sequence(vqx::test::FilterLikeParams(c.width, c.height, 8000000, 8, 30.0));
    ASSERT_EQ(sequence.InitStatus(), UMC::UMC_OK);
    UMC::MPEG4VideoDecoder decoder;
    UMC::VideoDecoderParams params;
    params.width = c.width;
    params.height = c.height;
    params.numThreads = 1;
    ASSERT_EQ(decoder.Init(&params), UMC::UMC_OK);
    UMC::VideoData picture;
    ASSERT_EQ(picture.Init(c.width, c.height, c.output), UMC::UMC_OK);
    // The decoder writes into this buffer, which is sized by GetMappingSize for the chosen colour
    // format.
    std::vector<std::uint8_t> output(picture.GetMappingSize());
    ASSERT_EQ(picture.SetBufferPointer(output.data(), output.size()), UMC::UMC_OK);

    // The value starts above any expected figure and is lowered by each YUV420 frame.
    double lowest = 99.0;
    for (int i = 0; i < 30; ++i) {
        const auto& coded = sequence.CodeNext();
        ASSERT_EQ(coded.status, UMC::UMC_OK) << "frame " << i;
        const auto units = vqx::test::ScanStream(coded.bytes.data(), coded.bytes.size());
        ASSERT_FALSE(units.empty());
        EXPECT_EQ(units.back().vopType, i % 8 == 0 ? 'I' : 'P');
        EXPECT_EQ(units.front().code == vqx::test::StartCode::VisualObjectSequence, i % 8 == 0);
        UMC::MediaData in;
        in.SetBufferPointer(const_cast<std::uint8_t*>(coded.bytes.data()), coded.bytes.size());
        in.SetDataSize(coded.bytes.size());
        ASSERT_EQ(decoder.GetFrame(&in, &picture), UMC::UMC_OK) << "frame " << i;
        // PSNR is computed only for YUV420, where the output bytes line up with LastRawFrame. The
        // RGB cases check only that every frame decodes.
        if (c.output == UMC::YUV420) {
            const double psnr = vqx::test::Psnr(output.data(), sequence.LastRawFrame().data(), output.size());
            lowest = psnr < lowest ? psnr : lowest;
        }
    }
    if (c.output == UMC::YUV420) {
        std::printf("%dx%d: lowest PSNR %.2f dB (%s)\n", c.width, c.height, lowest,
                    sequence.Encoder().GetSettingsText());
        EXPECT_GE(lowest, 30.0);
    }
}

// Several cases use coded sizes padded to a multiple of 16, such as 1088, 608 and 736.
INSTANTIATE_TEST_SUITE_P(Sizes, ShortRoundTripTest,
                         testing::Values(ShortRoundTrip{1280, 720, UMC::YUV420},
                                         ShortRoundTrip{1920, 1088, UMC::YUV420},
                                         ShortRoundTrip{800, 608, UMC::RGB32},
                                         ShortRoundTrip{1920, 1088, UMC::RGB24},
                                         ShortRoundTrip{736, 480, UMC::RGB565},
                                         ShortRoundTrip{640, 480, UMC::RGB555}));

}  // namespace
