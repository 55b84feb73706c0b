// The player's configuration file: reading, writing, defaults and the Open / Save as / Save commands.
#ifndef VQX_PLAYER_CONFIG_FILE_H
#define VQX_PLAYER_CONFIG_FILE_H

#include <windows.h>

#include "core/player_config.h"

enum ConfigFileMode { kConfigOpen = 0, kConfigSaveAs = 1, kConfigSave = 2 };

int InitPlayerConfig();
int LoadPlayerConfig(vqx::PlayerConfig& config);
int SavePlayerConfig(const vqx::PlayerConfig& config);

// 0 when done, -1 when the user cancelled the file dialog.
int ConfigFileDialog(int mode, HWND owner);

#endif
