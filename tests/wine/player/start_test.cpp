// Start-up and the configuration file, driving the real program.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "ini_text.h"
#include "player_driver.h"
#include "resource.h"

namespace player_test {
namespace {


// On a first start the program writes the configuration file itself, and its entries must equal
// the default list. The raw text is then checked as well, because the entry comparison does not
// show which order the sections appear in.
TEST(PlayerStart, FirstStartWritesTheFourteenKeysInOrderAndOpensAt00With800x600) {
    StartedPlayer started;
    ASSERT_NE(started.window, nullptr);
    EXPECT_EQ(IniEntries(started.folder.Read(kIni)), DefaultIniEntries());
    const std::string text = started.folder.Read(kIni);
    // Section order is compared by the position where each header is first found. The entry check
    // above has already shown that each of these headers is present.
    EXPECT_LT(text.find("[vqxRecv]"), text.find("[vqxApp]"));
    EXPECT_LT(text.find("[vqxApp]"), text.find("[HotKey]"));

    RECT rect;
    // GetWindowRect gives the outer frame, so 800x600 is the whole window including its borders,
    // not its client area.
    GetWindowRect(started.window, &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right - rect.left, 800);
    EXPECT_EQ(rect.bottom - rect.top, 600);
    EXPECT_EQ(gui::Text(started.window), L"WQ-ZN-UTIL_R");

    HWND toolbar = gui::Item(started.window, IDC_TOOLBAR);
    // TB_BUTTONCOUNT counts separators as buttons too, so this 7 is not the number of images in
    // the toolbar bitmap.
    EXPECT_EQ(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0), 7);
    // Stop checked and Start unchecked means the default start leaves receiving stopped.
    EXPECT_TRUE(SendMessageW(toolbar, TB_ISBUTTONCHECKED, ID_TOOLBAR_STOP, 0));
    EXPECT_FALSE(SendMessageW(toolbar, TB_ISBUTTONCHECKED, ID_TOOLBAR_START, 0));

    // The hot keys in use are Enter and Esc, typed on the keyboard.
    gui::PressChord(started.window, {VK_RETURN});
    // PressChord goes through real keyboard input, which the player handles later on its own
    // thread, so the result is polled for up to 3000 ms rather than checked at once.
    EXPECT_TRUE(gui::WaitUntil([&] { return IsFullScreen(started.window); }, 3000));
    gui::PressChord(started.window, {VK_ESCAPE});
    EXPECT_TRUE(gui::WaitUntil([&] { return !IsFullScreen(started.window); }, 3000));
    // After leaving full screen the window must have its menu bar attached again.
    EXPECT_NE(GetMenu(started.window), nullptr);

