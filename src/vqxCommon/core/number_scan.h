#pragma once
// One scanner for the number texts of dialogs, property pages and configuration values. Each caller reads
// with its own named policy: which blanks it skips, whether a sign is allowed, the base, and what happens
// beyond the range of its type.

#include <cstddef>
#include <cstdint>

namespace vqx {

enum class Blanks {
    kNone,     // the number starts at the first unit
    kLeading,  // leading blanks (space, tab to carriage return) are skipped, as the C run time does
    kAround,   // spaces and tabs before and after the number are skipped
};

enum class Overflow {
    kWrap,      // arithmetic modulo 2^32 (the C run time's scanf)
    kSaturate,  // the value is held at the nearer end of [low, high] (the C run time's atoi)
    kRefuse,    // a value outside [low, high] refuses the text
};

struct NumberPolicy {
    Blanks blanks;
    bool sign;           // an optional '+' or '-' before the digits
    unsigned base;       // 10, or 16 with an optional "0x" before a digit
    unsigned maxDigits;  // digits read at most; 0 for any number
    Overflow overflow;
    std::int64_t low, high;  // the range for kSaturate and kRefuse
    bool wholeText;          // anything after the number (and its blanks) refuses the text
};

// The sender's "%d" and "%u" fields: leading blanks, a sign, digits; what follows is not read; wraps.
constexpr NumberPolicy kScanfDecimal{Blanks::kLeading, true, 10, 0, Overflow::kWrap, 0, 0, false};
// The sender's "%x" group ids.
constexpr NumberPolicy kScanfHexadecimal{Blanks::kLeading, true, 16, 0, Overflow::kWrap, 0, 0, false};
// The player's port field: as atoi, held at the 32-bit range.
constexpr NumberPolicy kAtoiDecimal{Blanks::kLeading, true, 10, 0, Overflow::kSaturate, INT32_MIN, INT32_MAX, false};
// Dialog data exchange: the whole text one number in the type's range, blanks around it.
constexpr NumberPolicy kExchangeSigned{Blanks::kAround, true, 10, 0, Overflow::kRefuse, INT32_MIN, INT32_MAX, true};
constexpr NumberPolicy kExchangeUnsigned{Blanks::kAround, false, 10, 0, Overflow::kRefuse, 0, UINT32_MAX, true};
// One number of a strict dotted address: one to three digits, 0 to 255.
constexpr NumberPolicy kAddressByte{Blanks::kNone, false, 10, 3, Overflow::kRefuse, 0, 255, false};

// Reads a number from the start of `text` (at most `length` units; a zero unit ends the text too). True when
// at least one digit was read and the policy accepts the text; then `*value` holds the number (a negative one
// as its two's complement) and `*used`, when given, the units read. False leaves both untouched.
template <typename Unit>
bool ScanNumber(const Unit* text, std::size_t length, const NumberPolicy& policy, std::uint32_t* value,
                std::size_t* used = nullptr);

// The same for a zero-terminated text.
template <typename Unit>
bool ScanNumber(const Unit* text, const NumberPolicy& policy, std::uint32_t* value, std::size_t* used = nullptr) {
    return ScanNumber(text, SIZE_MAX, policy, value, used);
}

}  // namespace vqx
