// Drives a running vqxPlayer.exe from another process: its own folder with the program beside its libraries,
// start and exit, its windows, message boxes and controls, all through window messages.
#ifndef VQX_TEST_PLAYER_DRIVER_H
#define VQX_TEST_PLAYER_DRIVER_H

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace player_test {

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

// The folder holding this test program and the copies of the player the build put beside it.
std::wstring TestProgramFolder();

// One run of the player.
class PlayerProcess {
public:
    ~PlayerProcess();

    // Starts `folder`\vqxPlayer.exe with `arguments` (already quoted) in `currentDirectory` (the folder when
    // empty). False when the process could not be created.
    bool Start(const PlayerFolder& folder, const std::wstring& arguments = L"",
               const std::wstring& currentDirectory = L"");

    // The player's main window once it is shown; nullptr after `milliseconds`.
    HWND WaitForMainWindow(DWORD milliseconds = 10000);
    // A dialog box (message boxes included) of the player that is shown; nullptr after `milliseconds`.
    HWND WaitForDialog(DWORD milliseconds = 5000, const wchar_t* caption = nullptr);
    // True when the process ended within `milliseconds`.
    bool WaitForExit(DWORD milliseconds = 10000);
    DWORD ExitCode() const;
    DWORD Id() const { return info_.dwProcessId; }
    HANDLE Handle() const { return info_.hProcess; }
    // Every visible top-level window of the player.
    std::vector<HWND> TopLevelWindows() const;
    // True when the player loaded a module of this file name.
    bool HasModule(const wchar_t* fileName) const;

    // Closes the main window and answers the save question with Yes or No; true when the process ended.
    bool CloseAnswering(int button);

private:
    PROCESS_INFORMATION info_ = {};
    HWND mainWindow_ = nullptr;
};

// Waits until the window's thread has handled every message sent or posted to it before.
void Flush(HWND window);
std::wstring WindowText(HWND window);
std::wstring ClassName(HWND window);
// The text of a message box.
std::wstring MessageBoxText(HWND box);
// Presses a button of a dialog as a click would.
void ClickButton(HWND dialog, int id);
// Posts a command as a menu or accelerator gives it (for commands that open a dialog).
void PostCommand(HWND window, int command);
// Sends a command and returns once the window has handled it.
void SendCommand(HWND window, int command);
// A key press as the window procedure gets it; returns once it is handled.
void PressKey(HWND window, WPARAM key);
// Waits until `condition` holds, flushing the window between tries; false after `milliseconds`.
template <class Condition>
bool WaitUntil(HWND window, Condition condition, DWORD milliseconds = 5000) {
    const DWORD end = GetTickCount() + milliseconds;
    for (;;) {
        if (window) Flush(window);
        if (condition()) return true;
        if (static_cast<LONG>(end - GetTickCount()) <= 0) return false;
        Sleep(20);
    }
}

// Brings the window to the front and types the keys as one chord (pressed in order, released in reverse).
void TypeChord(HWND window, std::initializer_list<WORD> keys);

// The first child window (any depth) of `parent` whose text is `text`; nullptr when there is none.
HWND ChildWithText(HWND parent, const std::wstring& text);

// Reads a status bar part's text through a buffer inside the player's process.
std::wstring StatusBarText(const PlayerProcess& player, HWND statusBar, int part);
// The text of a combo box item (the system marshals this message).
std::wstring ComboText(HWND combo, int index);

// The child window of `parent` with this control id.
HWND Control(HWND parent, int id);

std::string Narrow(const std::wstring& text);

}  // namespace player_test

#endif
