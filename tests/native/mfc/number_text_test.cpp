// The number texts that dialog data exchange takes: digits, a sign for signed values, blanks around them,
// and nothing out of range.
#include <gtest/gtest.h>

#include "core/number_text.h"

namespace {

struct SignedCase {
    std::u16string_view text;
    bool accepted;
    int32_t value;
};

TEST(SignedNumberText, AcceptsDecimalsInRangeOnly) {
    // One optional sign and surrounding blanks, tab included, are allowed, and both int32 limits
    // are accepted while one past each is refused. An overlong digit run, an inner blank, hex, a
    // doubled sign and a fullwidth digit are all refused.
    const SignedCase cases[] = {
        {u"0", true, 0},           {u"42", true, 42},           {u"-50", true, -50},
        {u"+7", true, 7},          {u"  12\t", true, 12},       {u"2147483647", true, INT32_MAX},
        {u"-2147483648", true, INT32_MIN},
        {u"2147483648", false, 0}, {u"-2147483649", false, 0},  {u"", false, 0},
        {u"   ", false, 0},        {u"-", false, 0},            {u"--3", false, 0},
        {u"12a", false, 0},        {u"1 2", false, 0},          {u"0x10", false, 0},
        {u"\uff11", false, 0},     {u"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        // The sentinel -12345 shows that a refused text leaves the output untouched, while an
        // accepted one overwrites it.
        int32_t value = -12345;
        EXPECT_EQ(mfc_core::ParseSigned(c.text, &value), c.accepted) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(value, c.accepted ? c.value : -12345) << std::string(c.text.begin(), c.text.end());
    }
}

struct UnsignedCase {
    std::u16string_view text;
    bool accepted;
    uint32_t value;
};

TEST(UnsignedNumberText, AcceptsDigitsUpToThirtyTwoBits) {
    // Leading zeros are fine, but any sign, even plus, is refused; 4294967295 is the largest value
    // accepted and one more is refused.
    const UnsignedCase cases[] = {
        {u"0", true, 0},           {u"20487", true, 20487},     {u" 1200 ", true, 1200},
        {u"4294967295", true, UINT32_MAX},                     {u"000070000", true, 70000},
        {u"4294967296", false, 0}, {u"-1", false, 0},           {u"+1", false, 0},
        {u"", false, 0},           {u"1.5", false, 0},          {u"abc", false, 0},
    };
    for (const auto& c : cases) {
        // 777 serves as the untouched-output sentinel here.
        uint32_t value = 777;
        EXPECT_EQ(mfc_core::ParseUnsigned(c.text, &value), c.accepted) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(value, c.accepted ? c.value : 777u) << std::string(c.text.begin(), c.text.end());
    }
}

}  // namespace
