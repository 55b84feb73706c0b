/*
 * Tests the address and number helpers. Dotted text of exactly four numbers packs into 32 bits,
 * highest byte first, and a packed value formats back into a 16-byte field. The tests also cover
 * what is stored when an address control reports over the held text, and the reading of the low 16
 * bits of a number text. Each failure is checked to leave its output as it was.
 */
#include "core/page_fields.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vqx::stream {
namespace {

TEST(PageFields, DottedTextsOfFourNumbersPackHighestByteFirst) {
    struct Case {
        const char* text;
        bool packs;
        std::uint32_t packed;
    };
    const Case cases[] = {
        {"239.192.19.100", true, 0xEFC01364u},
        {"0.0.0.0", true, 0},
        {"255.255.255.255", true, 0xFFFFFFFFu},
        {"1.2.3.4", true, 0x01020304u},
        {"", false, 0},
        {"host", false, 0},
        {"1.2.3", false, 0},
        {"1.2.3.4.5", false, 0},
        {"1.2.3.4 ", false, 0},
        {"256.1.1.1", false, 0},
        {"1..2.3", false, 0},
        {"-1.2.3.4", false, 0},
        {" 1.2.3.4", false, 0},
        {"0001.2.3.4", false, 0},
    };
    for (const Case& c : cases) {
        char text[16] = {};
        // The field always stays zero-terminated within its 16 bytes.
        std::strncpy(text, c.text, sizeof text - 1);
        // This is a sentinel, and a failed pack must not change it.
        std::uint32_t packed = 0x5A5A5A5Au;
        EXPECT_EQ(PackDottedAddress(text, &packed), c.packs) << c.text;
        EXPECT_EQ(packed, c.packs ? c.packed : 0x5A5A5A5Au) << c.text;
    }
}

TEST(PageFields, ATextWithoutItsEndWithinSixteenBytesDoesNotPack) {
    char text[16];
    // Sixteen characters fill the field with no room for a terminator, so the text is refused. The
    // 15-character text that follows fits with its zero.
    std::memcpy(text, "100.100.100.1000", 16);  // no NUL in the field
    std::uint32_t packed = 0;
    EXPECT_FALSE(PackDottedAddress(text, &packed));
    std::memcpy(text, "100.100.100.100", 16);
    EXPECT_TRUE(PackDottedAddress(text, &packed));
    EXPECT_EQ(packed, 0x64646464u);
}

TEST(PageFields, PackedValuesFormatAsDottedText) {
    char text[16];
    // The field is filled with 'x' first, so the terminator that each format writes is checked.
    std::memset(text, 'x', sizeof text);
    FormatPackedAddress(0xEFC01364u, text);
    EXPECT_STREQ(text, "239.192.19.100");
    FormatPackedAddress(0, text);
    EXPECT_STREQ(text, "0.0.0.0");
    FormatPackedAddress(0xFFFFFFFFu, text);
    EXPECT_STREQ(text, "255.255.255.255");
}

// What the address control gives back over the text the page holds: its value, blank fields 0, unless the
// control is wholly blank over a text it could not show.
TEST(PageFields, AnAddressControlLeftBlankOverATextItCouldNotShowKeepsTheText) {
    struct Case {
        const char* held;
        int filledFields;
        std::uint32_t packed;
        const char* stored;
    };
    // A held text that packs is replaced even when no field is filled, giving 0.0.0.0. With one
    // filled field, 10 becomes 10.0.0.0.
    const Case cases[] = {
        {"host", 0, 0, "host"},
        {"", 0, 0, ""},
        {"1.2.3", 0, 0, "1.2.3"},
        {"239.192.19.100", 0, 0, "0.0.0.0"},
        {"host", 4, 0x0A010203u, "10.1.2.3"},
        {"host", 1, 0x0A000000u, "10.0.0.0"},
        {"239.192.19.100", 4, 0xEFC01365u, "239.192.19.101"},
    };
    for (const Case& c : cases) {
        char text[16] = {};
        std::strncpy(text, c.held, sizeof text - 1);
        StoreAddressField(c.filledFields, c.packed, text);
        EXPECT_STREQ(text, c.stored) << c.held << ", " << c.filledFields << " fields";
    }
}

TEST(PageFields, NumberTextsKeepTheLowSixteenBitsOfTheirLeadingNumber) {
    struct Case {
        const wchar_t* text;
        std::uint16_t value;
    };
    // 70000 - 65536 = 4464, -1 wraps to 65535, and 4294967297 = 2^32 + 1 keeps 1. Reading stops at
    // the first character that is not part of a number. A text with no number, such as abc or --1,
    // still succeeds, with 0.
    const Case cases[] = {
        {L"20487", 20487}, {L"65535", 65535}, {L"65536", 0},        {L"70000", 4464},   {L"-1", 65535},
        {L"abc", 0},       {L"0", 0},         {L"  42", 42},        {L"\t+7", 7},       {L"12ab", 12},
        {L"-", 0},         {L" ", 0},         {L"4294967297", 1},   {L"1 2", 1},        {L"--1", 0},
        {L"999999999999999999999999999999", 65535},
    };
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        std::uint16_t value = 0x5A5A;
        EXPECT_TRUE(ReadNumberField(cases[i].text, &value)) << "case " << i;
        EXPECT_EQ(value, cases[i].value) << "case " << i;
    }
}

TEST(PageFields, AnEmptyNumberTextLeavesTheFieldAsItIs) {
    std::uint16_t value = 20487;
    EXPECT_FALSE(ReadNumberField(L"", &value));
    // Only an empty or null text reports failure.
    EXPECT_FALSE(ReadNumberField(nullptr, &value));
    EXPECT_EQ(value, 20487);
}

}  // namespace
}  // namespace vqx::stream