    // Answering No to the save question closes the player without rewriting the file, and a normal
    // close exits with 0.
    EXPECT_TRUE(started.player.CloseAnswering(IDNO));
    EXPECT_EQ(started.player.ExitCode(), 0u);
}

// Pane 2 shows the video area: the client width, and the client height minus the toolbar and
// status bar heights. For example, a 784x561 client with a 28-pixel toolbar and a 22-pixel status
// bar reads "784x511".
TEST(PlayerStart, StatusBarShowsTheFrameRateAndTheVideoAreaSize) {
    StartedPlayer started;
    ASSERT_NE(started.window, nullptr);
    HWND bar = gui::Item(started.window, IDC_STATUS_BAR);
    // The frame-rate text may be filled in after the window appears, so it is polled instead of
    // read once.
    EXPECT_TRUE(gui::WaitUntil([&] { return gui::StatusBarText(bar, 0) == L"FPS : 0.00"; }));
    EXPECT_EQ(gui::StatusBarText(bar, 1), L"");
    RECT client, toolbar, status;
    GetClientRect(started.window, &client);
    GetWindowRect(gui::Item(started.window, IDC_TOOLBAR), &toolbar);
    GetWindowRect(bar, &status);
    // The bar heights are measured once here, while both bars are visible. The same total is used
    // again below, after full screen has hidden them.
    const int bars = (toolbar.bottom - toolbar.top) + (status.bottom - status.top);
    const std::wstring size = std::to_wstring(client.right) + L"x" + std::to_wstring(client.bottom - bars);
    EXPECT_EQ(gui::StatusBarText(bar, 2), size);

    // Full screen hides the bars, yet the size text still takes their heights off the whole screen.
    SendKey(started.window, VK_RETURN);
    // Unlike the PressChord case, full screen is checked at once with no WaitUntil after SendKey.
    ASSERT_TRUE(IsFullScreen(started.window));
    EXPECT_FALSE(IsWindowVisible(bar));
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The screen size less the remembered bar heights. For example, a 1920x1080 screen with 50
    // pixels of bars reads "1920x1030".
    EXPECT_EQ(gui::StatusBarText(bar, 2), std::to_wstring(screenWidth) + L"x" + std::to_wstring(screenHeight - bars));
    SendKey(started.window, VK_ESCAPE);
    ASSERT_FALSE(IsFullScreen(started.window));
    GetClientRect(started.window, &client);
    EXPECT_EQ(gui::StatusBarText(bar, 2), std::to_wstring(client.right) + L"x" + std::to_wstring(client.bottom - bars));
    started.player.CloseAnswering(IDNO);
}

// A hot key stored as 0 is replaced at start-up by Esc (27) and Enter (13), and Save writes those
// values. Opening the same file later keeps the zeros, so Enter then does nothing.
TEST(PlayerStart, HotKeysThatReadZeroAreEscAndEnterAtStartButStayZeroAfterOpen) {
    const std::string zeroKeys = IniWith({"HotKey.Escape=0", "HotKey.Full=0"});
    StartedPlayer started(zeroKeys);
    ASSERT_NE(started.window, nullptr);
    SendKey(started.window, VK_RETURN);
    EXPECT_TRUE(IsFullScreen(started.window));
    SendKey(started.window, VK_ESCAPE);
    EXPECT_FALSE(IsFullScreen(started.window));
    std::string saved = started.Save();
    EXPECT_EQ(IniValue(saved, "HotKey", "Escape"), "27");
    EXPECT_EQ(IniValue(saved, "HotKey", "Full"), "13");

    // Open the same file again (the dialog starts on the current file).
    started.folder.Write(kIni, zeroKeys);
    started.ClickToolbar(ID_TOOLBAR_OPEN);
    HWND dialog = started.player.WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    gui::Click(dialog, IDOK);
    // Keys are sent only after the dialog has gone, so that they reach the main window and not the
    // dialog.
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(dialog); }));
    SendKey(started.window, VK_RETURN);
    EXPECT_FALSE(IsFullScreen(started.window));
    saved = started.Save();
    EXPECT_EQ(IniValue(saved, "HotKey", "Escape"), "0");
    EXPECT_EQ(IniValue(saved, "HotKey", "Full"), "0");
    started.player.CloseAnswering(IDNO);
}

struct SavedValueCase {
    const char* name;
    std::string ini;
    // Each entry only has to appear somewhere in the saved file; the size check in the test rules
    // out extra or lost keys.
    std::vector<std::string> saved;  // "section.key=value" entries that Save writes
};

class PlayerSavedValue : public ::testing::TestWithParam<SavedValueCase> {};

// After start-up and a Save, every expected entry must be present and the file must hold exactly
// 14 entries.
TEST_P(PlayerSavedValue, SaveWritesWhatWasReadAndKept) {
    const SavedValueCase& c = GetParam();
    StartedPlayer started(c.ini);
    ASSERT_NE(started.window, nullptr);
    const std::vector<std::string> saved = IniEntries(started.Save());
    for (const std::string& entry : c.saved)
        EXPECT_NE(std::find(saved.begin(), saved.end(), entry), saved.end()) << entry;
    EXPECT_EQ(saved.size(), 14u);
    started.player.CloseAnswering(IDNO);
}

// A missing key is saved as 0. Group and Port keep only their low 16 bits: 70000 - 65536 = 4464,
// and 65537 - 65536 = 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, PlayerSavedValue,
    ::testing::Values(
        SavedValueCase{"Crops",
                       IniWith({"vqxApp.CropTop=20", "vqxApp.CropBottom=40", "vqxApp.CropLeft=10",
                                "vqxApp.CropRight=30"}),
                       {"vqxApp.CropTop=20", "vqxApp.CropBottom=40", "vqxApp.CropLeft=10", "vqxApp.CropRight=30"}},
        SavedValueCase{"MissingKeysReadZero", IniWithout({"vqxRecv.Port", "vqxApp.AutoScale"}),
                       {"vqxRecv.Port=0", "vqxApp.AutoScale=0"}},
        SavedValueCase{"GroupAndPortKeepLow16Bits", IniWith({"vqxRecv.Group=70000", "vqxRecv.Port=65537"}),
                       {"vqxRecv.Group=4464", "vqxRecv.Port=1"}}),
    [](const ::testing::TestParamInfo<SavedValueCase>& param) { return std::string(param.param.name); });

