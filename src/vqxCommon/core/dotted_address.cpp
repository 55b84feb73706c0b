/*
 * Parses and formats dotted IPv4 texts. Parsing scans four dot-separated numbers with ScanNumber
 * under the chosen form's policy. Formatting writes the four bytes of a packed value in decimal.
 */
#include "core/dotted_address.h"

#include "core/number_scan.h"

namespace vqx {

template <typename Unit>
bool ParseDottedAddress(const Unit* text, std::size_t length, DottedForm form, std::uint32_t (&numbers)[4]) {
    const NumberPolicy& part = form == DottedForm::kStrict ? kAddressByte : kScanfDecimal;
    // The numbers land here first, so a failed parse leaves the caller's array untouched.
    std::uint32_t read[4];
    std::size_t at = 0;
    // Past `length` this yields 0, so a text cut by its length looks zero-terminated.
    const auto unitAt = [&](std::size_t i) -> Unit { return i < length ? text[i] : Unit{0}; };
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (unitAt(at) != Unit('.')) return false;
            ++at;
        }
        std::size_t used = 0;
        if (at >= length || !ScanNumber(text + at, length - at, part, &read[i], &used)) return false;
        at += used;
    }
    if (form == DottedForm::kStrict && unitAt(at) != Unit{0}) return false;
    for (int i = 0; i < 4; ++i) numbers[i] = read[i];
    return true;
}

std::uint32_t PackAddress(const std::uint32_t (&numbers)[4]) {
    // The scanf form can read 300 or -1; masking keeps their low bytes, 44 and 255.
    return (numbers[0] & 255u) << 24 | (numbers[1] & 255u) << 16 | (numbers[2] & 255u) << 8 | (numbers[3] & 255u);
}

template <typename Unit>
void FormatDottedAddress(std::uint32_t packed, Unit (&text)[16]) {
    std::size_t at = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned byte = (packed >> shift) & 255u;
        if (shift != 24) text[at++] = Unit('.');
        if (byte >= 100) text[at++] = static_cast<Unit>('0' + byte / 100);
        if (byte >= 10) text[at++] = static_cast<Unit>('0' + byte / 10 % 10);
        text[at++] = static_cast<Unit>('0' + byte % 10);
    }
    text[at] = Unit{0};
}

template bool ParseDottedAddress(const char*, std::size_t, DottedForm, std::uint32_t (&)[4]);
template bool ParseDottedAddress(const char16_t*, std::size_t, DottedForm, std::uint32_t (&)[4]);
template void FormatDottedAddress(std::uint32_t, char (&)[16]);
template void FormatDottedAddress(std::uint32_t, char16_t (&)[16]);

}  // namespace vqx
