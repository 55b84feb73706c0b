#include "core/group_address.h"

#include <cstdio>
#include <cstring>

namespace vqx {

void FormatGroupAddress(std::uint16_t channel, char (&out)[16]) {
    char text[24];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", 239, 192, 19, channel + 100);
    std::strncpy(out, text, sizeof out - 1);
    out[sizeof out - 1] = '\0';
}

}  // namespace vqx
