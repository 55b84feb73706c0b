#pragma once
// Coded and display picture sizes of each resolution index.

#include <cstdint>

namespace vqx {

struct PictureSizes {
    std::int32_t codedWidth;
    std::int32_t codedHeight;
    std::int32_t displayWidth;
    std::int32_t displayHeight;
};

// The sizes of `resolutionIndex` (1 to 6); false for any other index.
bool LookupPictureSizes(std::int32_t resolutionIndex, PictureSizes& sizes);

}  // namespace vqx
