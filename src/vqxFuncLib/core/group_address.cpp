#include "core/group_address.h"

#include <cstdio>

namespace vqx {

void FormatGroupAddress(std::uint16_t channel, char (&out)[16]) {
    std::snprintf(out, sizeof out, "%d.%d.%d.%d", 239, 192, 19, channel + 100);
}

}  // namespace vqx
