#include "core/group_address.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vqx {

void FormatGroupAddress(std::uint16_t channel, char (&out)[16]) {
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%d.%d.%d.%d", 239, 192, 19, channel + 100);
    const std::size_t kept = std::min(static_cast<std::size_t>(length), sizeof out - 1);
    std::memcpy(out, text, kept);
    out[kept] = '\0';
}

}  // namespace vqx
