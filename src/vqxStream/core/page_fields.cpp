/*
 * Implements the property pages' field rules on top of the strict dotted-address parser and the
 * number scanner.
 */
#include "core/page_fields.h"

#include "core/dotted_address.h"
#include "core/number_scan.h"

namespace vqx::stream {

bool PackDottedAddress(const char (&text)[16], std::uint32_t* packed) {
    std::uint32_t numbers[4];
    if (!ParseDottedAddress(text, sizeof text, DottedForm::kStrict, numbers)) return false;
    *packed = PackAddress(numbers);
    return true;
}

void FormatPackedAddress(std::uint32_t packed, char (&text)[16]) { FormatDottedAddress(packed, text); }

void StoreAddressField(int filledFields, std::uint32_t packed, char (&text)[16]) {
    std::uint32_t shown = 0;
    // A wholly blank control over text that does not parse keeps that text. A blank control over
    // valid text is overwritten with the packed value passed in.
    if (filledFields == 0 && !PackDottedAddress(text, &shown)) return;
    FormatPackedAddress(packed, text);
}

bool ReadNumberField(const wchar_t* text, std::uint16_t* value) {
    if (!text || *text == L'\0') return false;
    // Arithmetic modulo 2^32 keeps the low 16 bits of any length of digits; no digits read as 0.
    std::uint32_t number = 0;
    if (!ScanNumber(text, kScanfDecimal, &number)) number = 0;
    *value = static_cast<std::uint16_t>(number);
    return true;
}

}  // namespace vqx::stream
