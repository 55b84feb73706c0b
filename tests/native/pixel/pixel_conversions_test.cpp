// The converter's conversions: exact values, plane layout, row order, odd and tiny sizes, refused buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "core/pixel_conversions.h"
#include "kit/base/cpu_variant.h"
#include "pixel_test_support.h"

namespace {

using vqx::colorconv::FrameGeometry;
using vqx::kit::BgrLayout;
using vqx::kit::CpuVariant;
using Bytes = std::vector<std::uint8_t>;

// Fill for output buffers, so bytes a conversion leaves alone can be told from written ones.
constexpr std::uint8_t kMark = 0xA5;

// Repeats one pixel's bytes over width * height pixels with no row padding; the check ties the
// given pixel size to RgbFrameBytes for the layout.
Bytes UniformFrame(BgrLayout layout, FrameGeometry frame, const Bytes& pixel) {
    Bytes bytes;
    for (int i = 0; i < frame.width * frame.height; ++i) {
        bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    }
    EXPECT_EQ(bytes.size(), vqx::colorconv::RgbFrameBytes(layout, frame));
    return bytes;
}

// Every RGB test runs once in each processor form.
class RgbToYuv420Test : public ::testing::TestWithParam<CpuVariant> {
protected:
    // variant_ is constructed with the fixture, before SetUp runs, so SetUp can skip when forcing
    // the variant failed.
    void SetUp() override {
        if (!variant_.Forced()) {
            GTEST_SKIP() << "processor lacks " << vqx::kit::CpuVariantName(GetParam());
        }
    }
    // As a member, this stays alive for the whole test body.
    vqx::pixeltest::ScopedVariant variant_{GetParam()};
};

// One uniform colour given as raw pixel bytes in a layout, with its expected Y, U and V.
struct ColourCase {
    const char* name;
    BgrLayout layout;
    Bytes pixel;
    int y, u, v;
};

// The fourth Bgr32 byte varies (0, 255, 77) and must not affect the result. In 565 white, green at
// 252 against 248 for red and blue moves both chroma values to 126.
const ColourCase kColours[] = {
    {"white", BgrLayout::Bgr32, {255, 255, 255, 0}, 235, 128, 128},
    {"black", BgrLayout::Bgr32, {0, 0, 0, 255}, 16, 128, 128},
    {"blue", BgrLayout::Bgr32, {255, 0, 0, 77}, 41, 240, 110},
    {"red24", BgrLayout::Bgr24, {0, 0, 255}, 82, 90, 240},
    {"green24", BgrLayout::Bgr24, {0, 255, 0}, 145, 53, 34},
    // 5-bit components widen to 248 and the 6-bit green of 565 to 252, low bits 0.
    {"white555", BgrLayout::Rgb555, {0xFF, 0x7F}, 229, 128, 128},
    {"white555_top_bit_ignored", BgrLayout::Rgb555, {0xFF, 0xFF}, 229, 128, 128},
    {"white565", BgrLayout::Rgb565, {0xFF, 0xFF}, 231, 126, 126},
};

TEST_P(RgbToYuv420Test, GivesTheStudioRangeValuesOfUniformColours) {
    // 6x4 gives 24 luma bytes and 3 x 2 = 6 bytes for each chroma plane, 36 in all.
    const FrameGeometry frame{6, 4};
    for (const ColourCase& c : kColours) {
        SCOPED_TRACE(c.name);
        Bytes in = UniformFrame(c.layout, frame, c.pixel);
        Bytes out(vqx::colorconv::Yuv420OutputBytes(frame), kMark);
        ASSERT_EQ(out.size(), 36u);
        ASSERT_EQ(vqx::colorconv::ConvertRgbToYuv420(c.layout, frame, in.data(), in.size(), out.data(), out.size()),
                  vqx::colorconv::kConverted);
        EXPECT_EQ(out, [&] {
            Bytes expected(24, static_cast<std::uint8_t>(c.y));
            expected.insert(expected.end(), 6, static_cast<std::uint8_t>(c.u));
            expected.insert(expected.end(), 6, static_cast<std::uint8_t>(c.v));
            return expected;
        }());
    }
}

TEST_P(RgbToYuv420Test, ATwoByTwoFrameGivesFourLumaAndOneOfEachChroma) {
    const FrameGeometry frame{2, 2};
    Bytes in = {0, 0, 0, 0, 255, 255, 255, 0, 255, 0, 0, 0, 0, 0, 255, 0};  // bottom-up: black, white; blue, red
    Bytes out(vqx::colorconv::Yuv420OutputBytes(frame), kMark);
    ASSERT_EQ(out.size(), 6u);
    ASSERT_EQ(vqx::colorconv::ConvertRgbToYuv420(BgrLayout::Bgr32, frame, in.data(), in.size(), out.data(), out.size()),
              vqx::colorconv::kConverted);
    // Sums B 510, G 255, R 510.
    const int cb = (28770 * 510 - 19071 * 255 - 9699 * 510 + (128 << 18) + (1 << 15)) >> 18;
    // Chroma comes from the four-pixel sums, with a shift of 18 folding the divide by 4 into the
    // 16-bit scale. Worked: cb = 38,450,305 >> 18 = 146 and cr = 39,737,035 >> 18 = 151.
    const int cr = (28770 * 510 - 24117 * 255 - 4653 * 510 + (128 << 18) + (1 << 15)) >> 18;
    // Output row 0 is memory row 1, the picture's top: blue 41 and red 82, then black 16 and white
    // 235.
    EXPECT_EQ(out, (Bytes{41, 82, 16, 235, static_cast<std::uint8_t>(cb), static_cast<std::uint8_t>(cr)}));
}

// A frame one pixel wide or high needs 0 output bytes. The call still reports kConverted, flips
// the input rows in place and leaves the 4 marked bytes alone.
TEST_P(RgbToYuv420Test, AOnePixelWideOrHighFrameIsFlippedButNotConverted) {
    for (FrameGeometry frame : {FrameGeometry{1, 3}, FrameGeometry{3, 1}, FrameGeometry{1, 1}}) {
        Bytes in = vqx::pixeltest::RandomBytes(vqx::colorconv::RgbFrameBytes(BgrLayout::Bgr32, frame), 7);
        Bytes flipped;
        for (int r = frame.height - 1; r >= 0; --r) {
            flipped.insert(flipped.end(), in.begin() + r * frame.width * 4, in.begin() + (r + 1) * frame.width * 4);
        }
        Bytes out(4, kMark);
        EXPECT_EQ(vqx::colorconv::Yuv420OutputBytes(frame), 0u);
        EXPECT_EQ(vqx::colorconv::ConvertRgbToYuv420(BgrLayout::Bgr32, frame, in.data(), in.size(), out.data(),
                                                     out.size()),
                  vqx::colorconv::kConverted);
        EXPECT_EQ(out, Bytes(4, kMark));
        EXPECT_EQ(in, flipped);
    }
}

// Only the even 640x480 part of 641x481 is converted. Area is 308,321 and area/4 is 77,080, so U
// fills 76,800 bytes from area, a 280-byte gap stays marked, and V fills from area + area/4.
TEST_P(RgbToYuv420Test, AnOddFrameLeavesItsLastLumaColumnAndRowAndPutsVAfterAQuarterOfTheArea) {
    const FrameGeometry frame{641, 481};
    const std::size_t area = 641u * 481u;
    const std::size_t chroma = 320u * 240u;
    for (BgrLayout layout : {BgrLayout::Bgr32, BgrLayout::Bgr24}) {
        // Blue gives Y 41, U 240 and V 110, as in the uniform colour cases.
        const Bytes blue = layout == BgrLayout::Bgr32 ? Bytes{255, 0, 0, 0} : Bytes{255, 0, 0};
        Bytes in = UniformFrame(layout, frame, blue);
        Bytes out(vqx::colorconv::Yuv420OutputBytes(frame), kMark);
        ASSERT_EQ(out.size(), area + area / 4 + chroma);
        ASSERT_EQ(vqx::colorconv::ConvertRgbToYuv420(layout, frame, in.data(), in.size(), out.data(), out.size()),
                  vqx::colorconv::kConverted);
        for (std::size_t r = 0; r < 481; ++r) {
            for (std::size_t c = 0; c < 641; ++c) {
                const bool converted = r < 480 && c < 640;
                ASSERT_EQ(out[r * 641 + c], converted ? 41 : kMark) << r << "," << c;
            }
        }
        EXPECT_EQ(Bytes(out.begin() + area, out.begin() + area + chroma), Bytes(chroma, 240));
        EXPECT_EQ(Bytes(out.begin() + area + chroma, out.begin() + area + area / 4), Bytes(area / 4 - chroma, kMark));
        EXPECT_EQ(Bytes(out.begin() + area + area / 4, out.end()), Bytes(chroma, 110));
    }
}

// Memory row r is grey 40r, and its fourth byte holds the column and must be ignored. Output row r
// must carry the grey of memory row height-1-r, and afterwards the input itself holds its rows
// reversed.
TEST_P(RgbToYuv420Test, TheTopOfTheBottomUpPictureBecomesTheFirstRowAndTheInputIsLeftTopDown) {
    const FrameGeometry frame{4, 6};
    Bytes in;
    for (int r = 0; r < frame.height; ++r) {  // memory row r: grey level 40 r
        for (int c = 0; c < frame.width; ++c) {
            const std::uint8_t g = static_cast<std::uint8_t>(40 * r);
            in.insert(in.end(), {g, g, g, static_cast<std::uint8_t>(c)});
        }
    }
    Bytes topDown;
    for (int r = frame.height - 1; r >= 0; --r) {
        topDown.insert(topDown.end(), in.begin() + r * 16, in.begin() + (r + 1) * 16);
    }
    Bytes out(vqx::colorconv::Yuv420OutputBytes(frame), kMark);
    ASSERT_EQ(vqx::colorconv::ConvertRgbToYuv420(BgrLayout::Bgr32, frame, in.data(), in.size(), out.data(), out.size()),
              vqx::colorconv::kConverted);
    for (int r = 0; r < frame.height; ++r) {
        const int grey = 40 * (frame.height - 1 - r);
        // 0x108000 is 16.5 in 16-bit fixed point. Worked: grey 200 gives (56296 * 200 + 1,081,344)
        // >> 16 = 188 in output row 0.
        EXPECT_EQ(out[r * 4], (16843 * grey + 33030 * grey + 6423 * grey + 0x108000) >> 16) << "row " << r;
    }
    EXPECT_EQ(in, topDown);
}

// A buffer one byte short on either side, a null input, zero width and negative height are each
// refused; the final checks show that no call wrote output or flipped input.
TEST_P(RgbToYuv420Test, RefusesBuffersSmallerThanTheFrameAndTouchesNeither) {
    const FrameGeometry frame{8, 4};
    const Bytes original = vqx::pixeltest::RandomBytes(vqx::colorconv::RgbFrameBytes(BgrLayout::Bgr24, frame), 3);
    Bytes in = original;
    Bytes out(vqx::colorconv::Yuv420OutputBytes(frame), kMark);
    using vqx::colorconv::ConvertRgbToYuv420;
    EXPECT_EQ(ConvertRgbToYuv420(BgrLayout::Bgr24, frame, in.data(), in.size() - 1, out.data(), out.size()),
              vqx::colorconv::kRefused);
    EXPECT_EQ(ConvertRgbToYuv420(BgrLayout::Bgr24, frame, in.data(), in.size(), out.data(), out.size() - 1),
              vqx::colorconv::kRefused);
    EXPECT_EQ(ConvertRgbToYuv420(BgrLayout::Bgr24, frame, nullptr, in.size(), out.data(), out.size()),
              vqx::colorconv::kRefused);
    EXPECT_EQ(ConvertRgbToYuv420(BgrLayout::Bgr24, {0, 4}, in.data(), in.size(), out.data(), out.size()),
              vqx::colorconv::kRefused);
    EXPECT_EQ(ConvertRgbToYuv420(BgrLayout::Bgr24, {8, -4}, in.data(), in.size(), out.data(), out.size()),
              vqx::colorconv::kRefused);
    EXPECT_EQ(in, original);
    EXPECT_EQ(out, Bytes(out.size(), kMark));
}

// Scalar is included here, and a variant the processor lacks is skipped in SetUp.
INSTANTIATE_TEST_SUITE_P(Forms, RgbToYuv420Test,
                         ::testing::Values(CpuVariant::Scalar, CpuVariant::Sse2, CpuVariant::Avx2),
                         [](const ::testing::TestParamInfo<CpuVariant>& form) {
                             return std::string(vqx::kit::CpuVariantName(form.param));
                         });

// Input Y, U and V of a uniform 2x2 frame with the R, G and B expected for every pixel.
struct YuvCase {
    int y, u, v;
    int r, g, b;
};

class YuvToRgb32ValueTest : public ::testing::TestWithParam<YuvCase> {};

TEST_P(YuvToRgb32ValueTest, GivesTheStudioRangeInverse) {
    const YuvCase c = GetParam();
    const FrameGeometry frame{2, 2};
    // A 2x2 frame is four Y bytes followed by one U byte and one V byte; each output pixel is B,
    // G, R, 0.
    Bytes in(4, static_cast<std::uint8_t>(c.y));
    in.push_back(static_cast<std::uint8_t>(c.u));
    in.push_back(static_cast<std::uint8_t>(c.v));
    Bytes out(16, kMark);
    ASSERT_EQ(vqx::colorconv::ConvertYuvToRgb32(frame, in.data(), in.size(), out.data(), out.size()),
              vqx::colorconv::kConverted);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(Bytes(out.begin() + 4 * p, out.begin() + 4 * p + 4),
                  (Bytes{static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.g),
                         static_cast<std::uint8_t>(c.r), 0}));
    }
}

