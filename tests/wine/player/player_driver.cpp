#include "player_driver.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <cwchar>

namespace player_test {
namespace {

const wchar_t* const kPlayerFiles[] = {L"vqxPlayer.exe", L"vqxFuncLib.dll", L"vqxPlayerRes_kor.dll"};

void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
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

struct WindowSearch {
    DWORD processId;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) search->windows.push_back(window);
    return TRUE;
}

// A buffer inside another process for messages that pass a pointer.
class RemoteBuffer {
public:
    RemoteBuffer(HANDLE process, SIZE_T size) : process_(process) {
        address_ = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBuffer() {
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    void* Address() const { return address_; }
    std::wstring ReadText(SIZE_T units) const {
        std::wstring text(units, L'\0');
        SIZE_T read = 0;
        if (!address_ || !ReadProcessMemory(process_, address_, &text[0], units * sizeof(wchar_t), &read))
            return L"";
        text.resize(std::wcslen(text.c_str()));
        return text;
    }

private:
    HANDLE process_;
    void* address_ = nullptr;
};

}  // namespace

std::wstring TestProgramFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\'));
}

// The display has no window manager: Wine would wait 2 s for one whenever it hides a managed window of the
// player. Unmanaged windows are hidden at once.
void UnmanagedPlayerWindows() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\vqxPlayer.exe\\X11 Driver", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    const wchar_t value[] = L"N";
    RegSetValueExW(key, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
    RegCloseKey(key);
}

PlayerFolder::PlayerFolder() {
    UnmanagedPlayerWindows();
    static int counter = 0;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    wchar_t name[64];
    std::swprintf(name, 64, L"vqxPlayerTest-%lu-%d", GetCurrentProcessId(), ++counter);
    path_ = std::wstring(temp) + name;
    RemoveTree(path_);
    CreateDirectoryW(path_.c_str(), nullptr);
    const std::wstring source = TestProgramFolder();
    for (const wchar_t* file : kPlayerFiles) CopyFileW((source + L"\\" + file).c_str(), File(file).c_str(), FALSE);
}

PlayerFolder::~PlayerFolder() {
    RemoveTree(path_);
}

void PlayerFolder::Write(const std::wstring& name, const std::string& text) const {
    HANDLE file = CreateFileW(File(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::string PlayerFolder::Read(const std::wstring& name) const {
    HANDLE file = CreateFileW(File(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string text(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    if (!text.empty()) ReadFile(file, &text[0], static_cast<DWORD>(text.size()), &read, nullptr);
    CloseHandle(file);
    text.resize(read);
    return text;
}

bool PlayerFolder::Exists(const std::wstring& name) const {
    return GetFileAttributesW(File(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

PlayerProcess::~PlayerProcess() {
    if (!info_.hProcess) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(info_.hProcess, 99);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

bool PlayerProcess::Start(const PlayerFolder& folder, const std::wstring& arguments,
                          const std::wstring& currentDirectory) {
    const std::wstring program = folder.File(L"vqxPlayer.exe");
    std::wstring command = L"\"" + program + L"\"";
    if (!arguments.empty()) command += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    const std::wstring directory = currentDirectory.empty() ? folder.Path() : currentDirectory;
    return CreateProcessW(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, directory.c_str(),
                          &startup, &info_) != FALSE;
}

std::vector<HWND> PlayerProcess::TopLevelWindows() const {
    WindowSearch search{info_.dwProcessId, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.windows;
}

HWND PlayerProcess::WaitForMainWindow(DWORD milliseconds) {
    WaitUntil(nullptr,
              [&] {
                  for (HWND window : TopLevelWindows()) {
                      if (!GetWindow(window, GW_OWNER) && ClassName(window) != L"#32770") {
                          mainWindow_ = window;
                          return true;
                      }
                  }
                  return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0;
              },
              milliseconds);
    return mainWindow_;
}

HWND PlayerProcess::WaitForDialog(DWORD milliseconds, const wchar_t* caption) {
    HWND dialog = nullptr;
    WaitUntil(nullptr,
              [&] {
                  for (HWND window : TopLevelWindows()) {
                      if (ClassName(window) == L"#32770" && (!caption || WindowText(window) == caption)) {
                          dialog = window;
                          return true;
                      }
                  }
                  return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0;
              },
              milliseconds);
    return dialog;
}

bool PlayerProcess::WaitForExit(DWORD milliseconds) {
    return WaitForSingleObject(info_.hProcess, milliseconds) == WAIT_OBJECT_0;
}

DWORD PlayerProcess::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

bool PlayerProcess::HasModule(const wchar_t* fileName) const {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, info_.dwProcessId);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    MODULEENTRY32W module = {};
    module.dwSize = sizeof module;
    bool found = false;
    for (BOOL more = Module32FirstW(snapshot, &module); more && !found; more = Module32NextW(snapshot, &module))
        found = lstrcmpiW(module.szModule, fileName) == 0;
    CloseHandle(snapshot);
    return found;
}

bool PlayerProcess::CloseAnswering(int button) {
    if (!mainWindow_) WaitForMainWindow();
    PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
    HWND question = nullptr;
    WaitUntil(nullptr, [&] {
        for (HWND window : TopLevelWindows())
            if (ClassName(window) == L"#32770" && GetDlgItem(window, button)) question = window;
        return question != nullptr || WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0;
    });
    if (question) ClickButton(question, button);
    return WaitForExit();
}

void Flush(HWND window) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
}

std::wstring WindowText(HWND window) {
    wchar_t text[512] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &length);
    return text;
}

std::wstring ClassName(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

std::wstring MessageBoxText(HWND box) {
    return WindowText(GetDlgItem(box, 0xFFFF));
}

void ClickButton(HWND dialog, int id) {
    PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void PostCommand(HWND window, int command) {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void SendCommand(HWND window, int command) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0, SMTO_NORMAL, 10000, &result);
}

void PressKey(HWND window, WPARAM key) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_KEYDOWN, key, 1, SMTO_NORMAL, 10000, &result);
    SendMessageTimeoutW(window, WM_KEYUP, key, 0xC0000001, SMTO_NORMAL, 10000, &result);
}

void TypeChord(HWND window, std::initializer_list<WORD> keys) {
    SetForegroundWindow(window);
    WaitUntil(window, [&] { return GetForegroundWindow() == window; }, 2000);
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.end(); key != keys.begin();) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *--key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

namespace {

struct TextSearch {
    const std::wstring* text;
    HWND found;
};

BOOL CALLBACK MatchText(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<TextSearch*>(context);
    if (WindowText(window) != *search->text) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

HWND ChildWithText(HWND parent, const std::wstring& text) {
    TextSearch search{&text, nullptr};
    EnumChildWindows(parent, MatchText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring StatusBarText(const PlayerProcess& player, HWND statusBar, int part) {
    constexpr SIZE_T kUnits = 256;
    RemoteBuffer buffer(player.Handle(), kUnits * sizeof(wchar_t));
    DWORD_PTR result = 0;
    SendMessageTimeoutW(statusBar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(buffer.Address()), SMTO_NORMAL, 5000,
                        &result);
    return buffer.ReadText(kUnits);
}

std::wstring ComboText(HWND combo, int index) {
    wchar_t text[256] = {};
    DWORD_PTR result = 0;
    const DWORD_PTR length = SendMessageTimeoutW(combo, CB_GETLBTEXTLEN, index, 0, SMTO_NORMAL, 5000, &result);
    if (!length || result >= 256) return L"";
    SendMessageTimeoutW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &result);
    return text;
}

HWND Control(HWND parent, int id) {
    return GetDlgItem(parent, id);
}

std::string Narrow(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &narrow[0], size, nullptr, nullptr);
    return narrow;
}

}  // namespace player_test
