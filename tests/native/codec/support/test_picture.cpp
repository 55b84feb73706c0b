#include "test_picture.h"

#include <cmath>

namespace vqx::test {

namespace {

constexpr int kMarginPixels = 512;
constexpr int kNoiseFrames = 7;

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
            // Smooth bands and blocks (like windows and text) over a grain of fine detail.
            const int bands = ((x / 40 + y / 24) & 1) ? 150 : 90;
            const int stripes = ((x / 3) & 1) * 30;
            const int grain = static_cast<int>(NextRandom(&seed) % 24);
            m_luma[static_cast<std::size_t>(y) * m_textureWidth + x] =
                static_cast<std::uint8_t>(20 + (bands + stripes + grain + x / 16) % 210);
        }
    }
    m_chroma.resize(static_cast<std::size_t>(m_textureWidth / 2) * (m_textureHeight / 2) * 2);
    for (std::size_t i = 0; i < m_chroma.size(); ++i)
        m_chroma[i] = static_cast<std::uint8_t>(96 + (i / 37 + NextRandom(&seed) % 8) % 64);
    m_noise.resize(static_cast<std::size_t>(kNoiseFrames) * width * height);
    for (auto& n : m_noise)
        n = static_cast<std::int8_t>(static_cast<int>(NextRandom(&seed) % 7) - 3);
}

void MovingPicture::Render(int index, std::uint8_t* frame) const {
    const int shiftX = (index * 4) % kMarginPixels;
    const int shiftY = (index * 2) % kMarginPixels;
    const std::int8_t* noise = m_noise.data() + static_cast<std::size_t>(index % kNoiseFrames) * m_width * m_height;
    std::uint8_t* out = frame;
    for (int y = 0; y < m_height; ++y) {
        const std::uint8_t* row = m_luma.data() + static_cast<std::size_t>(y + shiftY) * m_textureWidth + shiftX;
        for (int x = 0; x < m_width; ++x)
            *out++ = static_cast<std::uint8_t>(row[x] + *noise++);
    }
    const int chromaWidth = m_width / 2;
    const int chromaHeight = m_height / 2;
    const int textureChromaWidth = m_textureWidth / 2;
    const std::size_t chromaPlane = static_cast<std::size_t>(textureChromaWidth) * (m_textureHeight / 2);
    for (int plane = 0; plane < 2; ++plane) {
        const std::uint8_t* source = m_chroma.data() + plane * chromaPlane;
        for (int y = 0; y < chromaHeight; ++y) {
            const std::uint8_t* row =
                source + static_cast<std::size_t>(y + shiftY / 2) * textureChromaWidth + shiftX / 2;
            for (int x = 0; x < chromaWidth; ++x)
                *out++ = row[x];
        }
    }
}

double Psnr(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) {
    double sum = 0.0;
    for (std::size_t i = 0; i < size; ++i) {
        const double d = static_cast<double>(a[i]) - b[i];
        sum += d * d;
    }
    if (sum == 0.0)
        return 99.0;
    return 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(size) / sum);
}

}  // namespace vqx::test
