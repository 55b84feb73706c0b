// Runs vqxPlayer.exe for a test in a fresh folder of its own, on the shared GUI driver: start and exit, its
// main window and dialogs, commands and keys as the window gets them.
#ifndef VQX_TEST_PLAYER_DRIVER_H
#define VQX_TEST_PLAYER_DRIVER_H

#include <windows.h>

#include <string>

#include "gui_driver.h"

namespace player_test {

namespace gui = vqx_test::gui;

// A fresh folder holding vqxPlayer.exe, vqxFuncLib.dll and the test language library; removed at the end.
class PlayerFolder {
public:
    PlayerFolder();
    ~PlayerFolder();
    PlayerFolder(const PlayerFolder&) = delete;
    PlayerFolder& operator=(const PlayerFolder&) = delete;

    const std::wstring& Path() const { return path_; }
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
    void Write(const std::wstring& name, const std::string& text) const;
    // The file's bytes; empty when it does not exist.
    std::string Read(const std::wstring& name) const;
    bool Exists(const std::wstring& name) const;

private:
    std::wstring path_;
};

// One run of the player.
class PlayerProcess {
public:
    // Starts `folder`\vqxPlayer.exe with `arguments` (already quoted) in `currentDirectory` (the folder when
    // empty). False when the process could not be created.
    bool Start(const PlayerFolder& folder, const std::wstring& arguments = L"",
               const std::wstring& currentDirectory = L"");

    // The player's main window once it is shown; nullptr after `milliseconds`, or as soon as the process ends.
    HWND WaitForMainWindow(DWORD milliseconds = gui::kProgramStartTimeoutMs);
    // A dialog box (message boxes included) of the player with this caption (any when null).
    HWND WaitForDialog(DWORD milliseconds = 5000, const wchar_t* caption = nullptr) const;
    // True when the process ended within `milliseconds`; its exit code is then in ExitCode.
    bool WaitForExit(DWORD milliseconds = 10000);
    DWORD ExitCode() const { return exitCode_; }
    std::vector<HWND> TopLevelWindows() const { return program_.Windows(); }
    // A dialog box of the player that has a control with this id; nullptr after `milliseconds`.
    HWND WaitForDialogWith(int id, DWORD milliseconds = 5000) const;
    // True when the player loaded a module of this file name.
    bool HasModule(const wchar_t* fileName) const;
    // Closes the main window and answers the save question with Yes or No; true when the process ended.
    bool CloseAnswering(int button);

private:
    gui::Program program_;
    HWND mainWindow_ = nullptr;
    DWORD exitCode_ = STILL_ACTIVE;
};

constexpr wchar_t kIni[] = L"vqxPlayer.ini";  // the file beside the program
constexpr wchar_t kNamedIni[] = L"named.ini";  // a file named on the command line
constexpr wchar_t kTitle[] = L"WQ-ZN-UTIL_R";

// A player started in a fresh folder on `ini` (none: the defaults), beside the program or named on the
// command line, with its main window found.
struct StartedPlayer {
    explicit StartedPlayer(const std::string& ini = "", bool asArgument = false);

    // Saves with the toolbar's Save button and reads the file back.
    std::string Save(const std::wstring& file = kIni);
    // Opens a dialog with a menu command and waits for it.
    HWND OpenDialog(int command, const wchar_t* caption);
    bool ToolbarChecked(int command) const;
    // Clicks a toolbar button as the mouse does.
    bool ClickToolbar(int command) const;
    // Settings > Network chosen from the keyboard, as a user does: the dialog when the item is enabled, else
    // none (the menu is then closed again).
    HWND NetworkFromTheMenu();

    PlayerFolder folder;
    PlayerProcess player;
    HWND window = nullptr;
};

// Full-screen mode: the popup style and no menu.
bool IsFullScreen(HWND window);

// Sends a command and returns once the window has handled it.
void RunCommand(HWND window, int command);
// A key press as the window procedure gets it; returns once it is handled.
void SendKey(HWND window, WPARAM key);
// The first child window (any depth) of `parent` whose text is `text`; nullptr when there is none.
HWND ChildWithText(HWND parent, const std::wstring& text);
// Presses a dialog's button and waits until the dialog is gone.
bool EndDialogWith(HWND dialog, int button);

// Types `path` into a file dialog's name field and presses its OK button; a question whether to replace the
// file is answered Yes. True once the dialog is gone.
bool ChooseInFileDialog(const PlayerProcess& player, HWND dialog, const std::wstring& path);

// The tick count that a waiting title's seven-character pattern shows (a dot for each set bit, lowest
// first) after `prefix`; -1 for another title.
int WaitTicksOf(const std::wstring& title, const std::wstring& prefix);

std::string Narrow(const std::wstring& text);

}  // namespace player_test

#endif
