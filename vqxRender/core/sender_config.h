#pragma once
// The settings record of one sending station: one field per key of its configuration file.

#include <cstdint>

namespace vqx {

// Text fields hold zero-terminated UTF-16 texts: each holds one unit less than its size.
struct SenderConfig {
    std::uint16_t FPS;
    std::int32_t Width;
    std::int32_t Height;
    char16_t WinTitle[513];
    char16_t WinFile[260];
    std::uint8_t Mouse;
    std::int32_t TrimL;
    std::int32_t TrimT;
    std::int32_t TrimR;
    std::int32_t TrimB;
    std::int32_t Select;
    std::uint32_t Bitrate;
    char16_t IP[16];
    std::uint16_t Port;
    std::uint16_t TTL;
    std::int32_t MulticastEnable;
    char16_t NIC[129];
    char16_t LocalIP[16];
    char16_t MultiIP[16];
    std::uint8_t RSW;
};

// The values that Load puts in place of a configuration file that does not exist.
SenderConfig MissingFileConfig();

}  // namespace vqx
