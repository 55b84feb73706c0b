/*
 * Drives the main window: PlayerWndProc dispatches messages to handlers that build the bars, lay
 * out the video and run commands. Creation makes the toolbar and status bar, starts the one-second
 * status timer and, when autoStart is set, presses Start as if clicked. Start arms a 150 ms retry
 * timer and greys the settings menu; Stop closes the stream context, kills that timer, shows the
 * stopped title and re-enables the menu. Timer ticks go to PlayerOnTimer, key presses go through
 * SwitchesForKey to SetFullScreen, and closing asks whether to save before the window is
 * destroyed. All shared state is in g_player.
 */
#include "main_window.h"

#include <commctrl.h>

#include "bars.h"
#include "config_file.h"
#include "core/hot_keys.h"
#include "core/player_texts.h"
#include "dialogs.h"
#include "layout.h"
#include "player_state.h"
#include "receive.h"
#include "resource.h"

namespace {

void OnSize(HWND window, LPARAM lParam, WPARAM wParam) {
    // The toolbar is stretched to the width in lParam's low word at its fixed height.
    MoveWindow(g_player.toolbar, 0, 0, LOWORD(lParam), g_player.toolbarHeight, TRUE);
    SendMessageW(g_player.statusBar, WM_SIZE, wParam, lParam);
    LayoutDrawArea();
    RECT client;
    GetClientRect(window, &client);
    // The size shown is the area between the toolbar and status bar.
    SetStatusSizeText(client.right - client.left,
                      client.bottom - client.top - g_player.statusBarHeight - g_player.toolbarHeight);
}

void OnClose(HWND window) {
    wchar_t question[256];
    LoadStringW(LanguageModule(), IDS_SAVE_QUESTION, question, 256);
    // The window is destroyed whatever the answer; Yes only saves first.
    if (MessageBoxW(window, question, g_player.title, MB_YESNO) == IDYES) ConfigFileDialog(kConfigSave, window);
    DestroyWindow(window);
}

void OnStart(HWND window) {
    SetTimer(window, IDT_START_RETRY, 150, nullptr);
    // Network and Display stay greyed while a start is pending or running, so their settings
    // cannot change under a live stream.
    EnableSettingsMenu(GetMenu(window), false);
}

void OnStop(HWND window) {
    // The context is closed before the timer is killed and the title set.
    vqxClose(&g_player.streamHandle);
    KillTimer(window, IDT_START_RETRY);
    vqx::ComposedTitle text;
    vqx::FormatStoppedTitle(g_player.title, text);
    SetWindowTextW(window, text);
    EnableSettingsMenu(GetMenu(window), true);
}

}  // namespace

void RequestLayout() {
    SendMessageW(g_player.mainWindow, WM_SIZE, 0, 0);
}

void PressToolbarButton(int command) {
    SendMessageW(g_player.toolbar, TB_CHECKBUTTON, command, MAKELPARAM(TRUE, 0));
}

void EnableSettingsMenu(HMENU menu, bool enable) {
    // Disabling also greys the items, so they look unavailable as well as ignoring clicks.
    const UINT state = MF_BYCOMMAND | (enable ? MF_ENABLED : (MF_DISABLED | MF_GRAYED));
    EnableMenuItem(menu, IDM_NETWORK, state);
    EnableMenuItem(menu, IDM_DISPLAY, state);
}

ATOM RegisterPlayerClass() {
    const HINSTANCE instance = LanguageModule();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = PlayerWndProc;
    wc.hInstance = instance;
    // The large icon comes from the program itself, while the small icon, the menu and the class's
    // instance use the language module.
    wc.hIcon = LoadIconW(g_player.programInstance, MAKEINTRESOURCEW(IDI_VQXPLAYER));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_VQXPLAYER), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A black stock brush paints the background, so the WM_PAINT handler needs no drawing of its
    // own.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszMenuName = MAKEINTRESOURCEW(IDC_VQXPLAYER);
    wc.lpszClassName = g_player.className;
    return RegisterClassExW(&wc);
}

