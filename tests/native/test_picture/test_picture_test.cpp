// The end-to-end measures: the counter must survive the way a receiver shows a picture, a damaged bar
// code must not read as some other counter, and the PSNR must be the textbook figure.
#include "test_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vqx::test {
namespace {

struct Image {
    Image(int width, int height) : bytes(static_cast<std::size_t>(width) * height * 4), view{bytes.data(), width, height, width * 4} {}
    std::vector<std::uint8_t> bytes;
    ImageView view;
};

// Display and coded sizes of the six picture sizes the sender offers.
const ShownGeometry kGeometries[] = {
    {640, 480, 640, 480},   {800, 600, 800, 608},   {1024, 768, 1024, 768},
    {720, 480, 736, 480},   {1280, 720, 1280, 720}, {1920, 1080, 1920, 1088},
};

Image Shown(std::uint32_t counter, const ShownGeometry& g) {
    Image source(g.displayWidth, g.displayHeight);
    DrawTestPicture(counter, source.view);
    Image shown(g.displayWidth, g.displayHeight);
    RenderShownPicture(source.view, g, shown.view);
    return shown;
}

TEST(TestPicture, CounterSurvivesEveryShownGeometry) {
    for (const ShownGeometry& g : kGeometries)
        for (std::uint32_t counter : {0u, 1u, 0xA5A5A5u, 123456u, kCounterMask}) {
            const Image shown = Shown(counter, g);
            std::uint32_t read = 0;
            ASSERT_TRUE(ReadCounter(shown.view, g, &read)) << g.codedWidth << "x" << g.codedHeight;
            EXPECT_EQ(read, counter) << g.codedWidth << "x" << g.codedHeight;
            // The top-left part alone is enough.
            int width = 0;
            int height = 0;
            BarCodeExtent(g, &width, &height);
            const ImageView corner{shown.view.pixels, width, height, shown.view.stride};
            ASSERT_TRUE(ReadCounter(corner, g, &read));
            EXPECT_EQ(read, counter);
            const ImageView tooSmall{shown.view.pixels, width - 1, height, shown.view.stride};
            EXPECT_FALSE(ReadCounter(tooSmall, g, &read));
        }
}

TEST(TestPicture, DamagedBarCodeIsNotRead) {
    const ShownGeometry& g = kGeometries[0];
    struct Damage {
        const char* what;
        int x, y;    // a point inside the damaged cell
        int level;   // grey level painted over the whole cell
    };
    // Cell 5 of the counter row (x 124..143, y 24..43) and of the complement row below it.
    const Damage damages[] = {
        {"counter cell made grey", 134, 34, 128},
        {"counter cell flipped to match its complement", 134, 34, -1},
        {"complement cell flipped", 134, 54, -1},
    };
    for (const Damage& d : damages) {
        Image shown = Shown(0, g);  // counter 0: counter row black, complement row white
        const int level = d.level >= 0 ? d.level : (d.y < 44 ? 255 : 0);
        for (int y = d.y - 10; y < d.y + 10; ++y)
            for (int x = d.x - 10; x < d.x + 10; ++x)
                for (int k = 0; k < 3; ++k) shown.view.Row(y)[4 * x + k] = static_cast<std::uint8_t>(level);
        std::uint32_t read = 0;
        EXPECT_FALSE(ReadCounter(shown.view, g, &read)) << d.what;
    }
}

TEST(TestPicture, ShownPictureIsBlackOutsideTheSentPicture) {
    const ShownGeometry& g = kGeometries[1];  // 800 x 608 coded, 800 x 600 shown: the last rows are black
    const Image shown = Shown(7, g);
    const std::uint8_t* lastRow = shown.view.Row(599);
    const std::uint8_t* firstRow = shown.view.Row(0);
    int lastSum = 0;
    int firstSum = 0;
    for (int x = 0; x < 800; ++x) {
        lastSum += lastRow[4 * x] + lastRow[4 * x + 1] + lastRow[4 * x + 2];
        firstSum += firstRow[4 * x] + firstRow[4 * x + 1] + firstRow[4 * x + 2];
    }
    EXPECT_EQ(lastSum, 0);
    EXPECT_GT(firstSum, 0);
}

TEST(TestPicture, PsnrIsTheTextbookFigure) {
    Image a(640, 480);
    Image b(640, 480);
    DrawTestPicture(3, a.view);
    b.bytes = a.bytes;
    EXPECT_EQ(Psnr(a.view, b.view), 200.0);
    // Every sample off by 10: MSE 100, PSNR 10 log10(255^2 / 100).
    for (std::size_t i = 0; i < b.bytes.size(); ++i)
        if (i % 4 != 3) b.bytes[i] = static_cast<std::uint8_t>(a.bytes[i] < 128 ? a.bytes[i] + 10 : a.bytes[i] - 10);
    EXPECT_NEAR(Psnr(a.view, b.view), 28.1308, 1e-3);
    Image c(639, 480);
    EXPECT_EQ(Psnr(a.view, c.view), 0.0);
}

}  // namespace
}  // namespace vqx::test
