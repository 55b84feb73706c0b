// vqxPlayer: shows the stream of a sending station in a window or full screen.
#include <windows.h>
#include <shlwapi.h>

#include <cstdlib>
#include <cwchar>

#include "config_file.h"
#include "core/language_library.h"
#include "main_window.h"
#include "message_loop.h"
#include "player_state.h"
#include "resource.h"

namespace {

void LoadLanguageModule() {
    const wchar_t* library = vqx::LanguageLibraryForLocale(GetSystemDefaultLCID());
    if (library) g_player.languageModule = LoadLibraryW(library);
}

int RefuseStart(UINT messageId) {
    wchar_t text[kMessageCapacity] = {};
    LoadLanguageText(messageId, text);
    MessageBoxW(nullptr, text, L"ERROR", MB_ICONWARNING | MB_OK);
    return 1;
}

// The path named on the command line, made absolute; false when no file is there or the path does not fit.
bool TakeConfigPathArgument(const wchar_t* argument) {
    if (std::wcslen(argument) >= kPathCapacity || !PathFileExistsW(argument)) return false;
    const DWORD length = GetFullPathNameW(argument, kPathCapacity, g_player.configPath, nullptr);
    return length > 0 && length < kPathCapacity;
}

// The program's own path with the extension of its file name replaced by ".ini".
bool TakeDefaultConfigPath() {
    wchar_t program[kPathCapacity];
    const DWORD length = GetModuleFileNameW(nullptr, program, kPathCapacity);
    if (length == 0 || length >= kPathCapacity) return false;
    return vqx::IniPathBesideProgram(program, g_player.configPath);
}

// The renderer draws while a context is held (from the first start attempt to Stop).
bool ShowsPictures() {
    return g_player.streamHandle != nullptr;
}

void CleanUp() {
    vqxClose(&g_player.streamHandle);
    if (g_player.languageModule) FreeLibrary(g_player.languageModule);
    g_player.languageModule = nullptr;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showState) {
    LoadLanguageModule();
    g_player.programInstance = instance;

    const int arguments = __argc;
    if (arguments > 2) return RefuseStart(IDS_UNKNOWN_COMMAND);
    if (arguments == 2) {
        if (!TakeConfigPathArgument(__wargv[1])) return RefuseStart(IDS_FILE_PATH_ERROR);
        g_player.autoStart = 1;
    } else if (!TakeDefaultConfigPath()) {
        return RefuseStart(IDS_FILE_PATH_ERROR);
    }

    InitPlayerConfig();
    LoadLanguageText(IDS_APP_TITLE, g_player.title);
    LoadLanguageText(IDS_CLASS_NAME, g_player.className);

    RegisterPlayerClass();
    HWND window = CreateWindowExW(0, g_player.className, g_player.title, WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  g_player.config.InitX, g_player.config.InitY, g_player.config.InitWidth,
                                  g_player.config.InitHeight, nullptr, nullptr, LanguageModule(), nullptr);
    if (!window) {
        CleanUp();
        return 0;
    }
    ShowWindow(window, showState);
    UpdateWindow(window);
    g_player.mainWindow = window;
    SendMessageW(window, WM_SIZE, 0, 0);

    HACCEL accelerators = LoadAcceleratorsW(LanguageModule(), MAKEINTRESOURCEW(IDC_VQXPLAYER));
    const int exitCode = RunMessageLoop(accelerators, ShowsPictures);
    CleanUp();
    return exitCode;
}
