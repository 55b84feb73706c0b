#pragma once
// The settings record of the desktop capture filter (property id 0 of AMPROPSETID_Pin): 72 bytes,
// little-endian, packed (the window handle at offset 4 is not aligned).

#include <cstdint>

namespace vqx {

#pragma pack(push, 1)
struct DeskCapSettings {
    std::int32_t reserved0;      // always 1
    std::uint64_t sourceWindow;  // window handle of the window to capture
    std::uint8_t reserved12[16];
    std::int32_t frameRate;
    std::int32_t showCursor;
    std::int32_t trimLeft;
    std::int32_t trimTop;
    std::int32_t trimRight;
    std::int32_t trimBottom;
    std::int32_t reserved52;  // always 1
    std::int32_t codedWidth;
    std::int32_t codedHeight;
    std::int32_t displayWidth;
    std::int32_t displayHeight;
};
#pragma pack(pop)
static_assert(sizeof(DeskCapSettings) == 72, "DeskCapSettings is 72 bytes");

}  // namespace vqx
