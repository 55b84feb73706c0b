/*
 * Checks the bookkeeping of the MediaData and VideoData descriptors and the Init refusals of the
 * encoder and decoder. MediaData keeps its data size within the attached buffer and resets it to 0
 * whenever a buffer is attached. VideoData derives a mapping size from width, height and format,
 * lays its planes end to end in the attached buffer, and refuses a buffer that is too small. A
 * refused Init leaves the encoder or decoder closed, even after an earlier successful Init, so the
 * next GetFrame reports NOT_INITIALIZED.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "umc_media_data.h"
#include "umc_mpeg4_video_decoder.h"
#include "umc_mpeg4_video_encoder.h"
#include "umc_video_data.h"

namespace {

// A size of 16 fits the 16-byte buffer; 17 is refused and the size stays at 16.
TEST(MediaDataTest, DataSizeStaysWithinTheBuffer) {
    std::uint8_t buffer[16];
    UMC::MediaData data;
    ASSERT_EQ(data.SetBufferPointer(buffer, sizeof buffer), UMC::UMC_OK);
    EXPECT_EQ(data.GetDataSize(), 0u);
    EXPECT_EQ(data.SetDataSize(16), UMC::UMC_OK);
    EXPECT_NE(data.SetDataSize(17), UMC::UMC_OK);
    EXPECT_EQ(data.GetDataSize(), 16u);
    // Attaching a buffer again, here only 8 bytes of it, resets the data size to 0. A null buffer
    // is refused and leaves the buffer size at 0.
    ASSERT_EQ(data.SetBufferPointer(buffer, 8), UMC::UMC_OK);
    EXPECT_EQ(data.GetDataSize(), 0u);
    EXPECT_NE(data.SetBufferPointer(nullptr, 8), UMC::UMC_OK);
    EXPECT_EQ(data.GetBufferSize(), 0u);
}

// One layout row. For example, YUV420 at 800 x 608 needs 800 x 608 x 3 / 2 = 729600 bytes, and
// RGB565 at 736 x 480 needs 736 x 480 x 2 = 706560.
struct LayoutCase {
    int width;
    int height;
    UMC::ColorFormat format;
    std::size_t mappingSize;
    int planes;
};

class VideoDataLayoutTest : public testing::TestWithParam<LayoutCase> {};

// The planes must follow one another with no gaps: each plane pointer is the sum of the pitch x
// rows of the planes before it, and the total equals the mapping size.
TEST_P(VideoDataLayoutTest, PlanesFollowOneAnother) {
    const LayoutCase& c = GetParam();
    UMC::VideoData frame;
    ASSERT_EQ(frame.Init(c.width, c.height, c.format), UMC::UMC_OK);
    EXPECT_EQ(frame.GetMappingSize(), c.mappingSize);
    ASSERT_EQ(frame.GetNumPlanes(), c.planes);
    std::vector<std::uint8_t> buffer(c.mappingSize);
    // A buffer one byte short is refused and leaves the descriptor with no buffer.
    EXPECT_NE(frame.SetBufferPointer(buffer.data(), c.mappingSize - 1), UMC::UMC_OK);
    EXPECT_FALSE(frame.HasBuffer());
    ASSERT_EQ(frame.SetBufferPointer(buffer.data(), c.mappingSize), UMC::UMC_OK);
    std::size_t offset = 0;
    for (int p = 0; p < c.planes; ++p) {
        EXPECT_EQ(frame.GetPlanePointer(p), buffer.data() + offset);
        offset += frame.GetPlanePitch(p) * frame.GetPlaneRows(p);
    }
    EXPECT_EQ(offset, c.mappingSize);
    // A plane index equal to the plane count is out of range and gives null.
    EXPECT_EQ(frame.GetPlanePointer(c.planes), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Formats, VideoDataLayoutTest,
                         testing::Values(LayoutCase{800, 608, UMC::YUV420, 729600, 3},
                                         LayoutCase{800, 608, UMC::RGB32, 1945600, 1},
                                         LayoutCase{1920, 1088, UMC::RGB24, 6266880, 1},
                                         LayoutCase{736, 480, UMC::RGB565, 706560, 1},
                                         LayoutCase{736, 480, UMC::RGB555, 706560, 1}));

// Refused: setting a buffer before Init, a 0 x 0 size, a negative width, an odd width for YUV420
// (3 x 3 is accepted for RGB24) and a width above kMaxDimension.
TEST(VideoDataTest, RefusesUnusableDescriptions) {
    UMC::VideoData frame;
    std::uint8_t byte = 0;
    EXPECT_NE(frame.SetBufferPointer(&byte, 1), UMC::UMC_OK);  // not initialised
    EXPECT_NE(frame.Init(0, 0, UMC::YUV420), UMC::UMC_OK);
    EXPECT_NE(frame.Init(-2, 2, UMC::RGB32), UMC::UMC_OK);
    EXPECT_NE(frame.Init(3, 2, UMC::YUV420), UMC::UMC_OK);
    // A fourth argument of 5 is refused for RGB32, while 16 for RGB565 and 8 for YUV420 are
    // accepted below.
    EXPECT_NE(frame.Init(2, 2, UMC::RGB32, 5), UMC::UMC_OK);
    EXPECT_NE(frame.Init(UMC::VideoData::kMaxDimension + 1, 2, UMC::RGB32), UMC::UMC_OK);
    // After the refused Init calls the descriptor has no layout, so its mapping size is 0.
    EXPECT_EQ(frame.GetMappingSize(), 0u);
    EXPECT_EQ(frame.Init(3, 3, UMC::RGB24), UMC::UMC_OK);
    EXPECT_EQ(frame.Init(2, 2, UMC::RGB565, 16), UMC::UMC_OK);
    EXPECT_EQ(frame.Init(2, 2, UMC::YUV420, 8), UMC::UMC_OK);
    EXPECT_NE(frame.SetBufferPointer(nullptr, 6), UMC::UMC_OK);
}

struct EncoderRefusal {
    const char* what;
    void (*change)(UMC::MPEG4EncoderParams&);
};

class EncoderInitRefusalTest : public testing::TestWithParam<EncoderRefusal> {};

// The encoder is first opened with valid settings at 320 x 240 and 1 Mbit/s. The change from the
// row then makes a second Init fail.
TEST_P(EncoderInitRefusalTest, LeavesTheEncoderClosed) {
    UMC::MPEG4EncoderParams params;
    params.width = 320;
    params.height = 240;
    params.bitRate = 1000000;
    UMC::MPEG4VideoEncoder encoder;
    ASSERT_EQ(encoder.Init(&params), UMC::UMC_OK);
    GetParam().change(params);
    // The refused Init closes the encoder even though the first Init succeeded.
    EXPECT_NE(encoder.Init(&params), UMC::UMC_OK);
    std::vector<std::uint8_t> raw(320 * 240 * 3 / 2), coded(raw.size());
    UMC::VideoData frame;
    frame.Init(320, 240, UMC::YUV420);
    frame.SetBufferPointer(raw.data(), raw.size());
    UMC::MediaData out;
    out.SetBufferPointer(coded.data(), coded.size());
    // Nothing is written to the output, so its data size stays 0.
    EXPECT_EQ(encoder.GetFrame(&frame, &out), UMC::UMC_ERR_NOT_INITIALIZED);
    EXPECT_EQ(out.GetDataSize(), 0u);
}

// Each row breaks one rule: zero or too large a size, an odd width, RGB input, B-VOPs, an I-VOP
// distance of 0, a frame rate of 0, a quantiser of 32 or a negative thread count.
INSTANTIATE_TEST_SUITE_P(
    Params, EncoderInitRefusalTest,
    testing::Values(EncoderRefusal{"zero size", [](UMC::MPEG4EncoderParams& p) { p.width = p.height = 0; }},
                    EncoderRefusal{"odd width", [](UMC::MPEG4EncoderParams& p) { p.width = 321; }},
                    EncoderRefusal{"too wide", [](UMC::MPEG4EncoderParams& p) { p.width = 8192; }},
                    EncoderRefusal{"rgb input", [](UMC::MPEG4EncoderParams& p) { p.colorFormat = UMC::RGB32; }},
                    EncoderRefusal{"b-vops", [](UMC::MPEG4EncoderParams& p) { p.BVOPdist = 1; }},
                    EncoderRefusal{"distance 0", [](UMC::MPEG4EncoderParams& p) { p.IVOPdist = 0; }},
                    EncoderRefusal{"frame rate 0", [](UMC::MPEG4EncoderParams& p) { p.frameRate = 0; }},
                    EncoderRefusal{"quantiser 32", [](UMC::MPEG4EncoderParams& p) { p.quantIVOP = 32; }},
                    EncoderRefusal{"threads", [](UMC::MPEG4EncoderParams& p) { p.numThreads = -1; }}),
    [](const testing::TestParamInfo<EncoderRefusal>& paramInfo) {
        // Spaces and hyphens become underscores, because parameterised test names may hold only
        // letters, digits and underscores; "b-vops" becomes "b_vops".
        std::string name = paramInfo.param.what;
        for (char& ch : name)
            if (ch == ' ' || ch == '-')
                ch = '_';
        return name;
    });

// Default params (0 x 0), a width of 8192 and a non-zero lFlags are refused. 64 x 64 with lFlags 0
// and one thread opens.
TEST(DecoderInitTest, RefusesSizesAndFlags) {
    UMC::MPEG4VideoDecoder decoder;
    UMC::VideoDecoderParams params;
    EXPECT_NE(decoder.Init(&params), UMC::UMC_OK);  // 0 x 0
    params.width = 8192;
    params.height = 64;
    EXPECT_NE(decoder.Init(&params), UMC::UMC_OK);
    params.width = 64;
    params.lFlags = 1;
    EXPECT_NE(decoder.Init(&params), UMC::UMC_OK);
    params.lFlags = 0;
    params.numThreads = 1;
    EXPECT_EQ(decoder.Init(&params), UMC::UMC_OK);
    // A null params pointer is refused and closes the decoder that had just opened.
    EXPECT_NE(decoder.Init(nullptr), UMC::UMC_OK);
    // Eight bytes, four of them set and the rest zero.
    std::uint8_t bytes[8] = {0, 0, 1, 0xB6};
    UMC::MediaData in;
    in.SetBufferPointer(bytes, sizeof bytes);
    in.SetDataSize(sizeof bytes);
    std::vector<std::uint8_t> picture(64 * 64 * 4);
    UMC::VideoData out;
    out.Init(64, 64, UMC::RGB32);
    out.SetBufferPointer(picture.data(), picture.size());
    EXPECT_EQ(decoder.GetFrame(&in, &out), UMC::UMC_ERR_NOT_INITIALIZED);  // the refused Init closed it
}

}  // namespace