// A start whose command line is refused shows one message box titled ERROR. Clicking OK makes the
// program exit with 1, leaving no default file created and both given files unchanged.
struct RefusedStartCase {
    const char* name;
    const wchar_t* arguments;  // %1 and %2 stand for two existing files
    const wchar_t* message;
};

class PlayerRefusedStart : public ::testing::TestWithParam<RefusedStartCase> {};

TEST_P(PlayerRefusedStart, ShowsTheBoxExitsWithOneAndTouchesNoFile) {
    const RefusedStartCase& c = GetParam();
    PlayerFolder folder;
    const std::string first = IniWith({"vqxApp.InitX=5"});
    // Both files get the same content, so either one being rewritten shows up as a change.
    folder.Write(L"first.ini", first);
    folder.Write(L"second.ini", first);
    std::wstring arguments = c.arguments;
    const std::pair<std::wstring, std::wstring> marks[] = {{L"%1", L"first.ini"}, {L"%2", L"second.ini"}};
    // The first occurrence of each mark is replaced by the file's full path in quotes, keeping it
    // as one argument even if the path contains spaces. The 2 passed to replace is the length of
    // the mark.
    for (const auto& [mark, file] : marks) {
        const std::size_t at = arguments.find(mark);
        if (at != std::wstring::npos) arguments.replace(at, 2, L"\"" + folder.File(file) + L"\"");
    }
    PlayerProcess player;
    ASSERT_TRUE(player.Start(folder, arguments));
    HWND box = player.WaitForDialog(10000, L"ERROR");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gui::MessageBoxText(box), c.message);
    // "#32770" is the system dialog class, so every top-level window being of that class means no
    // main window was ever created.
    for (HWND window : player.TopLevelWindows()) EXPECT_EQ(gui::ClassName(window), L"#32770");
    gui::Click(box, IDOK);
    ASSERT_TRUE(player.WaitForExit());
    EXPECT_EQ(player.ExitCode(), 1u);
    EXPECT_FALSE(folder.Exists(kIni));
    EXPECT_EQ(folder.Read(L"first.ini"), first);
    EXPECT_EQ(folder.Read(L"second.ini"), first);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, PlayerRefusedStart,
    ::testing::Values(RefusedStartCase{"TwoExistingFiles", L"%1 %2", L"Unknown Command"},
                      RefusedStartCase{"OneFileAndAWord", L"%1 extra", L"Unknown Command"},
                      RefusedStartCase{"MissingFile", L"missing.ini", L"File Path Error"}),
    [](const ::testing::TestParamInfo<RefusedStartCase>& param) { return std::string(param.param.name); });

// The relative path is given on the command line. The window opens at the file's InitX and InitY
// of 40 and 30, and Save must write the moved rectangle back to that same file in the start
// folder.
TEST(PlayerStart, RelativePathIsMadeAbsoluteSoSaveWritesTheSameFile) {
    PlayerFolder folder;
    CreateDirectoryW(folder.File(L"conf").c_str(), nullptr);
    const std::string ini = IniWith({"vqxApp.InitX=40", "vqxApp.InitY=30"});
    folder.Write(L"conf\\relative.ini", ini);
    PlayerProcess player;
    ASSERT_TRUE(player.Start(folder, L"conf\\relative.ini"));
    HWND window = player.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.top, 30);
    SetWindowPos(window, nullptr, 120, 70, 640, 500, SWP_NOZORDER);
    RunCommand(window, ID_TOOLBAR_SAVE);
    const std::string saved = folder.Read(L"conf\\relative.ini");
    EXPECT_EQ(IniValue(saved, "vqxApp", "InitX"), "120");
    EXPECT_EQ(IniValue(saved, "vqxApp", "InitY"), "70");
    EXPECT_EQ(IniValue(saved, "vqxApp", "InitWidth"), "640");
    EXPECT_EQ(IniValue(saved, "vqxApp", "InitHeight"), "500");
    // A copy of the file under the Windows directory would show that the relative path had been
    // resolved against that directory instead of the start folder.
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    EXPECT_EQ(GetFileAttributesW((std::wstring(windows) + L"\\conf\\relative.ini").c_str()), INVALID_FILE_ATTRIBUTES);
    player.CloseAnswering(IDNO);
}

