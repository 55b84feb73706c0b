#include "number_text.h"

namespace mfc_core {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view TrimBlanks(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Digits only, at most limit.
bool ParseDigits(std::u16string_view digits, uint64_t limit, uint64_t* value) {
    if (digits.empty()) return false;
    uint64_t result = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9') return false;
        result = result * 10 + static_cast<uint64_t>(c - u'0');
        if (result > limit) return false;
    }
    *value = result;
    return true;
}

}  // namespace

bool ParseUnsigned(std::u16string_view text, uint32_t* value) {
    uint64_t result = 0;
    if (!ParseDigits(TrimBlanks(text), UINT32_MAX, &result)) return false;
    *value = static_cast<uint32_t>(result);
    return true;
}

bool ParseSigned(std::u16string_view text, int32_t* value) {
    text = TrimBlanks(text);
    bool negative = !text.empty() && text.front() == u'-';
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) text.remove_prefix(1);
    uint64_t magnitude = 0;
    uint64_t limit = negative ? uint64_t{INT32_MAX} + 1 : uint64_t{INT32_MAX};
    if (!ParseDigits(text, limit, &magnitude)) return false;
    *value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
    return true;
}

}  // namespace mfc_core