// Studio white 235 comes back as 254, not 255.
INSTANTIATE_TEST_SUITE_P(Values, YuvToRgb32ValueTest,
                         ::testing::Values(YuvCase{16, 128, 128, 0, 0, 0}, YuvCase{235, 128, 128, 254, 254, 254},
                                           // Clamped at both ends.
                                           YuvCase{255, 255, 255, 255, 124, 255}, YuvCase{0, 0, 0, 0, 135, 0},
                                           // (116 * 81 + 159 * 240 - 22208) / 100 = 253.48, truncated.
                                           YuvCase{81, 90, 240, 253, 0, 0}));

TEST(YuvToRgb32Test, WritesTheBottomRowFirstAndReadsOddSizedChromaRoundedUp) {
    const FrameGeometry frame{3, 3};
    // Y rows 16, 126, 235; U plane 2 x 2 at 9 and V plane 2 x 2 at 13.
    Bytes in = {16, 16, 16, 126, 126, 126, 235, 235, 235, 128, 128, 128, 228, 128, 128, 128, 128};
    // 9 luma bytes plus two 2x2 chroma planes make 17, showing that odd sizes round chroma up.
    ASSERT_EQ(in.size(), vqx::colorconv::Yuv420InputBytes(frame));
    Bytes out(vqx::colorconv::Rgb32FrameBytes(frame), kMark);
    ASSERT_EQ(vqx::colorconv::ConvertYuvToRgb32(frame, in.data(), in.size(), out.data(), out.size()),
              vqx::colorconv::kConverted);
    // Memory row 0 is picture row 2: Y 235; its last pixel takes U 228 from chroma (1, 1).
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), (Bytes{254, 254, 254, 0}));
    // Worked: blue = (27,260 + 45,828 - 27,584) / 100 = 455, clamped to 255, and green = 21,504 /
    // 100 = 215.
    const int blue = (116 * 235 + 201 * 228 - 27584) / 100;
    const int green = (116 * 235 - 81 * 128 - 39 * 228 + 13504) / 100;
    EXPECT_EQ(Bytes(out.begin() + 8, out.begin() + 12),
              (Bytes{255, static_cast<std::uint8_t>(green), 254, 0}))
        << "blue before clamping " << blue;
    EXPECT_EQ(Bytes(out.begin() + 32, out.end()), (Bytes{0, 0, 0, 0}));  // picture row 0, Y 16
}

