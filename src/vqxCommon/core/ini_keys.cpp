/*
 * Writes a signed value in decimal: the digits are collected lowest first, then copied back in
 * reverse after any minus sign.
 */
#include "core/ini_keys.h"

namespace vqx {

void FormatDecimal(std::int32_t value, char16_t (&text)[12]) {
    // Unsigned negation gives INT32_MIN its magnitude 2147483648 without overflow.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    char16_t reversed[10];
    std::size_t n = 0;
    do {
        reversed[n++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::size_t at = 0;
    if (value < 0) text[at++] = u'-';
    while (n > 0) text[at++] = reversed[--n];
    text[at] = 0;
}

}  // namespace vqx
