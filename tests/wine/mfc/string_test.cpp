// CString: formatting with the platform's wide rules, loading from the program and from a resource
// library (scripts in UTF-8 and UTF-16), comparison and buffer access.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "case_name.h"
#include "gui_driver.h"
#include "test_strings_ids.h"

namespace {

// One formatting call and the exact text it must produce.
struct FormatCase {
    const char* label;
    std::function<CString()> format;
    const wchar_t* expected;
};

// Collects its arguments into a va_list so each case goes through FormatV, the same way a variadic
// wrapper in the program would.
CString Formatted(const wchar_t* format, ...) {
    CString text;
    va_list arguments;
    va_start(arguments, format);
    text.FormatV(format, arguments);
    va_end(arguments);
    return text;
}

// %.2f rounds 14.996 to 15.00, %04x pads 0x411 to "0411", and "%%" prints a single '%'. In a wide
// format, %s takes wide strings.
const FormatCase kFormatCases[] = {
    {"wide text and two decimals", [] { return Formatted(L"%s(%.2f[fps])", L"動作中", 14.996); },
     L"動作中(15.00[fps])"},
    {"integers", [] { return Formatted(L"%dx%d, %dbpp", 1920, 1080, 32); }, L"1920x1080, 32bpp"},
    {"hexadecimal with four digits", [] { return Formatted(L"vqxRes%04x.dll", 0x411); }, L"vqxRes0411.dll"},
    {"unsigned fields", [] { return Formatted(L"%u.%u.%u.%u", 239u, 192u, 19u, 115u); }, L"239.192.19.115"},
    {"negative and percent", [] { return Formatted(L"%d%%", -5); }, L"-5%"},
    {"empty", [] { return Formatted(L""); }, L""},
    {"string objects as texts", [] {
         CString text;
         // A CString object is passed through the variadic arguments for %s, and must print as its
         // text.
         text.Format(L"%s/%s:%d", CString(L"送信"), L"plain", 3);
         return text;
     },
     L"送信/plain:3"},
};

class StringFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(StringFormat, GivesTheExpectedText) { EXPECT_STREQ(GetParam().format().GetString(), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Cases, StringFormat, ::testing::ValuesIn(kFormatCases),
                         mfc_test::CaseName<FormatCase>);

// The result is 5000 'x' characters plus '[', '|', '7' and ']', giving 5004.
TEST(StringFormatLong, GrowsPastAnyFixedBuffer) {
    std::wstring part(5000, L'x');
    CString text;
    text.Format(L"[%s|%d]", part.c_str(), 7);
    EXPECT_EQ(text.GetLength(), 5004);
    EXPECT_EQ(std::wstring(text.GetString()), L"[" + part + L"|7]");
}

// Loads the string resource library from the test executable's folder. A fatal failure in SetUp
// skips the test body, and TearDown frees the library only if it was loaded.
class StringLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryW((vqx_test::gui::ExecutableFolder() + L"mfc_test_strings.dll").c_str());
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override {
        if (module) FreeLibrary(module);
    }
    HMODULE module = nullptr;
};

TEST_F(StringLibrary, TextsOfBothScriptEncodingsLoadUnchanged) {
    struct {
        UINT id;
        const wchar_t* text;
    } cases[] = {
        {IDS_UTF8_TITLE, L"送信ユーティリティ"},
        {IDS_UTF8_MESSAGE, L"予期せぬエラーが発生しました。アプリケーションを再起動してください。"},
        {IDS_UTF16_TITLE, L"グループID(SW2)"},
        {IDS_UTF16_MESSAGE, L"設定を保存しました。"},
    };
    // The streamed id names the string in any failure message.
    for (const auto& c : cases) {
        CString text;
        EXPECT_TRUE(text.LoadString(module, c.id)) << c.id;
        EXPECT_STREQ(text.GetString(), c.text) << c.id;
    }
}

// The format is read from the library and then used as a format: 9.5 with two decimals gives
// "9.50". A missing id must return false and also clear the earlier "old" content.
TEST_F(StringLibrary, LoadedFormatFormatsAndAMissingIdGivesFalseAndEmpty) {
    CString format;
    ASSERT_TRUE(format.LoadString(module, IDS_UTF8_FORMAT));
    CString text;
    text.Format(format, L"動作中", 9.5);
    EXPECT_STREQ(text.GetString(), L"動作中(9.50[fps])");

    CString missing(L"old");
    EXPECT_FALSE(missing.LoadString(module, IDS_MISSING));
    EXPECT_TRUE(missing.IsEmpty());
}

// With no module given, the text comes from the test program's own string table.
TEST(StringOwnResources, LoadWithoutModuleReadsTheProgramsTable) {
    CString text;
    EXPECT_TRUE(text.LoadString(IDS_OWN_TEXT));
    EXPECT_STREQ(text.GetString(), L"From the program's own table");
}

// The comparison is ordinal: 'b' (0x62) sorts after 'B' (0x42), and an added 'é' makes the strings
// differ. Only CompareNoCase ignores case.
TEST(StringCompare, IsOrdinalAndCaseSensitiveUnlessAskedOtherwise) {
    CString title(L"Window Title");
    EXPECT_TRUE(title == L"Window Title");
    EXPECT_TRUE(title != L"window title");
    EXPECT_TRUE(title == CString(L"Window Title"));
    EXPECT_LT(CString(L"A").Compare(L"B"), 0);
    EXPECT_GT(CString(L"b").Compare(L"B"), 0);
    EXPECT_EQ(title.CompareNoCase(L"WINDOW title"), 0);
    EXPECT_TRUE(CString(L"abc") < CString(L"abd"));
    EXPECT_TRUE(CString(L"") == CString());
    EXPECT_TRUE(CString(L"ab") != CString(L"ab\u00e9"));
}

// ReleaseBuffer() with no length measures up to the terminating null: 10 characters here.
// ReleaseBuffer(4) cuts the text to "0123". GetBufferSetLength(2) keeps "01", and overwriting
// index 1 gives "0X".
TEST(StringBuffer, ReleaseTakesTheWrittenLength) {
    CString text(L"start");
    wchar_t* buffer = text.GetBuffer(16);
    wcscpy(buffer, L"0123456789");
    text.ReleaseBuffer();
    EXPECT_STREQ(text.GetString(), L"0123456789");
    text.GetBuffer();
    text.ReleaseBuffer(4);
    EXPECT_STREQ(text.GetString(), L"0123");
    text.ReleaseBuffer(100);  // never beyond the text
    EXPECT_EQ(text.GetLength(), 4);
    wchar_t* exact = text.GetBufferSetLength(2);
    exact[1] = L'X';
    text.ReleaseBuffer(2);
    EXPECT_STREQ(text.GetString(), L"0X");
}

// The narrow constructor widens ANSI text. CString(L'c', 3) repeats the character to "ccc", so
// index 2 is the first of those 'c' characters.
TEST(StringConvert, AnsiTextAndConcatenation) {
    CString ansi("Intel(R) Ethernet 1.2");
    EXPECT_STREQ(ansi.GetString(), L"Intel(R) Ethernet 1.2");
    CString joined = CString(L"a") + L"b" + CString(L'c', 3);
    joined += L'd';
    EXPECT_STREQ(joined.GetString(), L"abcccd");
    EXPECT_EQ(joined[2], L'c');
}

}  // namespace
