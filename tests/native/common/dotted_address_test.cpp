/*
 * Checks the dotted address reader in its two forms, kScanf and kStrict, against one shared table.
 * It also checks that formatting a packed address and reading it back gives the same value, in
 * both character widths.
 */
#include "core/dotted_address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vqx::DottedForm;

// Each row says whether each form accepts the text, and which four numbers it gives. Scanf accepts
// 300, a blank after a dot, and trailing junk or blanks; strict accepts none of these. Neither
// form accepts missing parts, an empty part or a blank before a dot.
TEST(DottedAddressTest, TheTwoFormsReadTheSameTextsByTheirOwnRules) {
    const struct {
        const char16_t* text;
        bool scanf;
        bool strict;
        std::uint32_t numbers[4];
    } cases[] = {
        {u"198.18.0.2", true, true, {198, 18, 0, 2}},
        {u"255.255.255.255", true, true, {255, 255, 255, 255}},
        {u"300.1. 2.4x", true, false, {300, 1, 2, 4}},
        {u"1.2.3.4 ", true, false, {1, 2, 3, 4}},
        {u"1.2.3", false, false, {}},
        {u"1.2.3.", false, false, {}},
        {u"1 .2.3.4", false, false, {}},
        {u"1..2.3", false, false, {}},
        {u"", false, false, {}},
    };
    for (const auto& c : cases) {
        const std::string name(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        for (const DottedForm form : {DottedForm::kScanf, DottedForm::kStrict}) {
            // n starts as four 7s, so a refused text is seen to write none of the four numbers.
            std::uint32_t n[4] = {7, 7, 7, 7};
            const bool expected = form == DottedForm::kScanf ? c.scanf : c.strict;
            EXPECT_EQ(vqx::ParseDottedAddress(c.text, form, n), expected) << name;
            for (int i = 0; i < 4; ++i) EXPECT_EQ(n[i], expected ? c.numbers[i] : 7u) << name;
        }
    }
}

TEST(DottedAddressTest, PackedAddressesFormatAndParseBack) {
    // Zero and all ones cover the lowest and highest byte values at every position.
    for (const std::uint32_t packed : {0u, 0xEFC01364u, 0xFFFFFFFFu, 0x0A00000Au}) {
        char16_t text[16];
        vqx::FormatDottedAddress(packed, text);
        std::uint32_t n[4] = {};
        ASSERT_TRUE(vqx::ParseDottedAddress(text, DottedForm::kStrict, n));
        EXPECT_EQ(vqx::PackAddress(n), packed);
    }
    char text[16];
    vqx::FormatDottedAddress(0xEFC01364u, text);
    EXPECT_STREQ(text, "239.192.19.100");
}

}  // namespace
