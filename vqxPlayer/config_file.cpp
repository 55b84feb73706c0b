/*
 * Keeps the configuration file behind the path, config and display settings held in g_player. At
 * start-up the file is read, or defaults are written when it is missing. The Open and Save as
 * commands first pick a path through a file dialog, which replaces g_player.configPath only on
 * acceptance. Open then reloads the config and applies it to the window, while the save commands
 * fold the current settings and window rectangle into the config and write it.
 */
#include "config_file.h"

#include <commdlg.h>
#include <shlwapi.h>

#include <cwchar>

#include "player_state.h"
#include "profile_file.h"

namespace {

// The file dialog works on a copy of the current path, which takes its result only when the user accepts.
bool ChooseFile(int mode, HWND owner) {
    // Seeding the buffer with the current path makes the dialog start from it.
    wchar_t path[kPathCapacity];
    std::wcscpy(path, g_player.configPath);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"設定ファイル(*.ini)\0*.ini\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = kPathCapacity;
    dialog.lpstrDefExt = L"ini";
    BOOL chosen;
    if (mode == kConfigOpen) {
        dialog.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
        chosen = GetOpenFileNameW(&dialog);
    } else {
        dialog.Flags = OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT;
        chosen = GetSaveFileNameW(&dialog);
    }
    if (!chosen) return false;
    // The global path changes only after the user accepts, so a cancel leaves later loads and
    // saves on the old file.
    std::wcscpy(g_player.configPath, path);
    return true;
}

void OpenChosenFile() {
    // The load result is not checked; a file removed after choosing leaves the previous values in
    // config.
    LoadPlayerConfig(g_player.config);
    const vqx::PlayerConfig& config = g_player.config;
    SetWindowPos(g_player.mainWindow, HWND_TOP, config.InitX, config.InitY, config.InitWidth, config.InitHeight, 0);
    // The settings follow the file as read, not the start-up rules used by InitPlayerConfig.
    g_player.settings = vqx::DisplaySettingsAsRead(config);
}

void SaveCurrentFile() {
    RECT window = {};
    GetWindowRect(g_player.mainWindow, &window);
    // The window's screen edges are stored with the settings so the next Open restores position
    // and size.
    vqx::StoreForSave(g_player.settings, window.left, window.top, window.right, window.bottom, g_player.config);
    SavePlayerConfig(g_player.config);
}

}  // namespace

int InitPlayerConfig() {
    g_player.config = {};
    // -1 means no file exists; the defaults are then written, creating the file at configPath.
    if (LoadPlayerConfig(g_player.config) != 0) {
        g_player.config = vqx::DefaultPlayerConfig();
        g_player.settings = vqx::DisplaySettingsAtStart(g_player.config);
        SavePlayerConfig(g_player.config);
    } else {
        g_player.settings = vqx::DisplaySettingsAtStart(g_player.config);
    }
    return 0;
}

int LoadPlayerConfig(vqx::PlayerConfig& config) {
    // A missing file leaves config untouched and returns -1.
    if (!PathFileExistsW(g_player.configPath)) return -1;
    ProfileFile file(g_player.configPath);
    vqx::ReadPlayerConfigKeys(file, config);
    return 0;
}

int SavePlayerConfig(const vqx::PlayerConfig& config) {
    ProfileFile file(g_player.configPath);
    vqx::WritePlayerConfigKeys(config, file);
    return 0;
}

int ConfigFileDialog(int mode, HWND owner) {
    // kConfigSave skips the dialog and writes to the current path.
    if (mode == kConfigOpen || mode == kConfigSaveAs) {
        if (!ChooseFile(mode, owner)) return -1;
    }
    // Every mode other than kConfigOpen saves.
    if (mode == kConfigOpen)
        OpenChosenFile();
    else
        SaveCurrentFile();
    return 0;
}
