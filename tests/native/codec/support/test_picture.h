#pragma once
// A moving planar 4:2:0 test picture with fine detail (compared with Psnr of psnr.h).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "psnr.h"

namespace vqx::test {

class MovingPicture {
public:
    MovingPicture(int width, int height);

    // Frame index (w x h x 3 / 2 bytes: Y, U, V): a detailed texture that drifts a few pixels per frame,
    // with a little fresh noise in every frame.
    void Render(int index, std::uint8_t* frame) const;

    std::size_t FrameBytes() const { return m_frameBytes; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    int m_width;
    int m_height;
    std::size_t m_frameBytes;
    int m_textureWidth;
    int m_textureHeight;
    std::vector<std::uint8_t> m_luma;
    std::vector<std::uint8_t> m_chroma;
    std::vector<std::int8_t> m_noise;
};

}  // namespace vqx::test
