/*
 * Scans one number through a bounded cursor in fixed steps: blanks, sign, optional hex prefix,
 * digits, range handling, then the optional whole-text check, each step ruled by the policy. The
 * cursor treats its length and a zero unit alike as the end.
 */
#include "core/number_scan.h"

namespace vqx {
namespace {

template <typename Unit>
class Cursor {
public:
    Cursor(const Unit* text, std::size_t length) : text_(text), length_(length) {}
    // The unit at the cursor; 0 at the end.
    char32_t Peek(std::size_t ahead = 0) const {
        // Every unit up to `ahead` is checked, so a look-ahead never passes a zero or the end.
        for (std::size_t i = 0; i <= ahead; ++i)
            if (at_ + i >= length_ || text_[at_ + i] == 0) return 0;
        return static_cast<char32_t>(text_[at_ + ahead]);
    }
    void Next(std::size_t n = 1) { at_ += n; }
    std::size_t At() const { return at_; }

private:
    const Unit* text_;
    std::size_t length_;
    std::size_t at_ = 0;
};

bool IsBlank(char32_t c, Blanks blanks) {
    if (blanks == Blanks::kLeading) return c == U' ' || (c >= U'\t' && c <= U'\r');
    if (blanks == Blanks::kAround) return c == U' ' || c == U'\t';
    return false;
}

int DigitValue(char32_t c, unsigned base) {
    int v = -1;
    if (c >= U'0' && c <= U'9')
        v = static_cast<int>(c - U'0');
    else if (c >= U'a' && c <= U'f')
        v = static_cast<int>(c - U'a') + 10;
    else if (c >= U'A' && c <= U'F')
        v = static_cast<int>(c - U'A') + 10;
    // A letter is rejected afterwards when it is not below the base, so 'a' fails in base 10.
    return v >= 0 && static_cast<unsigned>(v) < base ? v : -1;
}

}  // namespace

template <typename Unit>
bool ScanNumber(const Unit* text, std::size_t length, const NumberPolicy& policy, std::uint32_t* value,
                std::size_t* used) {
    Cursor<Unit> c(text, length);
    while (IsBlank(c.Peek(), policy.blanks)) c.Next();
    bool negative = false;
    if (policy.sign && (c.Peek() == U'+' || c.Peek() == U'-')) {
        negative = c.Peek() == U'-';
        c.Next();
    }
    // The prefix is skipped only before a hex digit: "0xg" reads 0 and stops at the x.
    if (policy.base == 16 && c.Peek() == U'0' && (c.Peek(1) == U'x' || c.Peek(1) == U'X') &&
        DigitValue(c.Peek(2), 16) >= 0)
        c.Next(2);
    if (DigitValue(c.Peek(), policy.base) < 0) return false;

    // The magnitude modulo 2^32 for kWrap; otherwise held just above every range's bounds.
    constexpr std::uint64_t kHeld = std::uint64_t{1} << 33;
    std::uint64_t magnitude = 0;
    unsigned digits = 0;
    // With kAddressByte's limit of 3, "1234" reads 123 and leaves the 4 unread.
    for (int d; (policy.maxDigits == 0 || digits < policy.maxDigits) && (d = DigitValue(c.Peek(), policy.base)) >= 0;
         c.Next(), ++digits) {
        magnitude = magnitude * policy.base + static_cast<std::uint64_t>(d);
        if (policy.overflow == Overflow::kWrap)
            magnitude &= 0xFFFFFFFFu;
        else if (magnitude > kHeld)
            magnitude = kHeld;
    }

    std::uint32_t result;
    if (policy.overflow == Overflow::kWrap) {
        // In wrap mode "-1" becomes 0xFFFFFFFF.
        result = static_cast<std::uint32_t>(negative ? 0u - magnitude : magnitude);
    } else {
        std::int64_t signedValue = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
        // The ranges stay within 32 bits, so a magnitude held at 2^33 still falls outside them on
        // the correct side.
        if (signedValue < policy.low || signedValue > policy.high) {
            if (policy.overflow == Overflow::kRefuse) return false;
            // Under kAtoiDecimal, "3000000000" becomes INT32_MAX.
            signedValue = signedValue < policy.low ? policy.low : policy.high;
        }
        result = static_cast<std::uint32_t>(signedValue);
    }

    if (policy.wholeText) {
        while (IsBlank(c.Peek(), policy.blanks)) c.Next();
        if (c.Peek() != 0) return false;
    }
    *value = result;
    // The count includes skipped blanks, the sign and any prefix.
    if (used) *used = c.At();
    return true;
}

// Instantiated for narrow, UTF-16 and wide texts.
template bool ScanNumber(const char*, std::size_t, const NumberPolicy&, std::uint32_t*, std::size_t*);
template bool ScanNumber(const char16_t*, std::size_t, const NumberPolicy&, std::uint32_t*, std::size_t*);
template bool ScanNumber(const wchar_t*, std::size_t, const NumberPolicy&, std::uint32_t*, std::size_t*);

}  // namespace vqx
