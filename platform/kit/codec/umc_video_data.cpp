/*
 * Describes a frame's plane layout inside one caller-owned buffer. Init lays the planes end to end
 * (Y, U, V for YUV420, otherwise one packed plane) and sums their sizes. SetBufferPointer accepts
 * a buffer only if it holds that many bytes. The plane getters return pointers, pitches and row
 * counts from the stored layout.
 */
#include "umc_video_data.h"

namespace UMC {

namespace {

// The bit depth each format implies; Init accepts 0 or exactly this value.
int OwnBitDepth(ColorFormat format) {
    return (format == RGB565 || format == RGB555) ? 16 : 8;
}

bool KnownFormat(ColorFormat format) {
    switch (format) {
    case YUV420:
    case RGB32:
    case RGB24:
    case RGB565:
    case RGB555:
        return true;
    }
    return false;
}

}  // namespace

// For YUV420 this is one byte per luma sample.
int VideoData::BytesPerPixel(ColorFormat format) {
    switch (format) {
    case RGB32:
        return 4;
    case RGB24:
        return 3;
    case RGB565:
    case RGB555:
        return 2;
    case YUV420:
        return 1;
    }
    return 0;
}

void VideoData::Clear() {
    *this = VideoData();
}

Status VideoData::Init(int width, int height, ColorFormat format, int bitDepth) {
    // Starting from an empty descriptor means a refused Init leaves no planes, so SetBufferPointer
    // then reports UMC_ERR_NOT_INITIALIZED.
    Clear();
    if (!KnownFormat(format))
        return UMC_ERR_UNSUPPORTED;
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension)
        return UMC_ERR_INVALID_PARAMS;
    if (bitDepth != 0 && bitDepth != OwnBitDepth(format))
        return UMC_ERR_UNSUPPORTED;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    if (format == YUV420) {
        // Odd sizes are refused so that each chroma plane is exactly half the luma plane in both
        // directions.
        if ((width | height) & 1)
            return UMC_ERR_INVALID_PARAMS;
        m_planeCount = 3;
        m_pitch[0] = w;
        m_rows[0] = h;
        m_pitch[1] = m_pitch[2] = w / 2;
        m_rows[1] = m_rows[2] = h / 2;
    } else {
        m_planeCount = 1;
        // RGB24 at width 3 gives a pitch of 9; rows are packed with no padding.
        m_pitch[0] = w * static_cast<std::size_t>(BytesPerPixel(format));
        m_rows[0] = h;
    }
    for (int p = 0; p < m_planeCount; ++p) {
        // Example: a 4x2 YUV420 frame puts Y at 0 (8 bytes), U at 8 (2 bytes) and V at 10, for a
        // mapping size of 12.
        m_offset[p] = m_mappingSize;
        m_mappingSize += m_pitch[p] * m_rows[p];
    }
    m_width = width;
    m_height = height;
    m_format = format;
    return UMC_OK;
}

Status VideoData::SetBufferPointer(std::uint8_t* buffer, std::size_t size) {
    // Cleared first, so any refusal leaves the descriptor without a buffer.
    m_buffer = nullptr;
    if (m_planeCount == 0)
        return UMC_ERR_NOT_INITIALIZED;
    if (buffer == nullptr)
        return UMC_ERR_NULL_PTR;
    if (size < m_mappingSize)
        return UMC_ERR_NOT_ENOUGH_BUFFER;
    m_buffer = buffer;
    return UMC_OK;
}

std::uint8_t* VideoData::GetPlanePointer(int plane) const {
    // Null without a buffer, or for a plane outside 0 to the plane count minus 1.
    if (m_buffer == nullptr || plane < 0 || plane >= m_planeCount)
        return nullptr;
    return m_buffer + m_offset[plane];
}

std::size_t VideoData::GetPlanePitch(int plane) const {
    return (plane < 0 || plane >= m_planeCount) ? 0 : m_pitch[plane];
}

std::size_t VideoData::GetPlaneRows(int plane) const {
    return (plane < 0 || plane >= m_planeCount) ? 0 : m_rows[plane];
}

}  // namespace UMC
