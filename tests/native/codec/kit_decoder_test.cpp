/*
 * Runs the MPEG-4 decoder on coded material and checks what it writes into the caller's picture
 * buffer. DecoderFixture opens a single-threaded decoder and a picture descriptor over a vector
 * pre-filled with a marker byte, so a test can tell whether the decoder wrote anything. The tests
 * code flat colours and compare decoded pixels with BT.601 expectations, check odd sizes, and
 * compare bottom-up output with top-down output. They also feed missing, truncated or overwritten
 * frames to see that a failed decode leaves the buffer as it was and that the next I-VOP decodes.
 * CodedSequence supplies coded frames together with the raw frames they came from, for PSNR
 * checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <vector>

#include "coded_sequence.h"
#include "mpeg4_stream_scan.h"
#include "umc_mpeg4_video_decoder.h"

namespace {

using vqx::test::CodedSequence;
using vqx::test::FilterLikeParams;

// The data size is set to the whole vector because attaching a buffer leaves the data size at 0,
// as the MediaData test checks. The const_cast exists only because SetBufferPointer takes a
// non-const pointer.
UMC::MediaData Input(const std::vector<std::uint8_t>& bytes) {
    UMC::MediaData in;
    in.SetBufferPointer(const_cast<std::uint8_t*>(bytes.data()), bytes.size());
    in.SetDataSize(bytes.size());
    return in;
}

// FilterLikeParams with bit rate 0, I-VOP distance 8 and 30 frames per second. Both quantisers are
// then pinned to 2, and the colour tolerances and the odd-size PSNR check depend on that.
UMC::MPEG4EncoderParams FixedQuality(int width, int height) {
    auto params = FilterLikeParams(width, height, 0, 8, 30.0);
    params.quantIVOP = params.quantPVOP = 2;
    return params;
}

class DecoderFixture : public testing::Test {
protected:
    // Order matters: Init on the picture fixes its layout, and only then does GetMappingSize give
    // the buffer length that is filled with the marker and attached. An ASSERT failure here
    // returns only from Start, so a test calling it keeps running. Calling Start again reopens
    // both the decoder and the picture.
    void Start(int width, int height, UMC::ColorFormat format) {
        UMC::VideoDecoderParams params;
        params.width = width;
        params.height = height;
        params.numThreads = 1;
        ASSERT_EQ(decoder.Init(&params), UMC::UMC_OK);
        ASSERT_EQ(picture.Init(width, height, format), UMC::UMC_OK);
        output.assign(picture.GetMappingSize(), kUntouched);
        ASSERT_EQ(picture.SetBufferPointer(output.data(), output.size()), UMC::UMC_OK);
    }

    // Each call wraps the given bytes afresh, so the same coded frame can be decoded more than
    // once.
    UMC::Status Decode(const std::vector<std::uint8_t>& bytes) {
        UMC::MediaData in = Input(bytes);
        return decoder.GetFrame(&in, &picture);
    }

    // True only when every byte of the buffer still holds the marker.
    bool Untouched() const {
        return std::all_of(output.begin(), output.end(), [](std::uint8_t b) { return b == kUntouched; });
    }

    static constexpr std::uint8_t kUntouched = 0xA5;
    UMC::MPEG4VideoDecoder decoder;
    UMC::VideoData picture;
    std::vector<std::uint8_t> output;
};

// ITU-R BT.601, Y 16 to 235, chroma centred on 128.
void ExpectedRgb(int y, int u, int v, int rgb[3]) {
    // Example: for yuv {81, 90, 240}, c = 1.164 x 65 = 75.66. Red is 75.66 + 1.596 x 112 = 254.41,
    // which becomes 254. Green comes to about -0.5 and blue to -0.99, and both clamp to 0. Grey
    // {126, 128, 128} gives 128 in all three channels.
    const double c = 1.164 * (y - 16);
    const double values[3] = {c + 1.596 * (v - 128), c - 0.392 * (u - 128) - 0.813 * (v - 128),
                              c + 2.017 * (u - 128)};
    for (int i = 0; i < 3; ++i)
        rgb[i] = std::clamp(static_cast<int>(std::lround(values[i])), 0, 255);
}

// Red, green, blue at 8 bits from a pixel of the format.
void PixelRgb(UMC::ColorFormat format, const std::uint8_t* p, int rgb[3]) {
    // word is the first two bytes read little-endian; only the 16-bit formats use it. The 24- and
    // 32-bit formats hold blue, green, red in byte order. 5-bit fields scale by 255/31, so a field
    // of 16 gives 16 x 255 / 31 = 131.
    const unsigned word = p[0] | (p[1] << 8);
    switch (format) {
    case UMC::RGB32:
    case UMC::RGB24:
        rgb[0] = p[2];
        rgb[1] = p[1];
        rgb[2] = p[0];
        return;
    case UMC::RGB565:
        rgb[0] = static_cast<int>((word >> 11) & 31) * 255 / 31;
        rgb[1] = static_cast<int>((word >> 5) & 63) * 255 / 63;
        rgb[2] = static_cast<int>(word & 31) * 255 / 31;
        return;
    case UMC::RGB555:
        rgb[0] = static_cast<int>((word >> 10) & 31) * 255 / 31;
        rgb[1] = static_cast<int>((word >> 5) & 31) * 255 / 31;
        rgb[2] = static_cast<int>(word & 31) * 255 / 31;
        return;
    case UMC::YUV420:
        break;
    }
    // YUV420 has no RGB pixel, so each channel is set to -1.
    rgb[0] = rgb[1] = rgb[2] = -1;
}

class ColourOutputTest : public DecoderFixture, public testing::WithParamInterface<UMC::ColorFormat> {};

TEST_P(ColourOutputTest, WritesThePictureInTheDescriptorsFormat) {
    // Each colour gets its own 64 x 64 frame, and the test samples three pixels of each decoded
    // picture.
    constexpr int kSize = 64;
    const int colours[][3] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {126, 128, 128}, {200, 100, 160}};
    const UMC::ColorFormat format = GetParam();
    const int bytesPerPixel = UMC::VideoData::BytesPerPixel(format);
    // The 2-byte formats keep 5 or 6 bits per channel, in steps of about 8 at 8 bits, so they get
    // 12 rather than 4.
    const int tolerance = bytesPerPixel == 2 ? 12 : 4;
    // Start and a new encoder for every colour make each colour the first frame of a fresh stream,
    // an I-VOP with headers.
    for (const auto& yuv : colours) {
        Start(kSize, kSize, format);
        UMC::MPEG4VideoEncoder encoder;
        const auto params = FixedQuality(kSize, kSize);
        ASSERT_EQ(encoder.Init(&params), UMC::UMC_OK);
        // A YUV420 layout at 64 x 64: Y takes bytes 0 to 4095, U 4096 to 5119 and V 5120 to 6143,
        // 6144 in all.
        std::vector<std::uint8_t> raw(kSize * kSize * 3 / 2);
        std::fill(raw.begin(), raw.begin() + kSize * kSize, static_cast<std::uint8_t>(yuv[0]));
        std::fill(raw.begin() + kSize * kSize, raw.begin() + kSize * kSize * 5 / 4, static_cast<std::uint8_t>(yuv[1]));
        std::fill(raw.begin() + kSize * kSize * 5 / 4, raw.end(), static_cast<std::uint8_t>(yuv[2]));
        UMC::VideoData frame;
        frame.Init(kSize, kSize, UMC::YUV420);
        frame.SetBufferPointer(raw.data(), raw.size());
        // The coded buffer is as large as the raw frame and is then cut to the bytes the encoder
        // reported, so Decode sees only the coded frame.
        std::vector<std::uint8_t> coded(raw.size());
        UMC::MediaData out;
        out.SetBufferPointer(coded.data(), coded.size());
        ASSERT_EQ(encoder.GetFrame(&frame, &out), UMC::UMC_OK);
        coded.resize(out.GetDataSize());
        ASSERT_EQ(Decode(coded), UMC::UMC_OK);

        int expected[3];
        ExpectedRgb(yuv[0], yuv[1], yuv[2], expected);
        // The three pixels are 0 (top left), 2080 (row 32, column 32) and 4095 (bottom right).
        for (int pixel : {0, kSize * kSize / 2 + kSize / 2, kSize * kSize - 1}) {
            int actual[3];
            // Indexing by pixel times bytes per pixel assumes rows lie width x bytes-per-pixel
            // apart.
            PixelRgb(format, output.data() + static_cast<std::size_t>(pixel) * bytesPerPixel, actual);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(actual[i], expected[i], tolerance)
                    << "yuv " << yuv[0] << "," << yuv[1] << "," << yuv[2] << " channel " << i << " pixel " << pixel;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ColourOutputTest,
                         testing::Values(UMC::RGB32, UMC::RGB24, UMC::RGB565, UMC::RGB555));

// Widths that are not multiples of 8 or 16: every format written within its exact buffer.
class OddSizeTest : public DecoderFixture, public testing::WithParamInterface<UMC::ColorFormat> {};

// 330 = 20 x 16 + 10 and 242 = 15 x 16 + 2, so both sides end in a partial block. Three frames are
// decoded, one I-VOP and then two P-VOPs at distance 8.
TEST_P(OddSizeTest, WritesExactlyOnePicture) {
    constexpr int kWidth = 330;
    constexpr int kHeight = 242;
    CodedSequence sequence(FixedQuality(kWidth, kHeight));
    ASSERT_EQ(sequence.InitStatus(), UMC::UMC_OK);
    Start(kWidth, kHeight, GetParam());
    for (int i = 0; i < 3; ++i) {
        const auto& coded = sequence.CodeNext();
        ASSERT_EQ(coded.status, UMC::UMC_OK);
        ASSERT_EQ(Decode(coded.bytes), UMC::UMC_OK);
    }
    // PSNR is taken only for YUV420, where the output bytes line up with the raw frame. For the
    // RGB formats the test checks only the status codes.
    if (GetParam() == UMC::YUV420)
        EXPECT_GT(vqx::test::Psnr(output.data(), sequence.LastRawFrame().data(), output.size()), 35.0);
}

INSTANTIATE_TEST_SUITE_P(Formats, OddSizeTest,
                         testing::Values(UMC::YUV420, UMC::RGB32, UMC::RGB24, UMC::RGB565, UMC::RGB555));

// A bottom-up descriptor gets the same picture as a top-down one, its rows in the opposite order, every row
// whole: at a width of whole vector blocks (736) and at one with a tail (330).
class BottomUpTest : public testing::TestWithParam<std::tuple<UMC::ColorFormat, int>> {};

// Two decoders are fed the same bytes, so each one predicts its P-VOPs from its own earlier
// output. The two buffers start with different fill bytes, 0xA5 and 0x5A, so a row left unwritten
// in either picture cannot match its counterpart.
TEST_P(BottomUpTest, HoldsTheTopDownPictureRowsReversed) {
    const UMC::ColorFormat format = std::get<0>(GetParam());
    const int width = std::get<1>(GetParam());
    constexpr int kHeight = 242;
    CodedSequence sequence(FixedQuality(width, kHeight));
    ASSERT_EQ(sequence.InitStatus(), UMC::UMC_OK);
    UMC::VideoDecoderParams params;
    params.width = width;
    params.height = kHeight;
    params.numThreads = 1;
    UMC::MPEG4VideoDecoder topDownDecoder, bottomUpDecoder;
    ASSERT_EQ(topDownDecoder.Init(&params), UMC::UMC_OK);
    ASSERT_EQ(bottomUpDecoder.Init(&params), UMC::UMC_OK);
    UMC::VideoData topDown, bottomUp;
    ASSERT_EQ(topDown.Init(width, kHeight, format), UMC::UMC_OK);
    ASSERT_EQ(bottomUp.Init(width, kHeight, format), UMC::UMC_OK);
    bottomUp.SetBottomUp(true);
    std::vector<std::uint8_t> topDownBytes(topDown.GetMappingSize(), 0xA5);
    std::vector<std::uint8_t> bottomUpBytes(bottomUp.GetMappingSize(), 0x5A);
    ASSERT_EQ(topDown.SetBufferPointer(topDownBytes.data(), topDownBytes.size()), UMC::UMC_OK);
    ASSERT_EQ(bottomUp.SetBufferPointer(bottomUpBytes.data(), bottomUpBytes.size()), UMC::UMC_OK);
    for (int i = 0; i < 3; ++i) {
        const auto& coded = sequence.CodeNext();
        ASSERT_EQ(coded.status, UMC::UMC_OK);
        UMC::MediaData in = Input(coded.bytes);
        ASSERT_EQ(topDownDecoder.GetFrame(&in, &topDown), UMC::UMC_OK);
        in = Input(coded.bytes);
        // The frame is wrapped again before this call, so the second decoder gets every byte
        // whatever the first call left in the descriptor.
        ASSERT_EQ(bottomUpDecoder.GetFrame(&in, &bottomUp), UMC::UMC_OK);
        // Row r of each top-down plane must equal row rows - 1 - r of the bottom-up plane; at 242
        // rows, row 0 pairs with row 241. The top-down pitch is used for both pictures.
        for (int p = 0; p < topDown.GetNumPlanes(); ++p) {
            const std::size_t pitch = topDown.GetPlanePitch(p);
            const std::size_t rows = topDown.GetPlaneRows(p);
            const std::uint8_t* top = topDown.GetPlanePointer(p);
            const std::uint8_t* bottom = bottomUp.GetPlanePointer(p);
            for (std::size_t r = 0; r < rows; ++r)
                ASSERT_TRUE(std::equal(top + r * pitch, top + (r + 1) * pitch, bottom + (rows - 1 - r) * pitch))
                    << "frame " << i << " plane " << p << " row " << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    FormatsAndWidths, BottomUpTest,
    testing::Combine(testing::Values(UMC::YUV420, UMC::RGB32, UMC::RGB24, UMC::RGB565, UMC::RGB555),
                     testing::Values(330, 736)));

// SetUp opens a 320 x 240 YUV420 picture. raw receives the raw frame for each coded one in the
// same order, so PsnrOf(i) matches frame i only if CodeFrames is called once per test.
class DecoderErrorTest : public DecoderFixture {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override { Start(kWidth, kHeight, UMC::YUV420); }

    // Codes frames 0 to count - 1 (I-VOPs at 0 and 8).
    std::vector<std::vector<std::uint8_t>> CodeFrames(int count) {
        // 1 Mbit/s, I-VOP distance 8 and 30 frames per second; the I-VOPs fall at multiples of 8.
        CodedSequence sequence(FilterLikeParams(kWidth, kHeight, 1000000, 8, 30.0));
        std::vector<std::vector<std::uint8_t>> frames;
        for (int i = 0; i < count; ++i) {
            frames.push_back(sequence.CodeNext().bytes);
            raw.push_back(sequence.LastRawFrame());
        }
        return frames;
    }

    // Compares the whole current output with raw frame index, a YUV420 frame of the same size.
    double PsnrOf(int index) const { return vqx::test::Psnr(output.data(), raw[index].data(), output.size()); }

    std::vector<std::vector<std::uint8_t>> raw;
};

// Nothing decodes before a frame with stream headers: a lone P-VOP, empty input and three
// arbitrary bytes all fail without touching the buffer. Frame 8 then decodes at once, because by
// default every I-VOP carries the headers, as the stream test shows.
TEST_F(DecoderErrorTest, NothingBeforeTheStreamHeaders) {
    const auto frames = CodeFrames(9);
    EXPECT_NE(Decode(frames[1]), UMC::UMC_OK);  // a P-VOP first
    EXPECT_TRUE(Untouched());
    EXPECT_NE(Decode({}), UMC::UMC_OK);
    EXPECT_NE(Decode({0x12, 0x34, 0x56}), UMC::UMC_OK);
    EXPECT_TRUE(Untouched());
    ASSERT_EQ(Decode(frames[8]), UMC::UMC_OK);
    EXPECT_GT(PsnrOf(8), 30.0);
}

// A named in-place change to one coded frame; the name becomes part of the test name, so it holds
// only letters and underscores.
struct Damage {
    const char* what;
    void (*apply)(std::vector<std::uint8_t>&);
};

class DamagedFrameTest : public DecoderErrorTest, public testing::WithParamInterface<Damage> {};

// Frames 0 to 3 decode first, so the damaged P-VOP arrives in the middle of a running stream.
TEST_P(DamagedFrameTest, GivesNoPictureAndTheNextIVopDecodes) {
    auto frames = CodeFrames(10);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(Decode(frames[i]), UMC::UMC_OK) << "frame " << i;
    // The buffer is refilled with the marker, so Untouched shows whether the failed decode of
    // frame 4 wrote anything.
    std::fill(output.begin(), output.end(), kUntouched);
    GetParam().apply(frames[4]);
    EXPECT_NE(Decode(frames[4]), UMC::UMC_OK);
    EXPECT_TRUE(Untouched());
    for (int i = 5; i < 8; ++i)
        Decode(frames[i]);  // predicted from a lost frame: any status
    // Frame 8 is the next I-VOP. Frame 9, a P-VOP predicted from it, must also reach 30 dB, so the
    // damage has not stayed in the reference.
    ASSERT_EQ(Decode(frames[8]), UMC::UMC_OK);
    EXPECT_GT(PsnrOf(8), 30.0);
    ASSERT_EQ(Decode(frames[9]), UMC::UMC_OK);
    EXPECT_GT(PsnrOf(9), 30.0);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFrameTest,
    testing::Values(Damage{"truncated_to_half", [](std::vector<std::uint8_t>& f) { f.resize(f.size() / 2); }},
                    Damage{"truncated_after_vop_header", [](std::vector<std::uint8_t>& f) { f.resize(8); }},
                    Damage{"overwritten_middle",
                           [](std::vector<std::uint8_t>& f) {
                               // Sets 64 bytes to 0xFF starting one third of the way in; the frame
                               // must be at least 96 bytes long for the range to stay inside it.
                               std::fill(f.begin() + static_cast<long>(f.size() / 3),
                                         f.begin() + static_cast<long>(f.size() / 3 + 64), 0xFF);
                           }}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.what); });

// An I-VOP cut to two thirds fails with the buffer untouched. Frames 1 to 7 are skipped, and frame
// 8 decodes as if the stream had just begun.
TEST_F(DecoderErrorTest, DamagedIVopThenRecovery) {
    auto frames = CodeFrames(17);
    frames[0].resize(frames[0].size() * 2 / 3);
    EXPECT_NE(Decode(frames[0]), UMC::UMC_OK);
    EXPECT_TRUE(Untouched());
    ASSERT_EQ(Decode(frames[8]), UMC::UMC_OK);
    EXPECT_GT(PsnrOf(8), 30.0);
}

// Start reopens the fixture at 320 x 224 in RGB32, so the 320 x 240 stream fits neither the
// decoder nor the picture. The call must fail with INVALID_PARAMS and write nothing.
TEST_F(DecoderErrorTest, APictureOfAnotherSizeIsNotWritten) {
    Start(kWidth, kHeight - 16, UMC::RGB32);
    const auto frames = CodeFrames(1);
    EXPECT_EQ(Decode(frames[0]), UMC::UMC_ERR_INVALID_PARAMS);
    EXPECT_TRUE(Untouched());
}

// An initialised descriptor with no buffer gives NOT_ENOUGH_BUFFER, and a null one gives NULL_PTR.
// After both refusals the decoder still decodes frame 0.
TEST_F(DecoderErrorTest, ADescriptorWithoutBufferIsRefused) {
    const auto frames = CodeFrames(1);
    UMC::VideoData empty;
    empty.Init(kWidth, kHeight, UMC::RGB32);
    UMC::MediaData in = Input(frames[0]);
    EXPECT_EQ(decoder.GetFrame(&in, &empty), UMC::UMC_ERR_NOT_ENOUGH_BUFFER);
    EXPECT_EQ(decoder.GetFrame(&in, nullptr), UMC::UMC_ERR_NULL_PTR);
    ASSERT_EQ(Decode(frames[0]), UMC::UMC_OK);
}

}  // namespace
