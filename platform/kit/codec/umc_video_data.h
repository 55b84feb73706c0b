#pragma once
// Descriptor of one frame in caller-owned memory: planes follow one another, each row packed at
// width x bytes per pixel (the chroma planes of 4:2:0 at width / 2, height / 2); each plane holds its top row
// first, or its bottom row first when set so.

#include <cstddef>
#include <cstdint>

#include "umc_structures.h"

namespace UMC {

class VideoData {
public:
    static constexpr int kMaxPlanes = 3;
    static constexpr int kMaxDimension = 16384;

    // Describes a width x height frame; bitDepth is the bits per sample, 0 for the format's own
    // (8; 16 for the 16-bit word formats). Refused for sizes of 0 or below or above kMaxDimension,
    // odd sizes in 4:2:0, or another depth; a refused Init leaves the descriptor empty.
    // Any buffer set before is dropped.
    Status Init(int width, int height, ColorFormat format, int bitDepth = 0);

    // Points the planes into a buffer that must hold GetMappingSize() bytes; a smaller size, a null
    // buffer or an uninitialised descriptor is refused and leaves no buffer set.
    Status SetBufferPointer(std::uint8_t* buffer, std::size_t size);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    ColorFormat GetColorFormat() const { return m_format; }
    int GetNumPlanes() const { return m_planeCount; }
    // Bytes of the whole frame.
    std::size_t GetMappingSize() const { return m_mappingSize; }
    // Null when no buffer is set or the plane does not exist.
    std::uint8_t* GetPlanePointer(int plane) const;
    std::size_t GetPlanePitch(int plane) const;
    std::size_t GetPlaneRows(int plane) const;
    bool HasBuffer() const { return m_buffer != nullptr; }
    // Rows stored bottom row first in every plane (a bottom-up picture); Init sets top row first.
    void SetBottomUp(bool bottomUp) { m_bottomUp = bottomUp; }
    bool IsBottomUp() const { return m_bottomUp; }

    static int BytesPerPixel(ColorFormat format);

private:
    void Clear();

    int m_width = 0;
    int m_height = 0;
    ColorFormat m_format = YUV420;
    int m_planeCount = 0;
    std::size_t m_pitch[kMaxPlanes] = {};
    std::size_t m_rows[kMaxPlanes] = {};
    std::size_t m_offset[kMaxPlanes] = {};
    std::size_t m_mappingSize = 0;
    std::uint8_t* m_buffer = nullptr;
    bool m_bottomUp = false;
};

}  // namespace UMC
