/*
 * Builds a synthetic 4:2:0 picture once, then renders numbered frames of it: a still, desktop-like
 * texture with a centred window whose content scrolls, plus noise on luma. The constructor makes
 * the luma and chroma textures kMarginPixels larger than the frame in each direction, so the
 * scrolled window can read past the frame edge. It also precomputes kNoiseFrames frames of noise
 * in the range -3 to 3. Render only reads this state, so one picture can render any index in any
 * order.
 */
#include "test_picture.h"

#include <cmath>

namespace vqx::test {

namespace {

// This is both the texture margin and the scroll period: shifts wrap at this size, so reads for
// the moving window stay inside the texture.
constexpr int kMarginPixels = 512;
constexpr int kNoiseFrames = 7;

// One xorshift step with shifts 13, 17 and 5. A nonzero state never becomes zero, and the fixed
// seed makes the noise the same on every run.
std::uint32_t NextRandom(std::uint32_t* state) {
    *state ^= *state << 13;
    *state ^= *state >> 17;
    *state ^= *state << 5;
    return *state;
}

}  // namespace

MovingPicture::MovingPicture(int width, int height)
    : m_width(width),
      m_height(height),
      m_frameBytes(static_cast<std::size_t>(width) * height * 3 / 2),
      m_textureWidth(width + kMarginPixels),
      m_textureHeight(height + kMarginPixels) {
    std::uint32_t seed = 12345;
    m_luma.resize(static_cast<std::size_t>(m_textureWidth) * m_textureHeight);
    for (int y = 0; y < m_textureHeight; ++y) {
        for (int x = 0; x < m_textureWidth; ++x) {
            // Flat panels with lines of text-like strokes, like a desktop.
            const int panel = ((x / 96 + y / 64) & 1) ? 170 : 70;
            // Text rows are the first band of every six 12-row bands (rows 0-11, 72-83 and so on).
            // Within them, text covers the first 80 of every 120 columns, and strokes add 40 to 2
            // of every 12 pixels.
            const bool textLine = (y / 12) % 6 == 0 && (x % 120) < 80;
            const int strokes = textLine && x % 12 < 2 ? 40 : 0;
            // The sum is taken modulo 216 before adding 16, so luma stays within 16..231. The x /
            // 32 term adds a slow horizontal ramp.
            m_luma[static_cast<std::size_t>(y) * m_textureWidth + x] =
                static_cast<std::uint8_t>(16 + (panel + strokes + x / 32) % 216);
        }
    }
    const int chromaWidth = m_textureWidth / 2;
    const int chromaHeight = m_textureHeight / 2;
    m_chroma.resize(static_cast<std::size_t>(chromaWidth) * chromaHeight * 2);
    for (int plane = 0; plane < 2; ++plane) {
        for (int y = 0; y < chromaHeight; ++y) {
            for (int x = 0; x < chromaWidth; ++x) {
                // The U plane comes first and then V. Each is 128 minus (U) or plus (V) a block
                // pattern of 0 to 48 in steps of 12, so U spans 80..128 and V 128..176.
                m_chroma[(static_cast<std::size_t>(plane) * chromaHeight + y) * chromaWidth + x] =
                    static_cast<std::uint8_t>(128 + (plane ? 1 : -1) * ((x / 48 + y / 32) % 5) * 12);
            }
        }
    }
    // Noise covers luma only, one full frame per noise index. Each value is 0..6 minus 3.
    m_noise.resize(static_cast<std::size_t>(kNoiseFrames) * width * height);
    for (auto& n : m_noise)
        n = static_cast<std::int8_t>(static_cast<int>(NextRandom(&seed) % 7) - 3);
}

void MovingPicture::Render(int index, std::uint8_t* frame) const {
    // A window in the middle scrolls over a still desktop; every frame carries fresh noise.
    const int shiftX = (index * 4) % kMarginPixels;
    // Both shifts wrap at kMarginPixels, so the window scroll repeats every 128 frames
    // horizontally (4 px per frame) and every 256 vertically (2 px per frame).
    const int shiftY = (index * 2) % kMarginPixels;
    const int left = m_width / 4;
    const int right = m_width - m_width / 4;
    const int top = m_height / 4;
    const int bottom = m_height - m_height / 4;
    // index % kNoiseFrames picks one of the stored noise frames, so the noise pattern repeats
    // every 7 frames.
    const std::int8_t* noise = m_noise.data() + static_cast<std::size_t>(index % kNoiseFrames) * m_width * m_height;
    std::uint8_t* out = frame;
    for (int y = 0; y < m_height; ++y) {
        const bool windowRow = y >= top && y < bottom;
        const std::uint8_t* still = m_luma.data() + static_cast<std::size_t>(y) * m_textureWidth;
        const std::uint8_t* moving = m_luma.data() + static_cast<std::size_t>(y + shiftY) * m_textureWidth + shiftX;
        // Texture values of 16..231 plus noise of -3..3 stay within a byte, so the cast never
        // wraps.
        for (int x = 0; x < m_width; ++x) {
            const bool inWindow = windowRow && x >= left && x < right;
            *out++ = static_cast<std::uint8_t>((inWindow ? moving[x] : still[x]) + *noise++);
        }
    }
    const int chromaWidth = m_width / 2;
    const int chromaHeight = m_height / 2;
    const int textureChromaWidth = m_textureWidth / 2;
    const std::size_t chromaPlane = static_cast<std::size_t>(textureChromaWidth) * (m_textureHeight / 2);
    // The chroma planes follow luma in the frame, U then V, each at half width and height. The
    // window bounds and shifts are halved, and chroma gets no noise.
    for (int plane = 0; plane < 2; ++plane) {
        const std::uint8_t* source = m_chroma.data() + plane * chromaPlane;
        for (int y = 0; y < chromaHeight; ++y) {
            const bool windowRow = y >= top / 2 && y < bottom / 2;
            const std::uint8_t* still = source + static_cast<std::size_t>(y) * textureChromaWidth;
            const std::uint8_t* moving = source + static_cast<std::size_t>(y + shiftY / 2) * textureChromaWidth + shiftX / 2;
            for (int x = 0; x < chromaWidth; ++x) {
                const bool inWindow = windowRow && x >= left / 2 && x < right / 2;
                *out++ = inWindow ? moving[x] : still[x];
            }
        }
    }
}

}  // namespace vqx::test