int PlayerOnCreate(HWND window) {
    // WM_CREATE arrives before CreateWindowExW returns, so the handle is stored here for handlers
    // that run during creation.
    g_player.mainWindow = window;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    g_player.toolbar = CreatePlayerToolbar(window);
    g_player.statusBar = CreatePlayerStatusBar(window);
    SetTimer(window, IDT_STATUS, 1000, nullptr);
    // Bar heights are measured once after creation and reused by every layout.
    g_player.toolbarHeight = WindowHeight(g_player.toolbar);
    g_player.statusBarHeight = WindowHeight(g_player.statusBar);
    if (g_player.autoStart) {
        PressToolbarButton(ID_TOOLBAR_START);
        // The command is sent synchronously, so the retry timer is armed before creation finishes.
        SendMessageW(window, WM_COMMAND, ID_TOOLBAR_START, 0);
    } else {
        PressToolbarButton(ID_TOOLBAR_STOP);
    }
    return 0;
}

LRESULT PlayerOnCommand(WPARAM command, HWND window, UINT message, LPARAM lParam) {
    switch (LOWORD(command)) {
    case IDM_ABOUT:
        RunAboutDialog(window);
        break;
    case IDM_EXIT:
        SendMessageW(window, WM_CLOSE, 0, 0);
        break;
    case ID_TOOLBAR_OPEN:
    case IDM_OPEN:
        ConfigFileDialog(kConfigOpen, window);
        break;
    case ID_TOOLBAR_SAVE:
    case IDM_SAVE:
        ConfigFileDialog(kConfigSave, window);
        break;
    case IDM_SAVE_AS:
        ConfigFileDialog(kConfigSaveAs, window);
        break;
    case IDM_NETWORK:
        RunNetworkDialog(window);
        break;
    case IDM_DISPLAY:
        RunDisplayDialog(window);
        break;
    case ID_TOOLBAR_START:
        OnStart(window);
        break;
    case ID_TOOLBAR_STOP:
        OnStop(window);
        break;
    case ID_TOOLBAR_ACTUAL_SIZE:
        ToggleActualSize();
        break;
    default:
        // Unhandled commands go to the default procedure; handled ones return 1, which
        // PlayerWndProc does not pass on.
        return DefWindowProcW(window, message, command, lParam);
    }
    return 1;
}

int PlayerOnKeyDown(HWND window, int virtualKey) {
    int active = g_player.fullScreenActive;
    const vqx::FullScreenSwitches switches =
        vqx::SwitchesForKey(virtualKey, g_player.settings.escapeKey, g_player.settings.fullKey, active);
    // SwitchesForKey can ask for more than one switch; each one sets fullScreenActive before
    // SetFullScreen runs, as that function expects.
    for (int i = 0; i < switches.count; ++i) {
        g_player.fullScreenActive = switches.on[i];
        SetFullScreen(window, switches.on[i]);
    }
    return 0;
}

LRESULT CALLBACK PlayerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        PlayerOnCreate(window);
        return 0;
    case WM_DESTROY:
        vqxClose(&g_player.streamHandle);
        // The quit message ends RunMessageLoop, which returns its wParam of 0.
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        OnSize(window, lParam, wParam);
        return 0;
    case WM_ACTIVATE:
        PlayerOnActivate(LOWORD(wParam));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // The empty paint pair validates the update region so WM_PAINT is not sent again.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        OnClose(window);
        return 0;
    case WM_KEYDOWN:
        PlayerOnKeyDown(window, static_cast<int>(wParam));
        return 0;
    case WM_COMMAND:
        PlayerOnCommand(wParam, window, message, lParam);
        return 0;
    case WM_TIMER:
        PlayerOnTimer(window, static_cast<UINT_PTR>(wParam));
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
