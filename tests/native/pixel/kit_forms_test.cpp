// The vector forms of the kit's BGR to YCbCr 4:2:0 conversion against the plain form, bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "kit/base/cpu_variant.h"
#include "kit/pixel/bgr_to_yuv420.h"
#include "kit/pixel/mirror.h"
#include "pixel_test_support.h"

namespace {

using vqx::kit::BgrLayout;
using vqx::kit::CpuVariant;
using vqx::pixeltest::ScopedVariant;

// Random bytes come from a seed; Smooth bytes come from SmoothBytes for the frame's size and bytes
// per pixel.
enum class Picture { Random, Smooth };

struct Size {
    int width;
    int height;
};

// Odd and even, below and around the vector widths (8 and 16 pixels), and a real picture size.
const Size kSizes[] = {{2, 2},  {3, 2},  {2, 3},  {4, 4},  {5, 5},  {7, 6},  {8, 2},   {9, 4},   {15, 3},
                       {16, 6}, {17, 7}, {18, 2}, {23, 5}, {31, 8}, {32, 4}, {33, 10}, {34, 9},  {47, 6},
                       {63, 2}, {64, 5}, {65, 4}, {66, 7}, {97, 3}, {130, 6}, {641, 11}, {640, 12}};

struct Frame {
    std::vector<std::uint8_t> pixels;  // exactly as long as the rows reach, so any read past them is caught
    std::vector<std::uint8_t> planes;  // exactly the planes' span, filled with a mark
    // Distance in bytes between row starts: the row's bytes plus padding.
    std::ptrdiff_t step;
    int width;
    int height;

