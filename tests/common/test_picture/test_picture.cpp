/*
 * DrawTestPicture paints waves, a moving box and a two-row bar code of the counter.
 * RenderShownPicture predicts the receiver's window by nearest-sample scaling of the coded frame.
 * ReadCounter samples the bar-code cells at the same scaled positions and decodes them, and Psnr
 * compares two pictures. Drawing and reading share kBarOrigin, kCell and kCounterBits, so changing
 * the layout on one side alone breaks the other. ShownX and ShownY map coded points to the window,
 * the reverse of RenderShownPicture's mapping.
 */
#include "test_picture.h"

#include <cmath>
#include <vector>

namespace vqx::test {
namespace {

constexpr int kCounterBits = 24;
constexpr int kBarOrigin = 24;  // top-left corner of the bar code in the source picture
constexpr int kCell = 20;       // side of one bar-code cell
constexpr int kBoxSide = 96;
constexpr double kTwoPi = 6.283185307179586;

void Put(std::uint8_t* pixel, int r, int g, int b) {
    // Bytes are stored in B, G, R, X order, the layout ImageView describes.
    pixel[0] = static_cast<std::uint8_t>(b);
    pixel[1] = static_cast<std::uint8_t>(g);
    pixel[2] = static_cast<std::uint8_t>(r);
    pixel[3] = 0;
}

// One period of a wave of `amplitude` around 128, shifted by `phase` samples.
std::vector<int> Wave(int length, int period, int phase, int amplitude) {
    std::vector<int> wave(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        wave[static_cast<std::size_t>(i)] =
            128 + static_cast<int>(std::lround(amplitude * std::sin(kTwoPi * (i + phase) / period)));
    return wave;
}

void FillRect(const ImageView& image, int left, int top, int width, int height, int r, int g, int b) {
    for (int y = top; y < top + height && y < image.height; ++y)
        for (int x = left; x < left + width && x < image.width; ++x) Put(image.Row(y) + 4 * x, r, g, b);
}

bool CellBit(std::uint32_t counter, int row, int bit) {
    // Cell 0 holds the counter's top bit (bit 23), so reading cells left to right builds the value
    // most significant bit first.
    const bool value = ((counter >> (kCounterBits - 1 - bit)) & 1) != 0;
    return row == 0 ? value : !value;  // the second row is the complement, so a misread shows
}

int Luma(const std::uint8_t* pixel) { return (pixel[0] * 29 + pixel[1] * 150 + pixel[2] * 77) >> 8; }

// The shown pixel that a point of the coded frame lands on.
int ShownX(double codedX, const ShownGeometry& g) { return static_cast<int>(codedX * g.displayWidth / g.codedWidth); }
int ShownY(double codedY, const ShownGeometry& g) { return static_cast<int>(codedY * g.displayHeight / g.codedHeight); }

}  // namespace

void DrawTestPicture(std::uint32_t counter, const ImageView& image) {
    // Motion uses only the low 16 bits; the bar code shows all 24.
    const int c = static_cast<int>(counter & 0xFFFF);
    const std::vector<int> red = Wave(image.width, 640, 8 * c, 90);
    const std::vector<int> green = Wave(image.height, 480, 4 * c, 90);
    // Indexed by x + y, whose largest value is width + height - 2, so width + height entries cover
    // it.
    const std::vector<int> blue = Wave(image.width + image.height, 900, 6 * c, 80);
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* row = image.Row(y);
        for (int x = 0; x < image.width; ++x)
            Put(row + 4 * x, red[static_cast<std::size_t>(x)], green[static_cast<std::size_t>(y)],
                blue[static_cast<std::size_t>(x + y)]);
    }
    // Needs a width above 96 and a height of at least 3. The box moves 7 pixels per counter step
    // and wraps: at 640 wide the modulus is 544, so counter 100 puts it at 700 % 544 = 156.
    const int boxLeft = (c * 7) % (image.width - kBoxSide);
    // The box's top stays in the lower half: at 480 high it is 240 + (3c % 160).
    const int boxTop = image.height / 2 + (c * 3) % (image.height / 3);
    // FillRect clips at the image edges, so a box reaching past the bottom is cut off there.
    FillRect(image, boxLeft, boxTop, kBoxSide, kBoxSide, 240, 230, 40);
    for (int row = 0; row < 2; ++row)
        for (int bit = 0; bit < kCounterBits; ++bit) {
            const int level = CellBit(counter, row, bit) ? 255 : 0;
            // Cell (bit, row) starts at x = 24 + 20·bit and y = 24 + 20·row; bit 23 ends at x =
            // 504, inside a 640-wide picture.
            FillRect(image, kBarOrigin + bit * kCell, kBarOrigin + row * kCell, kCell, kCell, level, level, level);
        }
}

void RenderShownPicture(const ImageView& source, const ShownGeometry& g, const ImageView& shown) {
    for (int y = 0; y < shown.height; ++y) {
        // Pixel centres map back to the coded frame: with display width 640 and coded width 704, x
        // = 0 gives 0.5·704/640 = 0.55, truncated to 0.
        const int codedY = static_cast<int>((y + 0.5) * g.codedHeight / g.displayHeight);
        std::uint8_t* out = shown.Row(y);
        for (int x = 0; x < shown.width; ++x) {
            const int codedX = static_cast<int>((x + 0.5) * g.codedWidth / g.displayWidth);
            // Coded pixels beyond the source picture are the black border the sender adds.
            if (codedX < source.width && codedY < source.height) {
                const std::uint8_t* in = source.Row(codedY) + 4 * codedX;
                // Put takes R, G, B, so passing bytes 2, 1, 0 copies the pixel unchanged.
                Put(out + 4 * x, in[2], in[1], in[0]);
            } else {
                Put(out + 4 * x, 0, 0, 0);
            }
        }
    }
}

void BarCodeExtent(const ShownGeometry& g, int* width, int* height) {
    *width = ShownX(2.0 * kBarOrigin + kCounterBits * kCell, g) + 1;
    *height = ShownY(2.0 * kBarOrigin + 2 * kCell, g) + 1;
}

bool ReadCounter(const ImageView& shown, const ShownGeometry& g, std::uint32_t* counter) {
    int width = 0;
    int height = 0;
    BarCodeExtent(g, &width, &height);
    // The size check keeps the 7×7 sampling below inside the view.
    if (shown.width < width || shown.height < height) return false;
    std::uint32_t value = 0;
    for (int bit = 0; bit < kCounterBits; ++bit) {
        bool read[2];
        for (int row = 0; row < 2; ++row) {
            // The mean luma of the cell's middle, away from its edges where coding rings.
            const int cx = ShownX(kBarOrigin + (bit + 0.5) * kCell, g);
            const int cy = ShownY(kBarOrigin + (row + 0.5) * kCell, g);
            int sum = 0;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) sum += Luma(shown.Row(cy + dy) + 4 * (cx + dx));
            const int mean = sum / 49;
            // A mean between 80 and 176 makes the read fail rather than being forced to a bit.
            if (mean > 80 && mean < 176) return false;  // neither black nor white
            read[row] = mean >= 128;
        }
        // The two rows must disagree, as CellBit draws them.
        if (read[0] == read[1]) return false;
        value = (value << 1) | (read[0] ? 1u : 0u);
    }
    *counter = value;
    return true;
}

double Psnr(const ImageView& a, const ImageView& b) {
    if (a.width != b.width || a.height != b.height) return 0;
    double sum = 0;
    for (int y = 0; y < a.height; ++y) {
        const std::uint8_t* pa = a.Row(y);
        const std::uint8_t* pb = b.Row(y);
        for (int x = 0; x < a.width; ++x)
            for (int k = 0; k < 3; ++k) {
                const double d = static_cast<double>(pa[4 * x + k]) - pb[4 * x + k];
                sum += d * d;
            }
    }
    // The X bytes are skipped, so there are three samples per pixel.
    return PsnrOfSquaredErrors(sum, 3.0 * a.width * a.height);
}

}  // namespace vqx::test
