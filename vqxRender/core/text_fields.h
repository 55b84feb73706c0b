#pragma once
// Texts into fixed record fields, and the number formats that the dialog reads from its controls.

#include <cstddef>
#include <cstdint>

namespace vqx {

// Copies `text` into a field of `size` units (size > 0), cut so that it always ends with a zero inside the
// field; a cut never splits a UTF-16 surrogate pair. Returns the units copied (without the zero).
std::size_t CopyToField(char16_t* field, std::size_t size, const char16_t* text);
template <std::size_t N>
std::size_t CopyToField(char16_t (&field)[N], const char16_t* text) {
    return CopyToField(field, N, text);
}
// The same for a byte text (an address in the system code page).
std::size_t CopyToField(char* field, std::size_t size, const char* text);

// Reads a text as the C library's "%d" would: leading blanks, a sign, decimal digits; what follows the
// digits is not looked at. False when no digit is found. Values wrap modulo 2^32.
bool ParseDecimal(const char16_t* text, std::int32_t& value);
// The same for "%x": hexadecimal digits, an optional "0x".
bool ParseHexadecimal(const char16_t* text, std::uint32_t& value);
// Reads "%u.%u.%u.%u": true when all four numbers are read.
bool ParseDottedQuad(const char16_t* text, std::uint32_t (&numbers)[4]);

}  // namespace vqx
