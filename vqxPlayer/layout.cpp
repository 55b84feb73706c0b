/*
 * Places the video window inside the main window and switches between windowed and full-screen
 * modes. LayoutDrawArea collects the client size, bar heights, picture size and settings into a
 * LayoutInput and moves the renderer's draw area when ComputeDrawArea succeeds. The actual-size
 * toggle and full-screen switch change the window and then trigger WM_SIZE, whose handler calls
 * LayoutDrawArea again. Full screen also swaps the style, menu, bars, topmost place, IME status
 * window and cursor. The shared flags (fullScreenActive, actualSize, cursorHidden) live in
 * g_player.
 */
#include "layout.h"

#include <imm.h>

#include "core/layout.h"
#include "main_window.h"
#include "player_state.h"
#include "resource.h"

namespace {

void PlaceVideo(int x, int y, int width, int height) {
    // The stream's draw area is moved, not a child window of this module.
    vqxDrawAreaResize(g_player.streamHandle, x, y, width, height);
}

int ClientHeight(const RECT& rect) {
    return rect.bottom - rect.top;
}

// One step of the cursor's display count down or up, taken only when the cursor is not hidden or shown by
// the player already: entering full screen can activate the window (which hides it on its own), and leaving
// can follow a deactivation (which has shown it).
void SetCursorHidden(bool hide) {
    // ShowCursor keeps a count, so a second call in the same direction would leave the cursor one
    // step off; the flag keeps the calls paired.
    if (g_player.cursorHidden == hide) return;
    ShowCursor(hide ? FALSE : TRUE);
    g_player.cursorHidden = hide;
}

}  // namespace

int LayoutDrawArea() {
    RECT client = {};
    GetClientRect(g_player.mainWindow, &client);
    const vqx::DisplaySettings& settings = g_player.settings;
    vqx::LayoutInput input = {};
    input.clientWidth = client.right - client.left;
    input.clientHeight = ClientHeight(client);
    input.toolbarHeight = g_player.toolbarHeight;
    input.statusBarHeight = g_player.statusBarHeight;
    input.pictureWidth = g_player.pictureWidth;
    input.pictureHeight = g_player.pictureHeight;
    input.fullScreenActive = g_player.fullScreenActive;
    input.autoScale = settings.autoScale;
    input.cropLeft = settings.cropLeft;
    input.cropTop = settings.cropTop;
    input.cropRight = settings.cropRight;
    input.cropBottom = settings.cropBottom;
    vqx::DrawArea area = {};
    // When ComputeDrawArea reports no area, the video keeps its last placement.
    if (vqx::ComputeDrawArea(input, area)) PlaceVideo(area.x, area.y, area.width, area.height);
    return 0;
}

int ResizeToPictureSize(int width, int height) {
    RECT rect = {0, 0, width, height};
    // The rectangle is widened by the frame, caption and menu (bMenu TRUE); the bars lie inside
    // the client area, so their heights are added afterwards.
    AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, TRUE, 0);
    SetWindowPos(g_player.mainWindow, nullptr, 0, 0, rect.right - rect.left,
                 rect.bottom - rect.top + g_player.statusBarHeight + g_player.toolbarHeight,
                 SWP_NOMOVE | SWP_NOZORDER);
    return 0;
}

void ToggleActualSize() {
    RECT saved = g_player.savedClientRect;
    // Entering actual size captures the current client rectangle to return to later; leaving
    // passes the one saved on entry.
    if (!g_player.actualSize) GetClientRect(g_player.mainWindow, &saved);
    vqx::AreaSize size = {};
    if (!vqx::ActualSizeToggleArea(g_player.actualSize, g_player.pictureWidth, g_player.pictureHeight,
                                   saved.right - saved.left, ClientHeight(saved), g_player.toolbarHeight,
                                   g_player.statusBarHeight, size))
        return;
    // The saved rectangle is committed only after ActualSizeToggleArea succeeds, so a refused
    // toggle changes nothing.
    g_player.savedClientRect = saved;
    ResizeToPictureSize(size.width, size.height);
    PlaceVideo(0, g_player.toolbarHeight, size.width, size.height);
    g_player.actualSize = !g_player.actualSize;
    RequestLayout();
}

BOOL SetFullScreen(HWND window, int on) {
    // The IME window is looked up once and reused for every later switch.
    if (!g_player.imeWindowFetched) {
        g_player.imeWindow = ImmGetDefaultIMEWnd(window);
        g_player.imeWindowFetched = true;
    }
    BOOL placed;
    if (on) {
        HMENU menu = GetMenu(window);
        SetMenu(window, nullptr);
        // The detached menu is destroyed here and reloaded from the language module on leaving, so
        // the two branches must stay paired.
        if (menu) DestroyMenu(menu);
        ShowWindow(g_player.statusBar, SW_HIDE);
        ShowWindow(g_player.toolbar, SW_HIDE);
        // A plain popup style drops the caption and frame; SWP_FRAMECHANGED below makes the new
        // style take effect.
        SetWindowLongPtrW(window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        ShowWindow(window, SW_SHOWMAXIMIZED);
        SendMessageW(g_player.imeWindow, WM_IME_CONTROL, IMC_CLOSESTATUSWINDOW, 0);
        placed = SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
        SetCursorHidden(true);
    } else {
        ShowWindow(g_player.statusBar, SW_SHOW);
        ShowWindow(g_player.toolbar, SW_SHOW);
        ShowWindow(window, SW_RESTORE);
        HMENU menu = LoadMenuW(LanguageModule(), MAKEINTRESOURCEW(IDC_VQXPLAYER));
        HMENU old = GetMenu(window);
        SetMenu(window, menu);
        if (old) DestroyMenu(old);
        // The fresh menu starts enabled, so it must be greyed again while a stream context is
        // held, as OnStart does.
        if (g_player.streamHandle) EnableSettingsMenu(menu, false);
        SetWindowLongPtrW(window, GWL_STYLE, WS_VISIBLE | WS_OVERLAPPEDWINDOW);
        SendMessageW(g_player.imeWindow, WM_IME_CONTROL, IMC_OPENSTATUSWINDOW, 0);
        placed = SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
        SetCursorHidden(false);
    }
    // This re-lays out the bars and the draw area for the new client size.
    SendMessageW(window, WM_SIZE, 0, 0);
    return placed;
}

void PlayerOnActivate(int state) {
    if (!g_player.fullScreenActive) return;
    // SWP_NOACTIVATE keeps these moves from causing another activation.
    const UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
    if (state == WA_INACTIVE) {
        // The window gives up the topmost place while another window is active, and gives the
        // cursor back.
        SetWindowPos(g_player.mainWindow, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
        SetCursorHidden(false);
    } else if (state == WA_ACTIVE || state == WA_CLICKACTIVE) {
        SetWindowPos(g_player.mainWindow, HWND_TOPMOST, 0, 0, 0, 0, flags);
        SetCursorHidden(true);
    }
}
