// Start-up choices: the language library by locale and the configuration file beside the program.
#include "core/config_path.h"
#include "core/language_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One locale ID per case, with the library name it must map to.
struct LocaleCase {
    unsigned int localeId;
    const wchar_t* library;  // nullptr: the program's own resources
};

class LanguageLibraryTest : public ::testing::TestWithParam<LocaleCase> {};

// got is checked before a wstring is built from it, so a null result fails the comparison rather
// than reaching the wstring constructor.
TEST_P(LanguageLibraryTest, ExactLocaleIdChoosesTheLibrary) {
    const wchar_t* got = vqx::LanguageLibraryForLocale(GetParam().localeId);
    if (GetParam().library)
        EXPECT_EQ(std::wstring(got ? got : L"(none)"), GetParam().library);
    else
        EXPECT_EQ(got, nullptr);
}

// Only whole IDs match: 0x10000 | 1042 shares its low 16 bits with 1042 yet selects nothing, and
// 1033, though it has a row, also gives nullptr.
INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageLibraryTest,
    ::testing::Values(LocaleCase{1033, nullptr}, LocaleCase{1041, L"vqxPlayerRes_jpn.dll"},
                      LocaleCase{1042, L"vqxPlayerRes_kor.dll"}, LocaleCase{2052, L"vqxPlayerRes_chs.dll"},
                      LocaleCase{1028, L"vqxPlayerRes_cht.dll"}, LocaleCase{1046, L"vqxPlayerRes_por.dll"},
                      LocaleCase{1049, L"vqxPlayerRes_rus.dll"}, LocaleCase{1081, L"vqxPlayerRes_hin.dll"},
                      LocaleCase{2057, nullptr},  // English (United Kingdom) has no row
                      LocaleCase{3082, nullptr}, LocaleCase{0, nullptr}, LocaleCase{0x10000 | 1042, nullptr}));

// Eight locale rows in this order, then an ending row whose localeId is 0.
TEST(LanguageLibraryTable, EightRowsInOrderThenTheEnd) {
    const unsigned int order[] = {1033, 1041, 1042, 2052, 1028, 1046, 1049, 1081, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(vqx::kLanguageLibraryTable[i].localeId, order[i]) << i;
}

struct PathCase {
    const wchar_t* program;
    const wchar_t* ini;
};

class IniPathTest : public ::testing::TestWithParam<PathCase> {};

// Only the file name's extension is replaced: a dot in a directory (tools.v2) is left alone, a
// name without an extension gets .ini appended, only the last dot counts, .EXE is replaced too,
// and forward slashes separate directories.
TEST_P(IniPathTest, ExtensionOfTheFileNameBecomesIni) {
    wchar_t out[vqx::kPathCapacity];
    ASSERT_TRUE(vqx::IniPathBesideProgram(GetParam().program, out));
    EXPECT_EQ(std::wstring(out), GetParam().ini);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, IniPathTest,
    ::testing::Values(PathCase{L"C:\\Program Files\\vqx\\vqxPlayer.exe", L"C:\\Program Files\\vqx\\vqxPlayer.ini"},
                      PathCase{L"C:\\tools.v2\\vqxPlayer", L"C:\\tools.v2\\vqxPlayer.ini"},
                      PathCase{L"C:\\a\\vqx.player.exe", L"C:\\a\\vqx.player.ini"},
                      PathCase{L"Z:/build/win/vqxPlayer.EXE", L"Z:/build/win/vqxPlayer.ini"},
                      PathCase{L"vqxPlayer.exe", L"vqxPlayer.ini"}));

// fits is 3 + (kPathCapacity - 8) + 4 = kPathCapacity - 1 units, so its .ini form fills the buffer
// exactly with the NUL; tooLong is one unit more and is refused with an empty output.
TEST(IniPath, ResultThatDoesNotFitIsRefused) {
    const std::wstring fits = L"C:\\" + std::wstring(vqx::kPathCapacity - 8, L'p') + L".exe";  // 255 units + ".ini"
    const std::wstring tooLong = L"C:\\" + std::wstring(vqx::kPathCapacity - 7, L'p') + L".exe";
    wchar_t out[vqx::kPathCapacity];
    ASSERT_TRUE(vqx::IniPathBesideProgram(fits.c_str(), out));
    EXPECT_EQ(std::wstring(out).size(), vqx::kPathCapacity - 1);
    EXPECT_FALSE(vqx::IniPathBesideProgram(tooLong.c_str(), out));
    EXPECT_EQ(out[0], L'\0');
    const std::wstring noExtension(vqx::kPathCapacity - 4, L'p');  // 256 + ".ini" = 260: no room for the NUL
    EXPECT_FALSE(vqx::IniPathBesideProgram(noExtension.c_str(), out));
}

}  // namespace