TEST(YuvToRgb32Test, RefusesBuffersSmallerThanTheFrame) {
    // Each buffer one byte short is refused, and the output stays marked.
    const FrameGeometry frame{5, 3};
    Bytes in(vqx::colorconv::Yuv420InputBytes(frame), 128);
    Bytes out(vqx::colorconv::Rgb32FrameBytes(frame), kMark);
    EXPECT_EQ(vqx::colorconv::ConvertYuvToRgb32(frame, in.data(), in.size() - 1, out.data(), out.size()),
              vqx::colorconv::kRefused);
    EXPECT_EQ(vqx::colorconv::ConvertYuvToRgb32(frame, in.data(), in.size(), out.data(), out.size() - 1),
              vqx::colorconv::kRefused);
    EXPECT_EQ(out, Bytes(out.size(), kMark));
}

// The eight cube corners, each with a fourth byte of 99, drive Y and chroma to their extremes. The
// expected ranges are 16 to 230 for Y and 18 to 237 for chroma, and each output pixel is V, U, Y,
// 0.
TEST(Rgb32ToPackedYuvTest, KeepsWithinItsRangesOverTheColourCubeSoTheClampsNeverAct) {
    const FrameGeometry frame{8, 1};
    Bytes in;
    for (int corner = 0; corner < 8; ++corner) {
        in.insert(in.end(), {static_cast<std::uint8_t>(corner & 1 ? 255 : 0),
                             static_cast<std::uint8_t>(corner & 2 ? 255 : 0),
                             static_cast<std::uint8_t>(corner & 4 ? 255 : 0), 99});
    }
    Bytes out(in.size(), kMark);
    ASSERT_EQ(vqx::colorconv::ConvertRgb32ToPackedYuv(frame, in.data(), in.size(), out.data(), out.size()),
              vqx::colorconv::kConverted);
    int minY = 255, maxY = 0, minC = 255, maxC = 0;
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(out[4 * p + 3], 0);
        minY = std::min<int>(minY, out[4 * p + 2]);
        maxY = std::max<int>(maxY, out[4 * p + 2]);
        minC = std::min<int>({minC, out[4 * p], out[4 * p + 1]});
        maxC = std::max<int>({maxC, out[4 * p], out[4 * p + 1]});
    }
    EXPECT_EQ(minY, 16);
    EXPECT_EQ(maxY, 230);
    EXPECT_EQ(minC, 18);
    EXPECT_EQ(maxC, 237);
    // Blue: bytes V, U, Y.
    EXPECT_EQ(Bytes(out.begin() + 4, out.begin() + 8), (Bytes{110, 237, 38, 0}));
}

