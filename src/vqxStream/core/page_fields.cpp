#include "core/page_fields.h"

#include <cstdio>

namespace vqx::stream {

bool PackDottedAddress(const char (&text)[16], std::uint32_t* packed) {
    std::uint32_t value = 0;
    unsigned i = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (i >= sizeof text || text[i] != '.') return false;
            ++i;
        }
        unsigned number = 0;
        unsigned digits = 0;
        while (i < sizeof text && text[i] >= '0' && text[i] <= '9' && digits < 3) {
            number = number * 10 + static_cast<unsigned>(text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits == 0 || number > 255) return false;
        value = (value << 8) | number;
    }
    if (i >= sizeof text || text[i] != '\0') return false;
    *packed = value;
    return true;
}

void FormatPackedAddress(std::uint32_t packed, char (&text)[16]) {
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", static_cast<unsigned>(packed >> 24),
                  static_cast<unsigned>((packed >> 16) & 255), static_cast<unsigned>((packed >> 8) & 255),
                  static_cast<unsigned>(packed & 255));
}

void StoreAddressField(int filledFields, std::uint32_t packed, char (&text)[16]) {
    std::uint32_t shown = 0;
    if (filledFields == 0 && !PackDottedAddress(text, &shown)) return;
    FormatPackedAddress(packed, text);
}

bool ReadNumberField(const wchar_t* text, std::uint16_t* value) {
    if (!text || *text == L'\0') return false;
    while (*text == L' ' || (*text >= L'\t' && *text <= L'\r')) ++text;
    bool negative = false;
    if (*text == L'-' || *text == L'+') negative = *text++ == L'-';
    std::uint16_t number = 0;  // arithmetic modulo 2^16 gives the low 16 bits of any length of digits
    for (; *text >= L'0' && *text <= L'9'; ++text)
        number = static_cast<std::uint16_t>(number * 10u + static_cast<unsigned>(*text - L'0'));
    *value = negative ? static_cast<std::uint16_t>(0u - number) : number;
    return true;
}

}  // namespace vqx::stream
