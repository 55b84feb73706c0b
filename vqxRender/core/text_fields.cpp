#include "core/text_fields.h"

namespace vqx {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

int DigitValue(char16_t c, unsigned base) {
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c - u'A' + 10;
    return v >= 0 && static_cast<unsigned>(v) < base ? v : -1;
}

// One scanf-style integer conversion at `p`: blanks, a sign, then digits of `base`. Advances `p` past it.
bool ScanInteger(const char16_t*& p, unsigned base, std::uint32_t& value) {
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == u'+' || *p == u'-')
        negative = *p++ == u'-';
    if (base == 16 && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2], 16) >= 0)
        p += 2;
    if (DigitValue(*p, base) < 0)
        return false;
    std::uint32_t v = 0;
    for (int d; (d = DigitValue(*p, base)) >= 0; ++p)
        v = v * base + static_cast<std::uint32_t>(d);
    value = negative ? 0u - v : v;
    return true;
}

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
    if (!ScanInteger(text, 10, v))
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool ParseHexadecimal(const char16_t* text, std::uint32_t& value) { return ScanInteger(text, 16, value); }

bool ParseDottedQuad(const char16_t* text, std::uint32_t (&numbers)[4]) {
    std::uint32_t read[4];
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && *text++ != u'.')
            return false;
        if (!ScanInteger(text, 10, read[i]))
            return false;
    }
    for (int i = 0; i < 4; ++i)
        numbers[i] = read[i];
    return true;
}

}  // namespace vqx
