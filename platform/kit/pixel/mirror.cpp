/*
 * Mirrors a buffer top to bottom by swapping row pairs from the outside in. Each pair is exchanged
 * through a small stack piece.
 */
#include "kit/pixel/mirror.h"

#include <algorithm>
#include <cstring>

namespace vqx::kit {
namespace {

void SwapBytes(std::uint8_t* a, std::uint8_t* b, int count) {
    constexpr int kPiece = 256;
    std::uint8_t held[kPiece];
    // Works 256 bytes at a time, so a row of any length needs no heap; the last piece is shorter.
    for (int done = 0; done < count; done += kPiece) {
        int n = std::min(kPiece, count - done);
        std::memcpy(held, a + done, n);
        std::memcpy(a + done, b + done, n);
        std::memcpy(b + done, held, n);
    }
}

}  // namespace

KitStatus MirrorInPlace(std::uint8_t* buffer, std::ptrdiff_t step, int rowBytes, int rows) {
    if (buffer == nullptr) {
        return kStatusNullPointer;
    }
    // The step must cover a row only when at least two rows are swapped; 0 or 1 rows do nothing.
    if (rowBytes < 0 || rows < 0 || (rows > 1 && step < rowBytes)) {
        return kStatusSizeError;
    }
    // With 5 rows: 0<->4 and 1<->3 are swapped, and row 2 stays.
    for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        SwapBytes(buffer + top * step, buffer + bottom * step, rowBytes);
    }
    return kStatusOk;
}

}  // namespace vqx::kit
