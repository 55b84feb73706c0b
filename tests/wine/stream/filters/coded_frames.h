#pragma once
// Coded-frame-like test content: frame k has a size from 1 byte to 200 KB and bytes that only it has.
#include <cstdint>
#include <cstring>

namespace stream_test {

constexpr std::uint32_t kMaxTestFrame = 200 * 1024;

inline std::uint32_t TestFrameSize(std::uint32_t k) {
    std::uint32_t x = k * 2654435761u + 12345u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return 8 + x % (kMaxTestFrame - 7);  // 8 .. 200 KB: room for the frame number
}

inline std::uint8_t TestFrameByte(std::uint32_t k, std::uint32_t i) {
    return static_cast<std::uint8_t>(k * 31u + i * 7u + (i >> 9));
}

// Writes frame k into `data` (at least TestFrameSize(k) bytes); returns its size.
inline std::uint32_t WriteTestFrame(std::uint32_t k, std::uint8_t* data) {
    const std::uint32_t size = TestFrameSize(k);
    std::memcpy(data, &k, 4);
    for (std::uint32_t i = 4; i < size; ++i) data[i] = TestFrameByte(k, i);
    return size;
}

// TRUE when `data` of `length` bytes is exactly one test frame; its number goes to *k.
inline bool IsTestFrame(const std::uint8_t* data, std::uint32_t length, std::uint32_t* k) {
    if (length < 8) return false;
    std::memcpy(k, data, 4);
    if (TestFrameSize(*k) != length) return false;
    for (std::uint32_t i = 4; i < length; ++i)
        if (data[i] != TestFrameByte(*k, i)) return false;
    return true;
}

}  // namespace stream_test
