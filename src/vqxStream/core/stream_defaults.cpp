#include "vqxStreamDefaults.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vqx {
namespace {

constexpr int kGroupNetwork[3] = {239, 192, 19};
constexpr int kGroupHostBase = 100;

}  // namespace

void FormatGroupAddress(std::uint16_t channel, char (&out)[16]) {
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%d.%d.%d.%d", kGroupNetwork[0], kGroupNetwork[1],
                                     kGroupNetwork[2], channel + kGroupHostBase);
    // snprintf's length is capped at out's 15 usable bytes, so out always ends in a NUL.
    const std::size_t kept = std::min(static_cast<std::size_t>(length), sizeof out - 1);
    std::memcpy(out, text, kept);
    out[kept] = '\0';
}

}  // namespace vqx
