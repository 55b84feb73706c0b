// The main window's menus, accelerators, dialogs, hot keys, save question and receive start, driving the
// real program.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ini_text.h"
#include "player_driver.h"
#include "resource.h"

namespace player_test {
namespace {


// One flattened menu entry: depth 0 is a top-level popup, and depth 1 is an item inside it.
struct MenuItem {
    int depth;
    const wchar_t* text;
    UINT id;  // 0 for a popup or a separator
};

TEST(PlayerWindow, MenuAndAcceleratorResourcesCarryTheCommands) {
    PlayerFolder folder;
    // Loading the program as a data file gives access to its resources without running it.
    HMODULE program = LoadLibraryExW(folder.File(L"vqxPlayer.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    HMENU menu = LoadMenuW(program, MAKEINTRESOURCEW(IDC_VQXPLAYER));
    ASSERT_NE(menu, nullptr);
    const std::vector<MenuItem> expected = {
        {0, L"&File", 0},         {1, L"&Open", IDM_OPEN},       {1, L"&Save", IDM_SAVE},
        {1, L"Save &as..", IDM_SAVE_AS}, {1, L"", 0},            {1, L"E&xit", IDM_EXIT},
        {0, L"&Settings", 0},     {1, L"&Network", IDM_NETWORK}, {1, L"&Display", IDM_DISPLAY},
        {0, L"&Help", 0},         {1, L"&About vqxPlayer...", IDM_ABOUT},
    };
    std::vector<std::wstring> found;
    std::vector<std::wstring> wanted;
    // Each entry becomes a "depth text id" string, so a whole-list comparison reports any wrong,
    // missing, extra or misordered item.
    for (const MenuItem& item : expected)
        wanted.push_back(std::to_wstring(item.depth) + L" " + item.text + L" " + std::to_wstring(item.id));
    // Only two levels are walked. Top-level entries are recorded with id 0, and the items of each
    // popup follow them in order.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
        found.push_back(L"0 " + std::wstring(text) + L" 0");
        HMENU popup = GetSubMenu(menu, i);
        for (int j = 0; popup && j < GetMenuItemCount(popup); ++j) {
            wchar_t itemText[64] = {};
            GetMenuStringW(popup, j, itemText, 64, MF_BYPOSITION);
            const UINT id = GetMenuItemID(popup, j);  // -1 for a separator
            // Separators come back as UINT(-1) and are stored as 0, matching the 0 in the expected
            // list.
            found.push_back(L"1 " + std::wstring(itemText) + L" " + std::to_wstring(id == UINT(-1) ? 0 : id));
        }
    }
    EXPECT_EQ(found, wanted);
    DestroyMenu(menu);

    HACCEL table = LoadAcceleratorsW(program, MAKEINTRESOURCEW(IDC_VQXPLAYER));
    ASSERT_NE(table, nullptr);
    ACCEL entries[4] = {};
    // With room for four entries, a return of 2 proves the table holds exactly two. The unused
    // entries stay zeroed and are skipped by the cmd check below.
    ASSERT_EQ(CopyAcceleratorTableW(table, entries, 4), 2);
    for (const ACCEL& entry : entries) {
        if (!entry.cmd) continue;
        EXPECT_EQ(entry.cmd, IDM_ABOUT);
        // FVIRTKEY must be clear, so each key is a character code ('/' and '?') rather than a
        // virtual key. Alt must be required and FNOINVERT set.
        EXPECT_EQ(entry.fVirt & (FVIRTKEY | FALT | FNOINVERT), FALT | FNOINVERT);
    }
    EXPECT_EQ(entries[0].key, '/');
    EXPECT_EQ(entries[1].key, '?');
    FreeLibrary(program);
}

struct StringCase {
    UINT id;
    const wchar_t* text;
};

TEST(PlayerWindow, ProgramCarriesItsEnglishStringsToolbarImagesIconAndVersion) {
    PlayerFolder folder;
    const std::wstring path = folder.File(L"vqxPlayer.exe");
    HMODULE program = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    const StringCase strings[] = {{IDS_APP_TITLE, L"WQ-ZN-UTIL_R"},
                                  {IDS_FILE_PATH_ERROR, L"File Path Error"},
                                  {IDS_UNKNOWN_COMMAND, L"Unknown Command"},
                                  {IDS_NETWORK_SETTING_ERROR, L"NetworkSetting Error"},
                                  {IDS_SAVE_QUESTION, L"Do you want to save the configuration file?"},
                                  {IDS_CLASS_NAME, L"VQXPLAYER"}};
    for (const StringCase& c : strings) {
        wchar_t text[256] = {};
        LoadStringW(program, c.id, text, 256);
        EXPECT_STREQ(text, c.text) << c.id;
    }
    HBITMAP images = static_cast<HBITMAP>(
        LoadImageW(program, MAKEINTRESOURCEW(IDB_TOOLBAR), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(images, nullptr);
    DIBSECTION dib = {};
    // GetObjectW fills a whole DIBSECTION only for a DIB section, which LR_CREATEDIBSECTION asked
    // for.
    ASSERT_EQ(GetObjectW(images, sizeof dib, &dib), static_cast<int>(sizeof dib));
    // Five 16x16 toolbar images are laid side by side in one 80x16 strip with 8 bits per pixel.
    EXPECT_EQ(dib.dsBm.bmWidth, 5 * 16);
    EXPECT_EQ(dib.dsBm.bmHeight, 16);
    EXPECT_EQ(dib.dsBmih.biBitCount, 8);
    DeleteObject(images);
    EXPECT_NE(FindResourceW(program, MAKEINTRESOURCEW(IDI_VQXPLAYER), RT_GROUP_ICON), nullptr);
    for (int dialog : {IDD_ABOUT, IDD_NETWORK, IDD_DISPLAY})
        EXPECT_NE(FindResourceW(program, MAKEINTRESOURCEW(dialog), RT_DIALOG), nullptr) << dialog;
    FreeLibrary(program);

    std::vector<BYTE> version(GetFileVersionInfoSizeW(path.c_str(), nullptr));
    ASSERT_FALSE(version.empty());
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(version.size()), version.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    ASSERT_TRUE(VerQueryValueW(version.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010003u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00080000u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010003u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00080000u);
    wchar_t* product = nullptr;
    ASSERT_TRUE(VerQueryValueW(version.data(), L"\\StringFileInfo\\040904b0\\ProductName",
                               reinterpret_cast<void**>(&product), &size));
    EXPECT_STREQ(product, L"vqxPlayer");
}

// Each of the three routes must open the About box. expectAbout closes the box each time, so the
// next route starts with no dialog open.
TEST(PlayerWindow, AltSlashAltQuestionMarkAndTheHelpMenuOpenTheAboutBox) {
    StartedPlayer started;
    ASSERT_NE(started.window, nullptr);
    const auto expectAbout = [&](const char* how) {
        HWND about = started.player.WaitForDialog(3000, kTitle);
        ASSERT_NE(about, nullptr) << how;
        EXPECT_NE(ChildWithText(about, L"vqxPlayer, Version 1.3.8.0"), nullptr) << how;
        EXPECT_TRUE(EndDialogWith(about, IDOK)) << how;
    };
    // VK_OEM_2 is the '/' key on a US layout, and adding Shift makes it '?'.
    gui::PressChord(started.window, {VK_MENU, VK_OEM_2});
    expectAbout("Alt+/");
    gui::PressChord(started.window, {VK_MENU, VK_SHIFT, VK_OEM_2});
    expectAbout("Alt+?");
    gui::ChooseCommand(started.window, IDM_ABOUT);
    expectAbout("Help menu");
    EXPECT_TRUE(started.player.CloseAnswering(IDNO));
}

// The group combo lists only 0 to F, so group 20 selects nothing. OK then stores 65535, which is
// CB_ERR (-1) kept to 16 bits, as the next test shows groups are stored by index.
TEST(PlayerWindow, NetworkDialogWithGroup20SelectsNothingAndOkStores65535ThatTheNextStartRefuses) {
    StartedPlayer started(IniWith({"vqxRecv.Group=20", "vqxRecv.Port=20487"}));
    ASSERT_NE(started.window, nullptr);
    HWND dialog = started.OpenDialog(IDM_NETWORK, L"Network");
    ASSERT_NE(dialog, nullptr);
    const std::vector<std::wstring> groups = {L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7",
                                              L"8", L"9", L"A", L"B", L"C", L"D", L"E", L"F"};
    EXPECT_EQ(gui::ComboItems(dialog, IDC_NETWORK_GROUP), groups);
    EXPECT_EQ(gui::ComboSelection(dialog, IDC_NETWORK_GROUP), CB_ERR);
    EXPECT_EQ(gui::Text(gui::Item(dialog, IDC_NETWORK_PORT)), L"20487");
    EXPECT_FALSE(IsWindowVisible(gui::Item(dialog, IDC_NETWORK_HIDDEN_CHOICE)));
    EXPECT_FALSE(IsWindowVisible(gui::Item(dialog, IDC_NETWORK_AUTO_SCALE)));
    ASSERT_TRUE(EndDialogWith(dialog, IDOK));
    const std::string saved = started.Save();
    EXPECT_EQ(IniValue(saved, "vqxRecv", "Group"), "65535");
    EXPECT_TRUE(started.player.CloseAnswering(IDNO));

    // A start from the file saved with group 65535 shows an ERROR box with this code and leaves
    // the Stop button checked.
    StartedPlayer next(saved, true);
    ASSERT_NE(next.window, nullptr);
    HWND box = next.player.WaitForDialog(5000, L"ERROR");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gui::MessageBoxText(box), L"ERROR CODE:0x28a3");
    EXPECT_TRUE(next.ToolbarChecked(ID_TOOLBAR_STOP));
    ASSERT_TRUE(EndDialogWith(box, IDOK));
    EXPECT_TRUE(next.player.CloseAnswering(IDNO));
}

struct PortTextCase {
    const wchar_t* text;
    const char* saved;
};

TEST(PlayerWindow, NetworkDialogStoresTheLow16BitsOfThePortTextAndTheChosenGroup) {
    StartedPlayer started;
    ASSERT_NE(started.window, nullptr);
    // 70000 is stored as 4464, its low 16 bits after subtracting 65536, and empty text is stored
    // as 0.
    const PortTextCase cases[] = {{L"70000", "4464"}, {L"", "0"}, {L"1234", "1234"}};
    int group = 3;
    for (const PortTextCase& c : cases) {
        HWND dialog = started.OpenDialog(IDM_NETWORK, L"Network");
        ASSERT_NE(dialog, nullptr);
        SendMessageW(gui::Item(dialog, IDC_NETWORK_PORT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.text));
        // The combo index is what gets stored, so indexes 3, 4 and 5 are saved as "3", "4" and "5"
        // on the three passes.
        SendMessageW(gui::Item(dialog, IDC_NETWORK_GROUP), CB_SETCURSEL, group, 0);
        ASSERT_TRUE(EndDialogWith(dialog, IDOK));
        const std::string saved = started.Save();
        EXPECT_EQ(IniValue(saved, "vqxRecv", "Port"), c.saved) << Narrow(c.text);
        EXPECT_EQ(IniValue(saved, "vqxRecv", "Group"), std::to_string(group));
        ++group;
    }
    // Cancel keeps what was stored.
    HWND dialog = started.OpenDialog(IDM_NETWORK, L"Network");
    ASSERT_NE(dialog, nullptr);
    // The dialog opens on the port stored by the last pass; the 999 typed next must be thrown away
    // by Cancel.
    EXPECT_EQ(gui::Text(gui::Item(dialog, IDC_NETWORK_PORT)), L"1234");
    SendMessageW(gui::Item(dialog, IDC_NETWORK_PORT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"999"));
    ASSERT_TRUE(EndDialogWith(dialog, IDCANCEL));
    EXPECT_EQ(IniValue(started.Save(), "vqxRecv", "Port"), "1234");
    EXPECT_TRUE(started.player.CloseAnswering(IDNO));
}

struct KeptAutoScaleCase {
    const char* autoScale;  // as the file has it
};

// The Network dialog's OK takes AutoScale from its hidden check box, which shows the setting in use.
TEST(PlayerWindow, NetworkDialogOkKeepsAutoScale) {
    for (const KeptAutoScaleCase& c : {KeptAutoScaleCase{"1"}, KeptAutoScaleCase{"0"}}) {
        StartedPlayer started(IniWith({std::string("vqxApp.AutoScale=") + c.autoScale}));
        ASSERT_NE(started.window, nullptr);
        HWND dialog = started.OpenDialog(IDM_NETWORK, L"Network");
        ASSERT_NE(dialog, nullptr);
        // The hidden check box mirrors the file's setting, so OK writes back exactly what was
        // read.
        EXPECT_EQ(gui::CheckState(dialog, IDC_NETWORK_AUTO_SCALE),
                  c.autoScale[0] == '1' ? BST_CHECKED : BST_UNCHECKED);
        ASSERT_TRUE(EndDialogWith(dialog, IDOK));
        EXPECT_EQ(IniValue(started.Save(), "vqxApp", "AutoScale"), c.autoScale);
        EXPECT_TRUE(started.player.CloseAnswering(IDNO));
    }
}

// Only BST_CHECKED counts as checked; an indeterminate state reads as unchecked.
bool Checked(HWND dialog, int id) {
    return SendMessageW(gui::Item(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// HotKey.Full=32 is kept and saved, yet the disabled hot-key combo offers only "Enter", already
// selected.
TEST(PlayerWindow, DisplayDialogShowsAndStoresModeAndAspectAndAlwaysShowsEnter) {
    StartedPlayer started(IniWith({"HotKey.Full=32"}));
    ASSERT_NE(started.window, nullptr);
    HWND dialog = started.OpenDialog(IDM_DISPLAY, L"Display");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Checked(dialog, IDC_DISPLAY_WINDOW));
    EXPECT_FALSE(Checked(dialog, IDC_DISPLAY_FULL_SCREEN));
    EXPECT_TRUE(Checked(dialog, IDC_DISPLAY_ASPECT_ON));
    EXPECT_FALSE(Checked(dialog, IDC_DISPLAY_ASPECT_OFF));
    EXPECT_FALSE(gui::IsEnabled(dialog, IDC_DISPLAY_HOT_KEY));
    EXPECT_EQ(gui::ComboItems(dialog, IDC_DISPLAY_HOT_KEY), std::vector<std::wstring>{L"Enter"});
    EXPECT_EQ(gui::ComboSelection(dialog, IDC_DISPLAY_HOT_KEY), 0);
    // BM_CLICK acts like a user click, so the paired radio buttons lose their checks, as the next
    // two lines confirm.
    SendMessageW(gui::Item(dialog, IDC_DISPLAY_FULL_SCREEN), BM_CLICK, 0, 0);
    SendMessageW(gui::Item(dialog, IDC_DISPLAY_ASPECT_OFF), BM_CLICK, 0, 0);
    EXPECT_FALSE(Checked(dialog, IDC_DISPLAY_WINDOW));
    EXPECT_FALSE(Checked(dialog, IDC_DISPLAY_ASPECT_ON));
    ASSERT_TRUE(EndDialogWith(dialog, IDOK));
    std::string saved = started.Save();
    EXPECT_EQ(IniValue(saved, "vqxApp", "FullScreen"), "1");
    EXPECT_EQ(IniValue(saved, "vqxApp", "AutoScale"), "0");
    EXPECT_EQ(IniValue(saved, "HotKey", "Full"), "32");
    EXPECT_FALSE(IsFullScreen(started.window));  // the mode acts when receiving starts

    dialog = started.OpenDialog(IDM_DISPLAY, L"Display");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Checked(dialog, IDC_DISPLAY_FULL_SCREEN));
    EXPECT_TRUE(Checked(dialog, IDC_DISPLAY_ASPECT_OFF));
    // Aspect On is clicked but then cancelled, so AutoScale stays 0.
    SendMessageW(gui::Item(dialog, IDC_DISPLAY_ASPECT_ON), BM_CLICK, 0, 0);
    ASSERT_TRUE(EndDialogWith(dialog, IDCANCEL));
    EXPECT_EQ(IniValue(started.Save(), "vqxApp", "AutoScale"), "0");
    EXPECT_TRUE(started.player.CloseAnswering(IDNO));
}

bool IsTopmost(HWND window) {
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// Full screen is topmost while the player is active and gives that up while another window is.
// Saving in full screen stores the screen rectangle at 0,0, and leaving full screen drops topmost.
TEST(PlayerWindow, FullScreenGivesUpTopmostWhileAnotherWindowIsActiveAndSaveStoresItsRectangle) {
    StartedPlayer started;
    ASSERT_NE(started.window, nullptr);
    SendKey(started.window, VK_RETURN);
    ASSERT_TRUE(IsFullScreen(started.window));
    EXPECT_TRUE(IsTopmost(started.window));

    // A plain popup owned by the test thread acts as the other window to take the foreground.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    EXPECT_TRUE(gui::WaitUntil([&] { return !IsTopmost(started.window); }, 3000));
    SetForegroundWindow(started.window);
    EXPECT_TRUE(gui::WaitUntil([&] { return IsTopmost(started.window); }, 3000));
    DestroyWindow(other);

    const std::string saved = started.Save();
    EXPECT_EQ(IniValue(saved, "vqxApp", "InitX"), "0");
    EXPECT_EQ(IniValue(saved, "vqxApp", "InitY"), "0");
    EXPECT_EQ(IniValue(saved, "vqxApp", "InitWidth"), std::to_string(GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_EQ(IniValue(saved, "vqxApp", "InitHeight"), std::to_string(GetSystemMetrics(SM_CYSCREEN)));

    SendKey(started.window, VK_ESCAPE);
    EXPECT_FALSE(IsFullScreen(started.window));
    EXPECT_FALSE(IsTopmost(started.window));
    EXPECT_TRUE(started.player.CloseAnswering(IDNO));
}

// The player thread's cursor display count, read by sharing its input state for a moment (the count belongs
// to the input state, and ShowCursor answers the new count).
int CursorDisplayCount(HWND window) {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // this thread needs a queue to attach
    const DWORD self = GetCurrentThreadId();
    const DWORD player = GetWindowThreadProcessId(window, nullptr);
    // A failed attach returns 1000, a count no test expects, so the failure shows up as a
    // mismatch.
    if (!AttachThreadInput(self, player, TRUE)) return 1000;
    // ShowCursor(TRUE) raises the count by one and returns it, so subtracting 1 gives the count
    // before the call. ShowCursor(FALSE) then undoes the raise.
    const int count = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    AttachThreadInput(self, player, FALSE);
    return count;
}

// Another window of the test made the active one, as a click on it does.
struct OtherWindow {
    OtherWindow()
        : window(CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr,
                                 nullptr, nullptr)) {}
    ~OtherWindow() { DestroyWindow(window); }
    // Success is confirmed by checking the actual foreground window, not just the return value of
    // SetForegroundWindow.
    bool Activate() const { return window && SetForegroundWindow(window) && GetForegroundWindow() == window; }
    HWND window;
};

struct CursorOrderCase {
    const char* name;
    bool activeFirst;  // the player is the active window when full screen is entered
};

class PlayerFullScreenCursor : public ::testing::TestWithParam<CursorOrderCase> {};

// Hidden once while full screen and active, shown while another window is active, and shown again for the
// windowed player, whichever comes first: the activation or full-screen mode.
TEST_P(PlayerFullScreenCursor, IsHiddenOnceWhileActiveAndShownWhenWindowed) {
    StartedPlayer started;
    ASSERT_NE(started.window, nullptr);
    OtherWindow other;
    ASSERT_NE(other.window, nullptr);
    const int windowed = CursorDisplayCount(started.window);
    // A windowed player starts with a count of 0, the baseline for every check below.
    ASSERT_EQ(windowed, 0);
    if (GetParam().activeFirst) {
        ASSERT_TRUE(gui::Activate(started.window));
    } else {
        ASSERT_TRUE(other.Activate());
    }
    SendKey(started.window, VK_RETURN);
    ASSERT_TRUE(IsFullScreen(started.window));
    // In both orders, entering full screen must leave the player as the foreground window before
    // the count is read.
    EXPECT_TRUE(gui::WaitUntil([&] { return GetForegroundWindow() == started.window; }, 3000));
    EXPECT_EQ(CursorDisplayCount(started.window), windowed - 1) << "full screen and active";

    ASSERT_TRUE(other.Activate());
    // Flush lets the player handle its deactivation before the count is read.
    gui::Flush(started.window);
    EXPECT_EQ(CursorDisplayCount(started.window), windowed) << "another window active";
    ASSERT_TRUE(gui::Activate(started.window));
    EXPECT_EQ(CursorDisplayCount(started.window), windowed - 1) << "active again";

    SendKey(started.window, VK_ESCAPE);
    ASSERT_FALSE(IsFullScreen(started.window));
    EXPECT_EQ(CursorDisplayCount(started.window), windowed) << "windowed";
    // Leaving while another window is active shows it no second time.
    SendKey(started.window, VK_RETURN);
    ASSERT_TRUE(other.Activate());
    gui::Flush(started.window);
    SendKey(started.window, VK_ESCAPE);
    ASSERT_FALSE(IsFullScreen(started.window));
    gui::Flush(started.window);
    // The count is back at the baseline, not one above it.
    EXPECT_EQ(CursorDisplayCount(started.window), windowed) << "left while inactive";
    EXPECT_TRUE(started.player.CloseAnswering(IDNO));
}

INSTANTIATE_TEST_SUITE_P(Orders, PlayerFullScreenCursor,
                         ::testing::Values(CursorOrderCase{"ActiveThenFullScreen", true},
                                           CursorOrderCase{"FullScreenWhileInactive", false}),
                         [](const ::testing::TestParamInfo<CursorOrderCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(PlayerWindow, EscapeKeyEqualToTheFullScreenKeyLeavesAndReentersAtOnce) {
    // Escape and Full are both 13, so Enter leaves full screen and enters it again at once. Esc
    // (27) is then no hot key at all.
    StartedPlayer started(IniWith({"HotKey.Escape=13", "HotKey.Full=13"}));
    ASSERT_NE(started.window, nullptr);
    SendKey(started.window, VK_RETURN);
    EXPECT_TRUE(IsFullScreen(started.window));
    SendKey(started.window, VK_RETURN);
    EXPECT_TRUE(IsFullScreen(started.window));
    SendKey(started.window, VK_ESCAPE);  // no longer a hot key
    EXPECT_TRUE(IsFullScreen(started.window));
    EXPECT_TRUE(started.player.CloseAnswering(IDNO));
}

struct SaveQuestionCase {
    const char* name;
    // The Exit case puts IDM_EXIT here, which is tested against WM_CLOSE to choose how to close.
    int how;  // WM_CLOSE, or the Exit command
    int answer;
    bool writes;
};

class PlayerSaveQuestion : public ::testing::TestWithParam<SaveQuestionCase> {};

// Closing the window and the Exit command both ask the save question with Yes and No only. Yes
// writes the moved rectangle to the current file, No leaves the file unchanged, and both exit with
// 0.
TEST_P(PlayerSaveQuestion, YesWritesTheCurrentFileAndNoDoesNot) {
    const SaveQuestionCase& c = GetParam();
    StartedPlayer started;
    ASSERT_NE(started.window, nullptr);
    const std::string before = started.folder.Read(kIni);
    SetWindowPos(started.window, nullptr, 33, 44, 700, 500, SWP_NOZORDER);
    if (c.how == WM_CLOSE)
        PostMessageW(started.window, WM_CLOSE, 0, 0);
    else
        gui::ChooseCommand(started.window, IDM_EXIT);
    HWND question = started.player.WaitForDialog(5000, kTitle);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(gui::MessageBoxText(question), L"Do you want to save the configuration file?");
    EXPECT_NE(gui::Item(question, IDYES), nullptr);
    EXPECT_NE(gui::Item(question, IDNO), nullptr);
    // With no Cancel button the close cannot be refused; it can only choose whether to save.
    EXPECT_EQ(gui::Item(question, IDCANCEL), nullptr);
    gui::Click(question, c.answer);
    ASSERT_TRUE(started.player.WaitForExit());
    EXPECT_EQ(started.player.ExitCode(), 0u);
    const std::string after = started.folder.Read(kIni);
    if (c.writes) {
        EXPECT_EQ(IniValue(after, "vqxApp", "InitX"), "33");
        EXPECT_EQ(IniValue(after, "vqxApp", "InitY"), "44");
        EXPECT_EQ(IniValue(after, "vqxApp", "InitWidth"), "700");
    } else {
        EXPECT_EQ(after, before);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, PlayerSaveQuestion,
                         ::testing::Values(SaveQuestionCase{"CloseYes", WM_CLOSE, IDYES, true},
                                           SaveQuestionCase{"CloseNo", WM_CLOSE, IDNO, false},
                                           SaveQuestionCase{"ExitYes", IDM_EXIT, IDYES, true}),
                         [](const ::testing::TestParamInfo<SaveQuestionCase>& param) {
                             return std::string(param.param.name);
                         });

// While receiving waits, the title shows the group as one hex digit (10 as "A"), the port, and a
// tick count. Stop shows "Stop", and a new Start goes on counting from where it was.
TEST(PlayerReceive, WaitsWithAPatternThatCountsTicksAndStopWhileWaitingShowsStop) {
    StartedPlayer started(IniWith({"vqxRecv.Group=10", "vqxRecv.Port=20999"}), true);
    ASSERT_NE(started.window, nullptr);
    EXPECT_TRUE(started.ToolbarChecked(ID_TOOLBAR_START));
    const std::wstring prefix = std::wstring(kTitle) + L" Group:A  Port:20999  Please wait";
    // Every title shown is read until one tick is seen to add exactly 1; a loaded test can miss a title of
    // the 150 ms beat, so a step may span more than one tick, but never goes back.
    std::vector<int> ticks;
    const auto steppedByOne = [&] {
        for (std::size_t i = 1; i < ticks.size(); ++i)
            if (ticks[i] == ticks[i - 1] + 1) return true;
        return false;
    };
    gui::WaitUntil([&] {
        const int shown = WaitTicksOf(gui::Text(started.window), prefix);
        // A negative value means the title did not match the prefix. Only changed values are kept,
        // so each entry is a distinct title.
        if (shown >= 0 && (ticks.empty() || ticks.back() != shown)) ticks.push_back(shown);
        return ticks.size() >= 4 && steppedByOne();
    }, 20000);
    ASSERT_GE(ticks.size(), 4u);
    // Counting must begin at 0 and rise strictly with every title seen.
    EXPECT_EQ(ticks.front(), 0);
    EXPECT_TRUE(steppedByOne());
    for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_GT(ticks[i], ticks[i - 1]);

    // NetworkFromTheMenu returns null while the menu item is greyed.
    EXPECT_EQ(started.NetworkFromTheMenu(), nullptr) << "Network is greyed while a start is in effect";
    started.ClickToolbar(ID_TOOLBAR_STOP);
    EXPECT_TRUE(gui::WaitUntil([&] { return started.ToolbarChecked(ID_TOOLBAR_STOP); }, 3000));
    EXPECT_FALSE(started.ToolbarChecked(ID_TOOLBAR_START));
    EXPECT_TRUE(gui::WaitUntil([&] { return gui::Text(started.window) == std::wstring(kTitle) + L" Stop"; }));
    // 400 ms covers more than two 150 ms beats, so any title update still running after Stop would
    // have replaced "Stop" by now.
    Sleep(400);
    EXPECT_EQ(gui::Text(started.window), std::wstring(kTitle) + L" Stop");
    HWND network = started.NetworkFromTheMenu();
    EXPECT_NE(network, nullptr) << "Stop enables Network again";
    if (network) {
        // Cancel leaves the stored network settings untouched before receiving starts again.
        EXPECT_TRUE(EndDialogWith(network, IDCANCEL));
    }

    // Start again: the pattern goes on from the count reached.
    const int reached = ticks.back();
    started.ClickToolbar(ID_TOOLBAR_START);
    int resumed = -1;
    EXPECT_TRUE(gui::WaitUntil([&] { return (resumed = WaitTicksOf(gui::Text(started.window), prefix)) >= 0; }));
    // The resumed count must be above the last tick seen, so Start does not reset the count to 0.
    EXPECT_GT(resumed, reached);
    EXPECT_TRUE(started.player.CloseAnswering(IDNO));
}

}  // namespace
}  // namespace player_test
