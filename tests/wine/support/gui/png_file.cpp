/*
 * Writes a BGRX picture as an uncompressed PNG built wholly in memory and saved with one write.
 * WritePngFromBgrx turns the rows into filter-less RGB scanlines, StoredZlib wraps them in stored
 * deflate blocks with an Adler-32 trailer, and PutChunk frames IHDR, IDAT and IEND with lengths
 * and CRC-32s.
 */
#include "png_file.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace vqx_test::gui {
namespace {

// The CRC-32 that PNG uses; the table is built once, and crc lets a checksum continue over more
// data.
uint32_t Crc32(const unsigned char* data, size_t size, uint32_t crc = 0) {
    static const auto table = [] {
        std::vector<uint32_t> values(256);
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            values[n] = c;
        }
        return values;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBigEndian(std::vector<unsigned char>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// The CRC covers the type and data but not the length, so its span starts after the length.
void PutChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored deflate blocks.
std::vector<unsigned char> StoredZlib(const std::vector<unsigned char>& raw) {
    // A stored block's length field has 16 bits, so 65535 bytes is the most one block holds.
    constexpr size_t kBlock = 65535;
    std::vector<unsigned char> out = {0x78, 0x01};
    size_t offset = 0;
    // do-while writes one final empty block for empty input, so 0 bytes still give a valid stream.
    do {
        size_t length = raw.size() - offset < kBlock ? raw.size() - offset : kBlock;
        bool last = offset + length == raw.size();
        // 1 marks the final stored block; then LEN little-endian and its complement NLEN: 300
        // bytes give 2C 01 D3 FE.
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<unsigned char>(length));
        out.push_back(static_cast<unsigned char>(length >> 8));
        out.push_back(static_cast<unsigned char>(~length));
        out.push_back(static_cast<unsigned char>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<ptrdiff_t>(offset),
                   raw.begin() + static_cast<ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

bool WritePngFromBgrx(const std::wstring& path, const unsigned char* pixels, int width, int height, size_t stride) {
    if (!pixels || width <= 0 || height <= 0) return false;
    std::vector<unsigned char> raw;
    // One filter byte plus three bytes per pixel per row: 100 by 50 pixels needs 50 × 301 = 15050
    // bytes.
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = pixels + static_cast<size_t>(y) * stride;
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            // Bytes 2, 1 and 0 of each four-byte pixel give red, green, blue; the fourth is
            // dropped.
            raw.push_back(row[x * 4 + 2]);
            raw.push_back(row[x * 4 + 1]);
            raw.push_back(row[x * 4 + 0]);
        }
    }
    std::vector<unsigned char> header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter method, no interlace

    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", StoredZlib(raw));
    PutChunk(file, "IEND", {});

    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out) return false;
    bool written = fwrite(file.data(), 1, file.size(), out) == file.size();
    return fclose(out) == 0 && written;
}

}  // namespace vqx_test::gui
