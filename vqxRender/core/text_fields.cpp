#include "core/text_fields.h"

#include "core/dotted_address.h"
#include "core/number_scan.h"

namespace vqx {

namespace {

// The units of `text` that fit a field of `size` units with its terminating zero.
template <typename Unit>
std::size_t FittingUnits(std::size_t size, const Unit* text) {
    std::size_t n = 0;
    while (n + 1 < size && text[n] != 0)
        ++n;
    return n;
}

}  // namespace

std::size_t CopyToField(char16_t* field, std::size_t size, const char16_t* text) {
    std::size_t n = FittingUnits(size, text);
    // A high surrogate whose partner did not fit is left out.
    if (n > 0 && text[n] != 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    for (std::size_t i = 0; i < n; ++i)
        field[i] = text[i];
    field[n] = 0;
    return n;
}

std::size_t CopyToField(char* field, std::size_t size, const char* text) {
    const std::size_t n = FittingUnits(size, text);
    for (std::size_t i = 0; i < n; ++i)
        field[i] = text[i];
    field[n] = 0;
    return n;
}

bool ParseDecimal(const char16_t* text, std::int32_t& value) {
    std::uint32_t v = 0;
    if (!ScanNumber(text, kScanfDecimal, &v))
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool ParseHexadecimal(const char16_t* text, std::uint32_t& value) { return ScanNumber(text, kScanfHexadecimal, &value); }

bool ParseDottedQuad(const char16_t* text, std::uint32_t (&numbers)[4]) {
    return ParseDottedAddress(text, DottedForm::kScanf, numbers);
}

}  // namespace vqx
