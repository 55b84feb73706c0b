#pragma once
// A byte buffer and the count of valid bytes at its start.

#include <cstddef>
#include <cstdint>

#include "umc_structures.h"

namespace UMC {

class MediaData {
public:
    // Points the descriptor at a buffer of size bytes; the data size becomes 0.
    // A null buffer with a non-zero size is refused and leaves the descriptor empty.
    Status SetBufferPointer(std::uint8_t* buffer, std::size_t size);

    // Refused when larger than the buffer.
    Status SetDataSize(std::size_t size);

    std::size_t GetDataSize() const { return m_dataSize; }
    std::size_t GetBufferSize() const { return m_bufferSize; }
    std::uint8_t* GetBufferPointer() const { return m_buffer; }
    // The valid bytes start at the buffer's start.
    std::uint8_t* GetDataPointer() const { return m_buffer; }

private:
    std::uint8_t* m_buffer = nullptr;
    std::size_t m_bufferSize = 0;
    std::size_t m_dataSize = 0;
};

}  // namespace UMC
