// The player's process-wide state, used only on the user-interface thread.
#ifndef VQX_PLAYER_STATE_H
#define VQX_PLAYER_STATE_H

#include <windows.h>

#include "core/player_config.h"
#include "vqxFuncLib.h"

#include "core/config_path.h"
#include "core/player_texts.h"

constexpr int kPathCapacity = static_cast<int>(vqx::kPathCapacity);
constexpr int kTextCapacity = static_cast<int>(vqx::kTitleCapacity);  // title and class name
constexpr int kMessageCapacity = 256;  // a message text of the string table

struct PlayerState {
    HINSTANCE programInstance = nullptr;
    HMODULE languageModule = nullptr;  // none when no row matched or the load failed
    wchar_t configPath[kPathCapacity] = {};
    vqx::PlayerConfig config = {};
    vqx::DisplaySettings settings = vqx::kInitialDisplaySettings;  // in use: the dialogs and keys act on these

    int autoStart = 0;  // a configuration file was named on the command line
    wchar_t title[kTextCapacity] = {};
    wchar_t className[kTextCapacity] = {};

    HWND mainWindow = nullptr;
    HWND toolbar = nullptr;
    HWND statusBar = nullptr;
    int toolbarHeight = 0;
    int statusBarHeight = 0;

    vqxHandle streamHandle = nullptr;
    int pictureWidth = 0;
    int pictureHeight = 0;

    int fullScreenActive = 0;
    int actualSize = 0;
    RECT savedClientRect = {};
    int waitTicks = 0;
    HWND imeWindow = nullptr;
    bool imeWindowFetched = false;
    bool cursorHidden = false;  // the player has taken the cursor's display count one step down

    int networkHiddenChoice = 0;  // the Network dialog's hidden list keeps its last OK selection
};

extern PlayerState g_player;

// The module that supplies the language resources: the language library, else the program itself.
HINSTANCE LanguageModule();

// String `id` of the language module in `text`, cut to `capacity` units; false and an empty text when the
// module lacks it.
bool LoadLanguageText(UINT id, wchar_t* text, int capacity);

template <int N>
bool LoadLanguageText(UINT id, wchar_t (&text)[N]) {
    return LoadLanguageText(id, text, N);
}

#endif
