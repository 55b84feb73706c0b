/*
 * Tracks a caller-owned byte buffer and how much of it holds data. Both setters keep the data size
 * within the buffer size, which lets the encoder compute the free room by subtraction.
 */
#include "umc_media_data.h"

namespace UMC {

Status MediaData::SetBufferPointer(std::uint8_t* buffer, std::size_t size) {
    m_dataSize = 0;
    if (buffer == nullptr && size != 0) {
        m_buffer = nullptr;
        m_bufferSize = 0;
        return UMC_ERR_NULL_PTR;
    }
    m_buffer = buffer;
    m_bufferSize = size;
    return UMC_OK;
}

Status MediaData::SetDataSize(std::size_t size) {
    if (size > m_bufferSize)
        return UMC_ERR_NOT_ENOUGH_BUFFER;
    m_dataSize = size;
    return UMC_OK;
}

}  // namespace UMC
