/*
 * Starts the stream receiver and serves the main window's two timers. StartReceive opens a context
 * once and keeps it in g_player.streamHandle. It reads the channel settings back from the library,
 * puts the configured group and port into them and asks the library to receive, recording the
 * picture size on success. Each retry-timer tick calls StartReceive and acts on the result:
 * running, still waiting, a socket error that stops the retry, or another error that stops it with
 * a message box. The status timer shows the library's average frame rate.
 */
#include "receive.h"

#include <cwchar>

#include "bars.h"
#include "core/player_texts.h"
#include "layout.h"
#include "main_window.h"
#include "player_state.h"
#include "resource.h"

namespace {

// Passed to vqxRecvStream on each attempt as its probe time.
constexpr DWORD kProbeMilliseconds = 100;

void StopRetry(HWND window) {
    KillTimer(window, IDT_START_RETRY);
}

void OnRetryTick(HWND window) {
    const int result = StartReceive();
    vqx::ComposedTitle text;
    switch (result) {
    case VQX_OK:
        vqx::FormatRunningTitle(g_player.title, g_player.config.Group, g_player.config.Port, text);
        SetWindowTextW(window, text);
        RequestLayout();
        StopRetry(window);
        // fullScreenActive is set before SetFullScreen, so later successful ticks do not switch
        // again while it stays set.
        if (g_player.settings.fullScreen && !g_player.fullScreenActive) {
            g_player.fullScreenActive = 1;
            SetFullScreen(window, 1);
        }
        break;
    case VQX_ERR_NO_DATA:
        vqx::FormatWaitingTitle(g_player.title, g_player.config.Group, g_player.config.Port, g_player.waitTicks,
                                text);
        SetWindowTextW(window, text);
        // The count is shown before it is raised, so the first waiting title shows the value the
        // counter held when waiting began.
        ++g_player.waitTicks;
        break;
    case VQX_ERR_RECV_SOCKET:
        LoadStringW(LanguageModule(), IDS_NETWORK_SETTING_ERROR, text, vqx::kComposedTitleCapacity);
        SetWindowTextW(window, text);
        StopRetry(window);
        PressToolbarButton(ID_TOOLBAR_STOP);
        break;
    default:
        StopRetry(window);
        PressToolbarButton(ID_TOOLBAR_STOP);
        vqx::ShortText box;
        vqx::FormatErrorCodeText(result, box);
        MessageBoxW(nullptr, box, L"ERROR", MB_ICONWARNING | MB_OK);
        break;
    }
}

void OnStatusTick() {
    float framesPerSecond = 0.0f;
    vqxGetAvgFrameRate(g_player.streamHandle, &framesPerSecond);
    SetStatusFrameRate(framesPerSecond);
}

}  // namespace

int StartReceive() {
    if (!g_player.streamHandle) {
        g_player.streamHandle = vqxOpen();
        if (!g_player.streamHandle) return VQX_ERR_OPEN;
    }
    // The current channel settings are read first, so only channel and port change and every other
    // field keeps the library's value.
    ChannelConfig channel = {};
    vqxResult result = vqxGetConfig(g_player.streamHandle, VQX_CONFIG_CHANNEL, &channel, sizeof channel);
    if (result != VQX_OK) return result;
    channel.channel = g_player.config.Group;
    channel.port = g_player.config.Port;
    result = vqxSetConfig(g_player.streamHandle, VQX_CONFIG_CHANNEL, &channel, sizeof channel);
    if (result != VQX_OK) return result;
    result = vqxRecvStream(g_player.streamHandle, g_player.mainWindow, kProbeMilliseconds);
    if (result == VQX_OK) {
        vqxGetDrawAreaSize(g_player.streamHandle, &g_player.pictureWidth, &g_player.pictureHeight);
    }
    return result;
}

void PlayerOnTimer(HWND window, UINT_PTR timerId) {
    if (timerId == IDT_START_RETRY) OnRetryTick(window);
    if (timerId == IDT_STATUS) OnStatusTick();
}
