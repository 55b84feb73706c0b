// One scanner, one policy per caller: the same texts read differently where the callers' rules differ.
#include "core/number_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vqx::NumberPolicy;

// Stands for "not read" in the tables. The address-byte test also starts value at this number, to
// show that a refused scan leaves value unwritten.
constexpr std::uint32_t kRefused = 0xDEADBEEFu;

struct PolicyCase {
    const char16_t* text;
    std::uint32_t scanfDecimal;  // kRefused: not read
    std::uint32_t atoi;
    std::uint32_t exchangeSigned;
    std::uint32_t exchangeUnsigned;
};

// Returns the scanned value, or kRefused when ScanNumber reports failure.
std::uint32_t Read(const char16_t* text, const NumberPolicy& policy) {
    std::uint32_t value = kRefused;
    return vqx::ScanNumber(text, policy, &value) ? value : kRefused;
}

// The scanf-like policy wraps on overflow and stops at trailing text. The atoi-like policy
// saturates at the signed 32-bit limits. Both exchange policies refuse trailing text other than
// blanks, as well as values out of their range, and the unsigned one also refuses any sign.
TEST(NumberScanTest, EachPolicyReadsTheSameTextsByItsOwnRule) {
    const std::uint32_t r = kRefused;
    // A worked overflow: scanf gives 4294967297 mod 2^32 = 1, while atoi gives 2147483647. For
    // "0x10" the decimal policies stop at the x and read 0.
    const PolicyCase cases[] = {
        {u"20487", 20487, 20487, 20487, 20487},
        {u"  -7", 0u - 7, 0u - 7, 0u - 7, r},
        {u"+3", 3, 3, 3, r},
        {u"12abc", 12, 12, r, r},
        {u" 12 ", 12, 12, 12, 12},
        {u"\r\n5", 5, 5, r, r},  // the run time skips every blank, data exchange only spaces and tabs
        {u"", r, r, r, r},
        {u"-", r, r, r, r},
        {u"abc", r, r, r, r},
        {u"4294967297", 1, 2147483647, r, r},  // wraps, saturates, refused
        {u"4294967295", 4294967295u, 2147483647, r, 4294967295u},
        {u"2147483648", 2147483648u, 2147483647, r, 2147483648u},
        {u"-2147483648", 2147483648u, 2147483648u, 2147483648u, r},
        {u"-999999999999999", 0u - 2764472319u, 2147483648u, r, r},
        {u"0x10", 0, 0, r, r},
    };
    for (const PolicyCase& c : cases) {
        const std::string name(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(Read(c.text, vqx::kScanfDecimal), c.scanfDecimal) << name;
        EXPECT_EQ(Read(c.text, vqx::kAtoiDecimal), c.atoi) << name;
        EXPECT_EQ(Read(c.text, vqx::kExchangeSigned), c.exchangeSigned) << name;
        EXPECT_EQ(Read(c.text, vqx::kExchangeUnsigned), c.exchangeUnsigned) << name;
    }
}

// Hexadecimal allows a sign, and takes 0x only when a hex digit follows. So "0xG" reads just the 0
// (1 character used), and "10g" stops at g with 16.
TEST(NumberScanTest, HexadecimalTakesAnOptionalPrefixOnlyBeforeADigit) {
    const struct {
        const char16_t* text;
        std::uint32_t value;
        std::size_t used;
    } cases[] = {{u"F", 15, 1}, {u"0x1F", 31, 4}, {u" -a", 0u - 10, 3}, {u"0xG", 0, 1}, {u"10g", 16, 2}};
    for (const auto& c : cases) {
        std::uint32_t value = 0;
        std::size_t used = 0;
        ASSERT_TRUE(vqx::ScanNumber(c.text, vqx::kScanfHexadecimal, &value, &used));
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(used, c.used);
    }
}

// The length overload stops after that many characters, as though a zero stood there: a length of
// 3 on "12345" gives 123. A length of 0 is an empty text, which is refused.
TEST(NumberScanTest, TheLengthEndsTheTextLikeAZero) {
    std::uint32_t value = 0;
    std::size_t used = 0;
    ASSERT_TRUE(vqx::ScanNumber(u"12345", 3, vqx::kExchangeUnsigned, &value, &used));
    EXPECT_EQ(value, 123u);
    EXPECT_EQ(used, 3u);
    EXPECT_FALSE(vqx::ScanNumber(u"12345", 0, vqx::kScanfDecimal, &value));
    // Byte and wide texts read the same way.
    ASSERT_TRUE(vqx::ScanNumber("  42x", vqx::kScanfDecimal, &value));
    EXPECT_EQ(value, 42u);
    ASSERT_TRUE(vqx::ScanNumber(L"-1", vqx::kScanfDecimal, &value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
}

// An address byte takes no blanks and no sign, at most three digits, and nothing above 255. "1234"
// stops after 123 with 3 used, and "256" is refused with used left at 0.
TEST(NumberScanTest, AddressBytesHoldAtMostThreeDigitsUpTo255) {
    const struct {
        const char* text;
        bool read;
        std::uint32_t value;
        std::size_t used;
    } cases[] = {{"255", true, 255, 3}, {"0", true, 0, 1}, {"1234", true, 123, 3}, {"256", false, 0, 0},
                 {" 1", false, 0, 0},   {"+1", false, 0, 0}, {"007", true, 7, 3}};
    for (const auto& c : cases) {
        std::uint32_t value = kRefused;
        std::size_t used = 0;
        EXPECT_EQ(vqx::ScanNumber(c.text, vqx::kAddressByte, &value, &used), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : kRefused) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
}

}  // namespace
