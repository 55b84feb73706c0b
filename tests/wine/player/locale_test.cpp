// The language library follows the system default locale id exactly. CTest runs this test once per locale
// (LC_ALL of the Wine process); VQX_EXPECTED_LCID names the locale id that run must see.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "player_driver.h"
#include "resource.h"

namespace player_test {
namespace {

// The zeroed buffer makes a missing string come back empty, since nothing is copied into it then.
std::wstring LibraryString(HMODULE library, UINT id) {
    wchar_t text[256] = {};
    LoadStringW(library, id, text, 256);
    return text;
}

TEST(PlayerLocale, LanguageLibraryIsLoadedOnlyForItsExactLocale) {
    const LCID locale = GetSystemDefaultLCID();
    // A run whose locale differs from the one CTest asked for fails here, rather than checking the
    // non-Korean case under the wrong locale.
    if (const char* expected = std::getenv("VQX_EXPECTED_LCID")) {
        ASSERT_EQ(locale, static_cast<LCID>(std::atoi(expected))) << "the run's locale is not installed";
    }
    // Only the exact id 1042 expects the language library; every other id expects the program's
    // own texts.
    const bool korean = locale == 1042;
    PlayerFolder folder;
    // Loaded as data only, to read the texts the player should show; it is freed before the player
    // starts.
    HMODULE kor = LoadLibraryExW(folder.File(L"vqxPlayerRes_kor.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(kor, nullptr);
    const std::wstring korTitle = LibraryString(kor, IDS_APP_TITLE);
    const std::wstring korQuestion = LibraryString(kor, IDS_SAVE_QUESTION);
    FreeLibrary(kor);

    PlayerProcess player;
    ASSERT_TRUE(player.Start(folder));
    HWND window = player.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    // Checked in the player's module list, so the test's own load above does not count.
    EXPECT_EQ(player.HasModule(L"vqxPlayerRes_kor.dll"), korean) << "locale " << locale;
    EXPECT_EQ(gui::Text(window), korean ? korTitle : L"WQ-ZN-UTIL_R");
    EXPECT_EQ(gui::ClassName(window), korean ? L"VQXPLAYER_KOR" : L"VQXPLAYER");

    gui::ChooseCommand(window, IDM_NETWORK);
    HWND network = player.WaitForDialog();
    ASSERT_NE(network, nullptr);
    const std::wstring caption = gui::Text(network);
    EXPECT_EQ(caption.find(L"[kor]") != std::wstring::npos, korean) << Narrow(caption);
    gui::Click(network, IDCANCEL);
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(network); }));

    // The About box always comes from the program.
    gui::ChooseCommand(window, IDM_ABOUT);
    // Even under the Korean locale the About box keeps the program's own title.
    HWND about = player.WaitForDialog(5000, L"WQ-ZN-UTIL_R");
    ASSERT_NE(about, nullptr);
    EXPECT_NE(ChildWithText(about, L"vqxPlayer, Version 1.3.8.0"), nullptr);
    gui::Click(about, IDOK);
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(about); }));

    // Posted so the modal save question does not block this thread.
    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND question = player.WaitForDialog();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(gui::MessageBoxText(question), korean ? korQuestion : L"Do you want to save the configuration file?");
    gui::Click(question, IDNO);
    EXPECT_TRUE(player.WaitForExit());
}

}  // namespace
}  // namespace player_test
