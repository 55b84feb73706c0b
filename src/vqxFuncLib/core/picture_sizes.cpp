#include "core/picture_sizes.h"

namespace vqx {

bool LookupPictureSizes(std::int32_t resolutionIndex, PictureSizes& sizes) {
    // Widths and heights padded for the codec where the display size is not a multiple of 16.
    static constexpr PictureSizes kTable[] = {
        {640, 480, 640, 480},    {800, 608, 800, 600},   {1024, 768, 1024, 768},
        {736, 480, 720, 480},    {1280, 720, 1280, 720}, {1920, 1088, 1920, 1080},
    };
    if (resolutionIndex < 1 || resolutionIndex > static_cast<std::int32_t>(sizeof kTable / sizeof kTable[0]))
        return false;
    sizes = kTable[resolutionIndex - 1];
    return true;
}

}  // namespace vqx
