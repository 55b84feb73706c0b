/*
 * Gives each test its own copy of the player in a fresh temporary folder, runs the player process
 * through gui::Program, and sends it commands and keys that return only once they are handled. A
 * PlayerFolder is set up first: it marks the player's windows unmanaged for Wine, copies the three
 * player files in, and deletes the whole tree when destroyed. StartedPlayer builds its folder
 * before its process, writes the optional ini there, starts the player and keeps the main window
 * that the toolbar, menu and save helpers then use. CloseAnswering reuses that window or finds it
 * itself, answers the save question and waits for the exit.
 */
#include "player_driver.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <cwchar>
#include <vector>

#include "core/player_texts.h"
#include "resource.h"

namespace player_test {
namespace {

const wchar_t* const kPlayerFiles[] = {L"vqxPlayer.exe", L"vqxFuncLib.dll", L"vqxPlayerRes_kor.dll"};

// Depth first: files and subfolders go before RemoveDirectoryW, which only removes an empty
// folder; failures are ignored, and a missing path does nothing.
void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Skipping these two entries keeps the recursion out of the folder itself and its
            // parent.
            if (name == L"." || name == L"..") continue;
            const std::wstring child = path + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

// The display has no window manager: Wine would wait 2 s for one whenever it hides a managed window of the
// player. Unmanaged windows are hidden at once.
void UnmanagedPlayerWindows() {
    HKEY key = nullptr;
    // A per-program key, so only vqxPlayer.exe is affected; if it cannot be created the windows
    // stay managed and the tests still run, only slower.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\vqxPlayer.exe\\X11 Driver", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    const wchar_t value[] = L"N";
    // sizeof value counts the terminating null, as REG_SZ data needs.
    RegSetValueExW(key, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
    RegCloseKey(key);
}

}  // namespace

PlayerFolder::PlayerFolder() {
    UnmanagedPlayerWindows();
    // Process id plus counter keeps folder names apart across parallel test processes and within
    // one process; the second folder of process 1234 is vqxPlayerTest-1234-2.
    static int counter = 0;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    wchar_t name[64];
    std::swprintf(name, 64, L"vqxPlayerTest-%lu-%d", GetCurrentProcessId(), ++counter);
    path_ = std::wstring(temp) + name;
    // Clears a leftover folder of the same name so no file from an earlier run is seen.
    RemoveTree(path_);
    CreateDirectoryW(path_.c_str(), nullptr);
    const std::wstring source = gui::ExecutableFolder();
    // Existing copies are overwritten; a failed copy is not reported here and shows up later when
    // Start fails.
    for (const wchar_t* file : kPlayerFiles) CopyFileW((source + file).c_str(), File(file).c_str(), FALSE);
}

PlayerFolder::~PlayerFolder() {
    RemoveTree(path_);
}

void PlayerFolder::Write(const std::wstring& name, const std::string& text) const {
    // CREATE_ALWAYS truncates any earlier file; the bytes are written as given, with no
    // line-ending or encoding change.
    HANDLE file = CreateFileW(File(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::string PlayerFolder::Read(const std::wstring& name) const {
    // Sharing read and write lets the file be read while the player still holds it open.
    HANDLE file = CreateFileW(File(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string text(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    if (!text.empty()) ReadFile(file, &text[0], static_cast<DWORD>(text.size()), &read, nullptr);
    CloseHandle(file);
    // Trims to the bytes actually read, so a short read leaves no trailing nulls.
    text.resize(read);
    return text;
}

bool PlayerFolder::Exists(const std::wstring& name) const {
    return GetFileAttributesW(File(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool PlayerProcess::Start(const PlayerFolder& folder, const std::wstring& arguments,
                          const std::wstring& currentDirectory) {
    // With no directory given, the player runs in its own test folder, so files it opens by
    // relative name land there.
    return program_.Start(folder.File(L"vqxPlayer.exe"), arguments,
                          currentDirectory.empty() ? folder.Path() : currentDirectory);
}

HWND PlayerProcess::WaitForMainWindow(DWORD milliseconds) {
    gui::WaitUntil(
        [&] {
            for (HWND window : program_.Windows()) {
                // The main window is the first top-level window of the process that has no owner
                // and is not of the dialog class.
                if (!GetWindow(window, GW_OWNER) && gui::ClassName(window) != L"#32770") {
                    mainWindow_ = window;
                    return true;
                }
            }
            // Stops waiting as soon as the process has ended, leaving the window unset.
            return !program_.IsRunning();
        },
        milliseconds);
    return mainWindow_;
}

HWND PlayerProcess::WaitForDialog(DWORD milliseconds, const wchar_t* caption) const {
    return program_.WaitForWindow(L"#32770", caption, milliseconds);
}

bool PlayerProcess::WaitForExit(DWORD milliseconds) {
    return program_.WaitForExit(milliseconds, &exitCode_);
}

bool PlayerProcess::HasModule(const wchar_t* fileName) const {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, program_.Id());
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    MODULEENTRY32W module = {};
    module.dwSize = sizeof module;
    bool found = false;
    // Stops at the first match; the comparison ignores case and uses the module's file name, not
    // its path.
    for (BOOL more = Module32FirstW(snapshot, &module); more && !found; more = Module32NextW(snapshot, &module))
        found = lstrcmpiW(module.szModule, fileName) == 0;
    CloseHandle(snapshot);
    return found;
}

bool PlayerProcess::CloseAnswering(int button) {
    if (!mainWindow_) WaitForMainWindow();
    // Posted, not sent, so this thread is free while the player shows its modal save question.
    PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
    HWND question = nullptr;
    gui::WaitUntil(
        [&] {
            // Any dialog holding a control with the button's id counts as the question; with
            // several, the last listed wins.
            for (HWND window : program_.Windows(L"#32770"))
                if (GetDlgItem(window, button)) question = window;
            return question != nullptr || !program_.IsRunning();
        },
        5000);
    // With no question (the process already ended) it only waits for the exit.
    if (question) gui::Click(question, button);
    return WaitForExit();
}

void RunCommand(HWND window, int command) {
    DWORD_PTR result = 0;
    // Waits until the player has handled the command, but gives up after 10 seconds instead of
    // hanging the test.
    SendMessageTimeoutW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0, SMTO_NORMAL, 10000, &result);
}

void SendKey(HWND window, WPARAM key) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_KEYDOWN, key, 1, SMTO_NORMAL, 10000, &result);
    // The key-up lParam sets a repeat count of one plus the previous-state and transition bits, as
    // a real release does.
    SendMessageTimeoutW(window, WM_KEYUP, key, 0xC0000001, SMTO_NORMAL, 10000, &result);
}

namespace {

struct TextSearch {
    const std::wstring* text;
    HWND found;
};

BOOL CALLBACK MatchText(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<TextSearch*>(context);
    if (gui::Text(window) != *search->text) return TRUE;
    search->found = window;
    // Returning FALSE stops the enumeration at the first match.
    return FALSE;
}

}  // namespace

HWND ChildWithText(HWND parent, const std::wstring& text) {
    TextSearch search{&text, nullptr};
    EnumChildWindows(parent, MatchText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool EndDialogWith(HWND dialog, int button) {
    return gui::Click(dialog, button) && gui::WaitUntil([&] { return !IsWindow(dialog); }, 5000);
}

StartedPlayer::StartedPlayer(const std::string& ini, bool asArgument) {
    // Named on the command line, the ini goes to named.ini and its quoted full path is the only
    // argument; otherwise it is vqxPlayer.ini beside the program.
    const std::wstring file = asArgument ? kNamedIni : kIni;
    // An empty text writes no file, so the player starts on its defaults.
    if (!ini.empty()) folder.Write(file, ini);
    if (player.Start(folder, asArgument ? L"\"" + folder.File(file) + L"\"" : L"")) window = player.WaitForMainWindow();
}

std::string StartedPlayer::Save(const std::wstring& file) {
    // The file is read only after the Save command has been handled.
    RunCommand(window, ID_TOOLBAR_SAVE);
    return folder.Read(file);
}

HWND StartedPlayer::OpenDialog(int command, const wchar_t* caption) {
    gui::ChooseCommand(window, static_cast<WORD>(command));
    return player.WaitForDialog(5000, caption);
}

bool StartedPlayer::ToolbarChecked(int command) const {
    return SendMessageW(gui::Item(window, IDC_TOOLBAR), TB_ISBUTTONCHECKED, command, 0) != 0;
}

bool StartedPlayer::ClickToolbar(int command) const {
    return gui::ClickToolbarButton(gui::Item(window, IDC_TOOLBAR), command);
}

HWND StartedPlayer::NetworkFromTheMenu() {
    gui::PressChord(window, {VK_MENU, 'S'});
    gui::PressChord(window, {'N'});
    HWND dialog = player.WaitForDialog(1500, L"Network");
    // A greyed item opens nothing within 1.5 s; the first Escape closes the popup and the second
    // leaves the menu bar.
    if (!dialog) {
        gui::PressChord(window, {VK_ESCAPE});
        gui::PressChord(window, {VK_ESCAPE});
    }
    return dialog;
}

bool IsFullScreen(HWND window) {
    return (GetWindowLongW(window, GWL_STYLE) & WS_POPUP) != 0 && GetMenu(window) == nullptr;
}

int WaitTicksOf(const std::wstring& title, const std::wstring& prefix) {
    // The title must be exactly the prefix plus seven characters; anything else gives -1.
    if (title.size() != prefix.size() + 7 || title.compare(0, prefix.size(), prefix) != 0) return -1;
    // Tries every count a seven-character pattern can show, 0 to 127, and returns the first whose
    // pattern matches.
    for (int ticks = 0; ticks < 128; ++ticks) {
        wchar_t pattern[8];
        vqx::WaitingPattern(ticks, pattern);
        if (title.compare(prefix.size(), 7, pattern) == 0) return ticks;
    }
    return -1;
}

std::string Narrow(const std::wstring& text) {
    // The size includes the terminating null, hence one less for the string; empty text gives size
    // 1 and no second call.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &narrow[0], size, nullptr, nullptr);
    return narrow;
}

}  // namespace player_test