    // Y takes stride width, U starts at area and V at area plus area/4, with both chroma planes at
    // stride width/2. For 5x5, U starts at 25 and V at 31, so the 2x2 U plane is followed by 2
    // unused bytes.
    vqx::kit::Yuv420Planes Planes() {
        const std::size_t area = static_cast<std::size_t>(width) * height;
        return {planes.data(), width, planes.data() + area, planes.data() + area + area / 4, width / 2};
    }
};

Frame MakeFrame(BgrLayout layout, Size size, Picture picture, int rowPadding, unsigned seed) {
    const int bpp = vqx::kit::BytesPerPixel(layout);
    const int rowBytes = size.width * bpp;
    const std::ptrdiff_t step = rowBytes + rowPadding;
    // No padding follows the last row: 3 rows of 12 bytes with padding 5 give 17 * 2 + 12 = 46
    // bytes.
    const std::size_t length = static_cast<std::size_t>(step) * (size.height - 1) + rowBytes;
    std::vector<std::uint8_t> pixels = picture == Picture::Random
                                           ? vqx::pixeltest::RandomBytes(length, seed)
                                           : vqx::pixeltest::SmoothBytes(size.width, size.height, bpp);
    pixels.resize(length);  // a smooth picture with padded rows keeps its bytes, shifted; still deterministic
    const std::size_t area = static_cast<std::size_t>(size.width) * size.height;
    // This matches Planes(): for 5x5 it is 25 + 6 + 4 = 35 bytes, all set to 0xA5 so unwritten
    // bytes can be compared too.
    const std::size_t span = area + area / 4 + static_cast<std::size_t>(size.width / 2) * (size.height / 2);
    return {pixels, std::vector<std::uint8_t>(span, 0xA5), step, size.width, size.height};
}

// The parameters are the vector variant, the pixel layout and the picture kind; SetUp skips any
// variant the processor lacks.
class KitFormsTest : public ::testing::TestWithParam<std::tuple<CpuVariant, BgrLayout, Picture>> {
protected:
    void SetUp() override {
        if (!vqx::kit::CpuVariantAvailable(std::get<0>(GetParam()))) {
            GTEST_SKIP() << "processor lacks " << vqx::kit::CpuVariantName(std::get<0>(GetParam()));
        }
    }
    CpuVariant Variant() const { return std::get<0>(GetParam()); }
    BgrLayout Layout() const { return std::get<1>(GetParam()); }
    Picture Kind() const { return std::get<2>(GetParam()); }
};

TEST_P(KitFormsTest, ConvertsAsThePlainForm) {
    unsigned seed = 1;
    for (const Size& size : kSizes) {
        for (int padding : {0, 5}) {
            Frame plain = MakeFrame(Layout(), size, Kind(), padding, seed);
            // The copy gives both forms identical pixels and identically marked planes.
            Frame vector = plain;
            {
                // The Scalar result is the reference every vector form must match byte for byte.
                ScopedVariant scalar(CpuVariant::Scalar);
                vqx::kit::BgrToYuv420(Layout(), plain.pixels.data(), plain.step, plain.Planes(), size.width,
                                      size.height);
            }
            {
                ScopedVariant form(Variant());
                // Forcing must succeed, since SetUp already skipped variants the processor lacks.
                ASSERT_TRUE(form.Forced());
                vqx::kit::BgrToYuv420(Layout(), vector.pixels.data(), vector.step, vector.Planes(), size.width,
                                      size.height);
            }
            // Comparing the whole plane vectors also checks that both forms leave the same mark
            // bytes unwritten.
            ASSERT_EQ(plain.planes, vector.planes) << size.width << "x" << size.height << " padding " << padding;
            ++seed;
        }
    }
}

// Flipping rewrites the source as well, so both the planes and the flipped pixels must match;
// padding 3 here differs from the 5 above.
TEST_P(KitFormsTest, FlipsAndConvertsAsThePlainForm) {
    unsigned seed = 100;
    for (const Size& size : kSizes) {
        for (int padding : {0, 3}) {
            Frame plain = MakeFrame(Layout(), size, Kind(), padding, seed);
            Frame vector = plain;
            {
                ScopedVariant scalar(CpuVariant::Scalar);
                vqx::kit::FlipBgrToYuv420(Layout(), plain.pixels.data(), plain.step, plain.Planes(), size.width,
                                          size.height);
            }
            {
                ScopedVariant form(Variant());
                vqx::kit::FlipBgrToYuv420(Layout(), vector.pixels.data(), vector.step, vector.Planes(), size.width,
                                          size.height);
            }
            ASSERT_EQ(plain.planes, vector.planes) << size.width << "x" << size.height << " padding " << padding;
            ASSERT_EQ(plain.pixels, vector.pixels) << size.width << "x" << size.height << " padding " << padding;
            ++seed;
        }
    }
}

std::string FormName(const ::testing::TestParamInfo<KitFormsTest::ParamType>& info) {
    // Indexed by the BgrLayout value, so the order must follow the layouts: Bgr32, Bgr24, Rgb555,
    // Rgb565.
    static const char* const kLayouts[] = {"Bgr32", "Bgr24", "Rgb555", "Rgb565"};
    return std::string(vqx::kit::CpuVariantName(std::get<0>(info.param))) + "_" +
           kLayouts[static_cast<int>(std::get<1>(info.param))] +
           (std::get<2>(info.param) == Picture::Random ? "_random" : "_smooth");
}

// Scalar is left out as the reference. Two vector variants, four layouts and two picture kinds
// give 16 cases.
INSTANTIATE_TEST_SUITE_P(VectorForms, KitFormsTest,
                         ::testing::Combine(::testing::Values(CpuVariant::Sse2, CpuVariant::Avx2),
                                            ::testing::Values(BgrLayout::Bgr32, BgrLayout::Bgr24, BgrLayout::Rgb555,
                                                              BgrLayout::Rgb565),
                                            ::testing::Values(Picture::Random, Picture::Smooth)),
                         FormName);

// With step 4 the three rows are bytes 0-3, 4-7 and 8-11. They come back reversed even though the
// status is a size error and the planes keep their mark.
TEST(KitFlipTest, FlipsTheRowsOfAFrameThatIsTooSmallToConvert) {
    std::vector<std::uint8_t> column = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 1 x 3 RGB32
    std::vector<std::uint8_t> planes(4, 0xA5);
    const vqx::kit::Yuv420Planes out{planes.data(), 1, planes.data() + 1, planes.data() + 2, 0};
    EXPECT_EQ(vqx::kit::FlipBgrToYuv420(BgrLayout::Bgr32, column.data(), 4, out, 1, 3), vqx::kit::kStatusSizeError);
    EXPECT_EQ(column, (std::vector<std::uint8_t>{9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}));
    EXPECT_EQ(planes, std::vector<std::uint8_t>(4, 0xA5));
}

// The first call gives a step shorter than its row, the second a null buffer; each gets its own
// status, and the bytes stay put.
TEST(KitFlipTest, MirrorRefusesAStepShorterThanARow) {
    std::vector<std::uint8_t> rows = {1, 2, 3, 4};
    EXPECT_EQ(vqx::kit::MirrorInPlace(rows.data(), 1, 2, 2), vqx::kit::kStatusSizeError);
    EXPECT_EQ(vqx::kit::MirrorInPlace(nullptr, 2, 2, 2), vqx::kit::kStatusNullPointer);
    EXPECT_EQ(rows, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

}  // namespace