// Save As writes the settings in use to the chosen file, and every later plain Save also writes
// there, while the default file stays as first written.
TEST(PlayerStart, SaveAsWritesTheChosenFileAndTheNextSaveWritesThereToo) {
    StartedPlayer started;
    ASSERT_NE(started.window, nullptr);
    const std::string defaults = started.folder.Read(kIni);
    started.folder.Write(L"other.ini", IniWith({"vqxRecv.Group=7"}));  // the dialog takes existing files only

    // Cancelled: nothing is written and the current file stays.
    gui::ChooseCommand(started.window, IDM_SAVE_AS);
    HWND dialog = started.player.WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    // Cancelling Save As must leave the target file byte for byte as it was.
    ASSERT_TRUE(EndDialogWith(dialog, IDCANCEL));
    EXPECT_EQ(started.folder.Read(L"other.ini"), IniWith({"vqxRecv.Group=7"}));

    SetWindowPos(started.window, nullptr, 50, 60, 640, 480, SWP_NOZORDER);
    gui::ChooseCommand(started.window, IDM_SAVE_AS);
    dialog = started.player.WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ChooseInFileDialog(started.player, dialog, started.folder.File(L"other.ini")));
    gui::Flush(started.window);  // the file is handled once the dialog has returned
    std::string saved = started.folder.Read(L"other.ini");
    EXPECT_EQ(IniValue(saved, "vqxApp", "InitX"), "50");
    EXPECT_EQ(IniValue(saved, "vqxApp", "InitY"), "60");
    EXPECT_EQ(IniValue(saved, "vqxApp", "InitWidth"), "640");
    EXPECT_EQ(IniValue(saved, "vqxApp", "InitHeight"), "480");
    // Save As does not load the chosen file. The Group is 0 from the record in use, not the 7 that
    // other.ini held.
    EXPECT_EQ(IniValue(saved, "vqxRecv", "Group"), "0") << "the record in use is written, not the file's";

    SetWindowPos(started.window, nullptr, 90, 100, 700, 520, SWP_NOZORDER);
    // This is a plain Save, which now goes to other.ini.
    saved = started.Save(L"other.ini");
    EXPECT_EQ(IniValue(saved, "vqxApp", "InitX"), "90");
    EXPECT_EQ(IniValue(saved, "vqxApp", "InitWidth"), "700");
    EXPECT_EQ(started.folder.Read(kIni), defaults);
    started.player.CloseAnswering(IDNO);
}

// Opening a file moves and resizes the window and takes the file's crops, display settings and hot
// keys. Its FullScreen=1 does not switch the mode yet.
TEST(PlayerStart, OpenMovesTheWindowToTheFileAndTakesItsCropsAndDisplaySettings) {
    StartedPlayer started;
    ASSERT_NE(started.window, nullptr);
    const std::string defaults = started.folder.Read(kIni);
    const std::string other =
        IniWith({"vqxRecv.Group=5", "vqxRecv.Port=30000", "vqxApp.InitX=70", "vqxApp.InitY=80",
                 "vqxApp.InitWidth=500", "vqxApp.InitHeight=400", "vqxApp.AutoScale=0", "vqxApp.FullScreen=1",
                 "vqxApp.CropTop=11", "vqxApp.CropBottom=22", "vqxApp.CropLeft=33", "vqxApp.CropRight=44",
                 "HotKey.Escape=81", "HotKey.Full=87"});
    started.folder.Write(L"other.ini", other);
    started.ClickToolbar(ID_TOOLBAR_OPEN);
    HWND dialog = started.player.WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ChooseInFileDialog(started.player, dialog, started.folder.File(L"other.ini")));
    gui::Flush(started.window);  // the file is handled once the dialog has returned

    const RECT rect = gui::WindowRect(started.window);
    EXPECT_EQ(rect.left, 70);
    EXPECT_EQ(rect.top, 80);
    EXPECT_EQ(rect.right - rect.left, 500);
    EXPECT_EQ(rect.bottom - rect.top, 400);
    EXPECT_FALSE(IsFullScreen(started.window)) << "FullScreen acts when receiving starts";
    // The hot keys of the file are in use.
    SendKey(started.window, VK_RETURN);
    // Enter stops working once the opened file replaces the full-screen key with 'W'.
    EXPECT_FALSE(IsFullScreen(started.window));
    SendKey(started.window, 'W');
    EXPECT_TRUE(IsFullScreen(started.window));
    SendKey(started.window, 'Q');
    EXPECT_FALSE(IsFullScreen(started.window));

    // Save writes the opened file with the settings taken from it.
    SetWindowPos(started.window, nullptr, 70, 80, 500, 400, SWP_NOZORDER);
    // Every one of the 14 entries must come back exactly as the opened file had it.
    EXPECT_EQ(IniEntries(started.Save(L"other.ini")), IniEntries(other));
    EXPECT_EQ(started.folder.Read(kIni), defaults);
    started.player.CloseAnswering(IDNO);
}

}  // namespace
}  // namespace player_test
