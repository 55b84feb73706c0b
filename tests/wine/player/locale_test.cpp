// The language library follows the system default locale id exactly. CTest runs this test once per locale
// (LC_ALL of the Wine process); VQX_EXPECTED_LCID names the locale id that run must see.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "player_driver.h"
#include "resource.h"

namespace player_test {
namespace {

std::wstring LibraryString(HMODULE library, UINT id) {
    wchar_t text[256] = {};
    LoadStringW(library, id, text, 256);
    return text;
}

// A top-down 32-bit image.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<DWORD> bits;
};

Pixels Capture(HDC source, HBITMAP bitmap, int x, int y, int width, int height) {
    Pixels image{width, height, std::vector<DWORD>(static_cast<std::size_t>(width) * height)};
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = width;
    header.bmiHeader.biHeight = -height;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    if (bitmap) {
        if (!GetDIBits(screen, bitmap, 0, height, image.bits.data(), &header, DIB_RGB_COLORS)) image = {};
    } else {
        void* bits = nullptr;
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP copy = CreateDIBSection(screen, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ previous = SelectObject(memory, copy);
        BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
        GdiFlush();
        std::copy_n(static_cast<const DWORD*>(bits), image.bits.size(), image.bits.begin());
        SelectObject(memory, previous);
        DeleteObject(copy);
        DeleteDC(memory);
    }
    ReleaseDC(nullptr, screen);
    return image;
}

// Icon 151 of a module at the small-icon size, as the colour pixels with their alpha.
Pixels SmallIconOf(const std::wstring& file) {
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    const int size = GetSystemMetrics(SM_CXSMICON);
    HICON icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(IDI_VQXPLAYER), IMAGE_ICON, size, size, 0));
    Pixels pixels;
    ICONINFO info = {};
    if (icon && GetIconInfo(icon, &info)) {
        pixels = Capture(nullptr, info.hbmColor, 0, 0, size, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    if (icon) DestroyIcon(icon);
    if (module) FreeLibrary(module);
    return pixels;
}

// Whether the window's caption (the frame above its menu) shows the icon: every opaque pixel of the icon
// at one place.
bool CaptionShows(HWND window, const Pixels& icon) {
    RECT frame;
    GetWindowRect(window, &frame);
    const int captionHeight = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) * 2;
    HDC screen = GetDC(nullptr);
    const Pixels caption = Capture(screen, nullptr, frame.left, frame.top, 64, captionHeight);
    ReleaseDC(nullptr, screen);
    for (int top = 0; top + icon.height <= caption.height; ++top) {
        for (int left = 0; left + icon.width <= caption.width; ++left) {
            bool all = true;
            for (int y = 0; all && y < icon.height; ++y)
                for (int x = 0; all && x < icon.width; ++x) {
                    const DWORD pixel = icon.bits[y * icon.width + x];
                    if ((pixel >> 24) != 0xFF) continue;
                    all = ((caption.bits[(top + y) * caption.width + left + x] ^ pixel) & 0xFFFFFF) == 0;
                }
            if (all) return true;
        }
    }
    return false;
}

TEST(PlayerLocale, LanguageLibraryIsLoadedOnlyForItsExactLocale) {
    const LCID locale = GetSystemDefaultLCID();
    if (const char* expected = std::getenv("VQX_EXPECTED_LCID")) {
        ASSERT_EQ(locale, static_cast<LCID>(std::atoi(expected))) << "the run's locale is not installed";
    }
    const bool korean = locale == 1042;
    PlayerFolder folder;
    HMODULE kor = LoadLibraryExW(folder.File(L"vqxPlayerRes_kor.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(kor, nullptr);
    const std::wstring korTitle = LibraryString(kor, IDS_APP_TITLE);
    const std::wstring korQuestion = LibraryString(kor, IDS_SAVE_QUESTION);
    FreeLibrary(kor);

    PlayerProcess player;
    ASSERT_TRUE(player.Start(folder));
    HWND window = player.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(player.HasModule(L"vqxPlayerRes_kor.dll"), korean) << "locale " << locale;
    EXPECT_EQ(gui::Text(window), korean ? korTitle : L"WQ-ZN-UTIL_R");
    EXPECT_EQ(gui::ClassName(window), korean ? L"VQXPLAYER_KOR" : L"VQXPLAYER");

    // The caption shows the class's small icon, the language module's. (Under Wine another process reads
    // neither the class's icons nor their bits, so the large one is not checked here.)
    const Pixels programSmall = SmallIconOf(folder.File(L"vqxPlayer.exe"));
    const Pixels korSmall = SmallIconOf(folder.File(L"vqxPlayerRes_kor.dll"));
    ASSERT_FALSE(programSmall.bits.empty());
    ASSERT_FALSE(korSmall.bits.empty());
    EXPECT_TRUE(gui::WaitUntil([&] { return CaptionShows(window, korean ? korSmall : programSmall); }, 3000));
    EXPECT_FALSE(CaptionShows(window, korean ? programSmall : korSmall));

    gui::ChooseCommand(window, IDM_NETWORK);
    HWND network = player.WaitForDialog();
    ASSERT_NE(network, nullptr);
    const std::wstring caption = gui::Text(network);
    EXPECT_EQ(caption.find(L"[kor]") != std::wstring::npos, korean) << Narrow(caption);
    gui::Click(network, IDCANCEL);
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(network); }));

    // The About box always comes from the program.
    gui::ChooseCommand(window, IDM_ABOUT);
    HWND about = player.WaitForDialog(5000, L"WQ-ZN-UTIL_R");
    ASSERT_NE(about, nullptr);
    EXPECT_NE(ChildWithText(about, L"vqxPlayer, Version 1.3.8.0"), nullptr);
    gui::Click(about, IDOK);
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(about); }));

    PostMessageW(window, WM_CLOSE, 0, 0);
    HWND question = player.WaitForDialog();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(gui::MessageBoxText(question), korean ? korQuestion : L"Do you want to save the configuration file?");
    gui::Click(question, IDNO);
    EXPECT_TRUE(player.WaitForExit());
}

struct LackedMessageCase {
    const char* name;
    const wchar_t* arguments;  // %1 stands for an existing file
};

class PlayerLackingStrings : public ::testing::TestWithParam<LackedMessageCase> {};

// A language library without the message shows an empty box, not what the stack held.
TEST_P(PlayerLackingStrings, RefusedStartShowsAnEmptyBox) {
    if (GetSystemDefaultLCID() != 1041) GTEST_SKIP() << "runs on locale 1041, which loads vqxPlayerRes_jpn.dll";
    PlayerFolder folder;
    folder.Write(L"first.ini", "");
    std::wstring arguments = GetParam().arguments;
    const std::size_t at = arguments.find(L"%1");
    if (at != std::wstring::npos) arguments.replace(at, 2, L"\"" + folder.File(L"first.ini") + L"\"");
    PlayerProcess player;
    ASSERT_TRUE(player.Start(folder, arguments));
    HWND box = player.WaitForDialog(10000, L"ERROR");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(player.HasModule(L"vqxPlayerRes_jpn.dll"));
    EXPECT_EQ(gui::MessageBoxText(box), L"");
    gui::Click(box, IDOK);
    ASSERT_TRUE(player.WaitForExit());
    EXPECT_EQ(player.ExitCode(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, PlayerLackingStrings,
    ::testing::Values(LackedMessageCase{"UnknownCommand", L"%1 extra"}, LackedMessageCase{"FilePathError", L"missing.ini"}),
    [](const ::testing::TestParamInfo<LackedMessageCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace player_test