// White in memory row 1 comes out first with Y 230, then black with Y 16; chroma stays 128 for
// both.
TEST(Rgb32ToPackedYuvTest, WritesTheBottomRowFirst) {
    const FrameGeometry frame{1, 2};
    Bytes in = {0, 0, 0, 0, 255, 255, 255, 0};  // memory row 0 black, row 1 white
    Bytes out(8, kMark);
    ASSERT_EQ(vqx::colorconv::ConvertRgb32ToPackedYuv(frame, in.data(), in.size(), out.data(), out.size()),
              vqx::colorconv::kConverted);
    EXPECT_EQ(out, (Bytes{128, 128, 230, 0, 128, 128, 16, 0}));
}

// 3x3 RGB32 in and packed output are both 36 bytes; 35 on either side is refused, and the output
// is unchanged.
TEST(Rgb32ToPackedYuvTest, RefusesBuffersSmallerThanTheFrame) {
    const FrameGeometry frame{3, 3};
    Bytes in(36, 7);
    Bytes out(36, kMark);
    EXPECT_EQ(vqx::colorconv::ConvertRgb32ToPackedYuv(frame, in.data(), 35, out.data(), out.size()),
              vqx::colorconv::kRefused);
    EXPECT_EQ(vqx::colorconv::ConvertRgb32ToPackedYuv(frame, in.data(), in.size(), out.data(), 35),
              vqx::colorconv::kRefused);
    EXPECT_EQ(out, Bytes(36, kMark));
}

}  // namespace
