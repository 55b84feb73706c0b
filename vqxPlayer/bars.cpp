/*
 * Builds the main window's toolbar and three-part status bar and writes text into the status bar
 * held in g_player. The toolbar starts with the common controls' standard small images, and the
 * program's own five-image strip is appended after them. Each button refers to an image by the
 * index that the append returned, so the two image sets never clash. The status helpers format
 * text through vqx and send it to a fixed part, so they need the status bar to exist first.
 */
#include "bars.h"

#include <commctrl.h>

#include "core/player_texts.h"
#include "player_state.h"
#include "resource.h"

namespace {

constexpr int kToolbarImages = 5;
constexpr int kStatusPartFrameRate = 0;
constexpr int kStatusPartSize = 2;

// A separator needs only its style; every other field stays zero from the initializer.
TBBUTTON Separator() {
    TBBUTTON button = {};
    button.fsStyle = BTNS_SEP;
    return button;
}

TBBUTTON Button(int image, int command, BYTE style) {
    TBBUTTON button = {};
    button.iBitmap = image;
    button.idCommand = command;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = style;
    // -1 gives the button no text label, only its image.
    button.iString = -1;
    return button;
}

void SetStatusText(int part, const wchar_t* text) {
    // The part index selects which of the three parts set up in CreatePlayerStatusBar receives the
    // text.
    SendMessageW(g_player.statusBar, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(text));
}

}  // namespace

HWND CreatePlayerToolbar(HWND parent) {
    // The standard small colour images are loaded at creation with no initial buttons, so the
    // program's own images are added after them.
    HWND toolbar = CreateToolbarEx(parent, WS_CHILD | WS_VISIBLE, IDC_TOOLBAR, 0, HINST_COMMCTRL,
                                   IDB_STD_SMALL_COLOR, nullptr, 0, 16, 16, 16, 16, sizeof(TBBUTTON));
    if (!toolbar) return nullptr;
    TBADDBITMAP images = {};
    // With hInst left 0, TB_ADDBITMAP takes nID as a bitmap handle rather than a resource id.
    images.nID = reinterpret_cast<UINT_PTR>(CreateMappedBitmap(g_player.programInstance, IDB_TOOLBAR, 0, nullptr, 0));
    const int first = static_cast<int>(
        SendMessageW(toolbar, TB_ADDBITMAP, kToolbarImages, reinterpret_cast<LPARAM>(&images)));
    // TB_ADDBITMAP returns the index of the first added image, or -1 on failure; then indexes from
    // 0 are used.
    const int offset = first < 0 ? 0 : first;
    // START and STOP form a check group, so pressing one releases the other; ACTUAL_SIZE toggles
    // on its own.
    TBBUTTON buttons[] = {
        Separator(),
        Button(offset + 0, ID_TOOLBAR_OPEN, BTNS_BUTTON),
        Button(offset + 1, ID_TOOLBAR_SAVE, BTNS_BUTTON),
        Separator(),
        Button(offset + 2, ID_TOOLBAR_START, BTNS_CHECKGROUP),
        Button(offset + 3, ID_TOOLBAR_STOP, BTNS_CHECKGROUP),
        Button(offset + 4, ID_TOOLBAR_ACTUAL_SIZE, BTNS_CHECK),
    };
    SendMessageW(toolbar, TB_ADDBUTTONSW, sizeof buttons / sizeof buttons[0], reinterpret_cast<LPARAM>(buttons));
    return toolbar;
}

HWND CreatePlayerStatusBar(HWND parent) {
    HWND bar = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_STATUS_BAR)),
                               g_player.programInstance, nullptr);
    // Right edges of the parts: 0–100, 100–200, and -1 stretches the last part to the bar's right
    // edge.
    int parts[] = {100, 200, -1};
    SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    return bar;
}

int WindowHeight(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    // Outer window height, borders included; if GetWindowRect fails the rectangle stays zero and 0
    // is returned.
    return rect.bottom - rect.top;
}

void SetStatusFrameRate(float framesPerSecond) {
    vqx::ShortText text;
    vqx::FormatFrameRateText(framesPerSecond, text);
    SetStatusText(kStatusPartFrameRate, text);
}

void SetStatusSizeText(int width, int height) {
    vqx::ShortText text;
    vqx::FormatAreaSizeText(width, height, text);
    SetStatusText(kStatusPartSize, text);
}
