/*
 * Checks the player's fixed-format texts: the seven-character waiting pattern, the window titles
 * for the running, waiting and stopped states, and short texts for an error code, a frame rate and
 * an area size. Each formatter writes into a caller's buffer, and the cases include the extreme
 * values the buffers must still hold.
 */
#include "core/player_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PatternCase {
    int ticks;
    const wchar_t* pattern;
};

class WaitingPatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(WaitingPatternTest, DotsForSetBitsLowestFirst) {
    // Seven pattern characters plus the ending NUL.
    wchar_t pattern[8];
    vqx::WaitingPattern(GetParam().ticks, pattern);
    EXPECT_EQ(std::wstring(pattern), GetParam().pattern);
}

// Only the low seven bits count: 5 has bits 0 and 2 set and gives dots in places 1 and 3, 128 has
// none of them and gives all spaces, and -1 gives seven dots.
INSTANTIATE_TEST_SUITE_P(Ticks, WaitingPatternTest,
                         ::testing::Values(PatternCase{0, L"       "}, PatternCase{1, L".      "},
                                           PatternCase{2, L" .     "}, PatternCase{5, L". .    "},
                                           PatternCase{64, L"      ."}, PatternCase{127, L"......."},
                                           PatternCase{128, L"       "}, PatternCase{129, L".      "},
                                           PatternCase{-1, L"......."}));

// Group 10 prints as A and 65535 as FFFF, the port stays decimal, and the fields are separated by
// two spaces.
TEST(PlayerTitles, GroupInUpperCaseHexAndPortInDecimal) {
    vqx::ComposedTitle out;
    vqx::FormatRunningTitle(L"WQ-ZN-UTIL_R", 10, 20487, out);
    EXPECT_EQ(std::wstring(out), L"WQ-ZN-UTIL_R Group:A  Port:20487  Run...");
    vqx::FormatRunningTitle(L"WQ-ZN-UTIL_R", 0, 0, out);
    EXPECT_EQ(std::wstring(out), L"WQ-ZN-UTIL_R Group:0  Port:0  Run...");
    vqx::FormatRunningTitle(L"T", 65535, 65535, out);
    EXPECT_EQ(std::wstring(out), L"T Group:FFFF  Port:65535  Run...");
}

TEST(PlayerTitles, WaitingTitleEndsInThePattern) {
    vqx::ComposedTitle out;
    vqx::FormatWaitingTitle(L"WQ-ZN-UTIL_R", 0, 20487, 0, out);
    EXPECT_EQ(std::wstring(out), L"WQ-ZN-UTIL_R Group:0  Port:20487  Please wait       ");
    // Group 15 prints as F, and the pattern for 5 follows "Please wait" with no space between.
    vqx::FormatWaitingTitle(L"WQ-ZN-UTIL_R", 15, 1, 5, out);
    EXPECT_EQ(std::wstring(out), L"WQ-ZN-UTIL_R Group:F  Port:1  Please wait. .    ");
}

TEST(PlayerTitles, StoppedTitle) {
    vqx::ComposedTitle out;
    vqx::FormatStoppedTitle(L"WQ-ZN-UTIL_R", out);
    EXPECT_EQ(std::wstring(out), L"WQ-ZN-UTIL_R Stop");
}

// A title longer than 99 characters is cut to 99 before the suffix is added, and 99 characters
// with the longest suffix (FFFF, 65535, seven dots) still fit ComposedTitle.
TEST(PlayerTitles, LongestTitleWithTheLongestAdditionFits) {
    const std::wstring title(99, L'W');
    const std::wstring tooLong(300, L'W');
    vqx::ComposedTitle out;
    vqx::FormatWaitingTitle(title.c_str(), 65535, 65535, 127, out);
    EXPECT_EQ(std::wstring(out), title + L" Group:FFFF  Port:65535  Please wait.......");
    vqx::FormatWaitingTitle(tooLong.c_str(), 65535, 65535, 127, out);  // cut at 99 characters
    EXPECT_EQ(std::wstring(out), title + L" Group:FFFF  Port:65535  Please wait.......");
    vqx::FormatStoppedTitle(tooLong.c_str(), out);
    EXPECT_EQ(std::wstring(out), title + L" Stop");
}

TEST(PlayerTexts, ErrorCodeInLowerCaseHex) {
    vqx::ShortText out;
    const struct {
        int code;
        const wchar_t* text;
    } cases[] = {{10403, L"ERROR CODE:0x28a3"}, {10001, L"ERROR CODE:0x2711"}, {10004, L"ERROR CODE:0x2714"},
                 {10008, L"ERROR CODE:0x2718"}, {-1, L"ERROR CODE:0xffffffff"}};
    for (const auto& c : cases) {
        vqx::FormatErrorCodeText(c.code, out);
        EXPECT_EQ(std::wstring(out), c.text);
    }
}

// At the largest float every integer digit is printed, so only the leading 340 and the two-decimal
// tail are checked, and ShortText must hold the whole text.
TEST(PlayerTexts, FrameRateWithTwoDecimalsEvenAtTheFloatLimit) {
    vqx::ShortText out;
    vqx::FormatFrameRateText(0.0f, out);
    EXPECT_EQ(std::wstring(out), L"FPS : 0.00");
    vqx::FormatFrameRateText(29.976f, out);
    EXPECT_EQ(std::wstring(out), L"FPS : 29.98");
    vqx::FormatFrameRateText(3.4028235e38f, out);
    EXPECT_EQ(std::wstring(out).substr(0, 9), L"FPS : 340");
    EXPECT_EQ(std::wstring(out).substr(std::wstring(out).size() - 3), L".00");
}

TEST(PlayerTexts, AreaSize) {
    vqx::ShortText out;
    vqx::FormatAreaSizeText(800, 600, out);
    EXPECT_EQ(std::wstring(out), L"800x600");
    // The smallest int is written out in full for both sizes.
    vqx::FormatAreaSizeText(-2147483647 - 1, -2147483647 - 1, out);
    EXPECT_EQ(std::wstring(out), L"-2147483648x-2147483648");
}

}  // namespace
