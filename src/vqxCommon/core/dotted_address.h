#pragma once
// Dotted IPv4 address texts: four numbers with a dot between each two.

#include <cstddef>
#include <cstdint>

namespace vqx {

enum class DottedForm {
    kScanf,   // "%u.%u.%u.%u": each number as the C run time's scanf reads it; what follows is not read
    kStrict,  // four numbers of one to three digits, each 0 to 255, and nothing after them
};

// True when `text` (at most `length` units; a zero unit ends it too) holds an address of `form`; then
// `numbers` gets the four numbers. False leaves `numbers` untouched.
template <typename Unit>
bool ParseDottedAddress(const Unit* text, std::size_t length, DottedForm form, std::uint32_t (&numbers)[4]);

template <typename Unit>
bool ParseDottedAddress(const Unit* text, DottedForm form, std::uint32_t (&numbers)[4]) {
    return ParseDottedAddress(text, SIZE_MAX, form, numbers);
}

// The four bytes of a packed address (the first number in the highest byte), and back.
std::uint32_t PackAddress(const std::uint32_t (&numbers)[4]);

// The dotted text of a packed address, highest byte first, zero-terminated (at most 15 units).
template <typename Unit>
void FormatDottedAddress(std::uint32_t packed, Unit (&text)[16]);

}  // namespace vqx
