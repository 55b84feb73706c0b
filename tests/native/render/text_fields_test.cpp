/*
 * Tests the bounded copy into fixed UTF-16 and byte fields, and the decimal, hexadecimal and
 * dotted-quad readers. Each copy case first fills a larger buffer with '#', so that any unit
 * written past the field shows. Each parser case starts from a sentinel, so that a failed read can
 * be seen to leave its output untouched.
 */
#include "core/text_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A 16-unit field takes at most 15 units before the zero. 14 units plus a two-unit pair would need
// 16, so the pair is dropped whole, while 13 units plus the pair fill the 15 exactly.
TEST(CopyToFieldTest, CutsAtTheFieldAndNeverWritesPastIt) {
    struct Case {
        std::u16string text;
        std::u16string stored;
    } cases[] = {
        {u"", u""},
        {u"239.192.19.100", u"239.192.19.100"},
        {u"255.255.255.2550", u"255.255.255.255"},  // 16 units: the last one gives way to the zero
        {u"123456789012345678901234567890", u"123456789012345"},
        // A surrogate pair that would straddle the end is left out whole.
        {u"12345678901234\U0001F600", u"12345678901234"},
        {u"1234567890123\U0001F600", u"1234567890123\U0001F600"},
    };
    for (const Case& c : cases) {
        // Four guard units follow the 16-unit field.
        char16_t buffer[20];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        // The count returned is the number of units stored before the terminator, so it is at most
        // 15 for a 16-unit field.
        const std::size_t n = vqx::CopyToField(buffer, 16, c.text.c_str());
        EXPECT_EQ(std::u16string(buffer), c.stored);
        EXPECT_EQ(n, c.stored.size());
        for (int i = 16; i < 20; ++i)
            EXPECT_EQ(buffer[i], u'#') << "written past the field";
    }
}

TEST(CopyToFieldTest, TitleFieldHoldsFiveHundredTwelveUnits) {
    // The call without a size on this 513-unit title array stores at most 512 units and then the
    // terminator.
    char16_t title[513];
    const std::u16string longTitle(600, u'T');
    EXPECT_EQ(vqx::CopyToField(title, longTitle.c_str()), 512u);
    // A 600-unit text is cut to 512 units, with the zero at index 512.
    EXPECT_EQ(title[512], 0);
    const std::u16string fits(512, u'x');
    EXPECT_EQ(vqx::CopyToField(title, fits.c_str()), 512u);
    EXPECT_EQ(std::u16string(title), fits);
}

TEST(CopyToFieldTest, ByteFieldsAreCutTheSameWay) {
    // This uses the same guard scheme as the UTF-16 case, with 16 bytes of field and 4 of guard,
    // so 19 characters come back as 15.
    char field[16 + 4];
    std::memset(field, '#', sizeof field);
    EXPECT_EQ(vqx::CopyToField(field, 16, "1234567890123456789"), 15u);
    EXPECT_STREQ(field, "123456789012345");
    EXPECT_EQ(field[16], '#');
}

struct DecimalCase {
    const char16_t* text;
    bool parsed;
    std::int32_t value;
};

class ParseDecimalTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(ParseDecimalTest, ReadsLikePercentD) {
    // The value starts at a sentinel, so a failed read is seen to leave it unchanged.
    std::int32_t value = -12345;
    EXPECT_EQ(vqx::ParseDecimal(GetParam().text, value), GetParam().parsed);
    EXPECT_EQ(value, GetParam().parsed ? GetParam().value : -12345);
}

// Leading spaces and a sign are taken, reading stops at the first non-digit, and 70000 is kept
// whole in 32 bits. A text with no digit fails, such as an empty text, a lone sign or a lone
// space.
INSTANTIATE_TEST_SUITE_P(Texts, ParseDecimalTest,
                         ::testing::Values(DecimalCase{u"20487", true, 20487}, DecimalCase{u"70000", true, 70000},
                                           DecimalCase{u"  -7", true, -7}, DecimalCase{u"+3", true, 3},
                                           DecimalCase{u"12abc", true, 12}, DecimalCase{u"", false, 0},
                                           DecimalCase{u"abc", false, 0}, DecimalCase{u"-", false, 0},
                                           DecimalCase{u" ", false, 0}, DecimalCase{u"0", true, 0}));

TEST(ParseHexadecimalTest, ReadsGroupIds) {
    const struct {
        const char16_t* text;
        std::uint32_t value;
    } cases[] = {{u"0", 0}, {u"9", 9}, {u"A", 10}, {u"F", 15}, {u"f", 15}, {u"0x1F", 31}};
    // Both letter cases and a 0x prefix are read, so 0x1F gives 31.
    for (const auto& c : cases) {
        std::uint32_t v = 99;
        EXPECT_TRUE(vqx::ParseHexadecimal(c.text, v));
        EXPECT_EQ(v, c.value);
    }
    std::uint32_t v = 99;
    EXPECT_FALSE(vqx::ParseHexadecimal(u"", v));
    EXPECT_FALSE(vqx::ParseHexadecimal(u"G", v));
    // Neither failure changes v.
    EXPECT_EQ(v, 99u);
}

TEST(ParseDottedQuadTest, ReadsFourNumbersOrNothing) {
    std::uint32_t n[4] = {9, 9, 9, 9};
    ASSERT_TRUE(vqx::ParseDottedQuad(u"198.18.0.2", n));
    EXPECT_EQ(n[0], 198u);
    EXPECT_EQ(n[1], 18u);
    EXPECT_EQ(n[2], 0u);
    EXPECT_EQ(n[3], 2u);
    // There is no range check, so 300 is kept. A space after a dot is skipped, and text after the
    // fourth number is ignored.
    ASSERT_TRUE(vqx::ParseDottedQuad(u"300.1. 2.4x", n));
    EXPECT_EQ(n[0], 300u);
    EXPECT_EQ(n[2], 2u);
    EXPECT_EQ(n[3], 4u);
    // A space before a dot fails, and so do a missing fourth number and any other separator. Only
    // m[0] is checked as still 7.
    for (const char16_t* bad : {u"", u"1.2.3", u"1.2.3.", u"1 .2.3.4", u"a.b.c.d", u"1,2,3,4"}) {
        std::uint32_t m[4] = {7, 7, 7, 7};
        EXPECT_FALSE(vqx::ParseDottedQuad(bad, m));
        EXPECT_EQ(m[0], 7u);
    }
}

}  // namespace
