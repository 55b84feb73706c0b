#pragma once
// The kit's 8-bit mirror in place about the horizontal axis.

#include <cstddef>
#include <cstdint>

#include "kit/pixel/kit_status.h"

namespace vqx::kit {

// Swaps row r with row rows - 1 - r; each row is rowBytes bytes, rows start step bytes apart.
KitStatus MirrorInPlace(std::uint8_t* buffer, std::ptrdiff_t step, int rowBytes, int rows);

}  // namespace vqx::kit
