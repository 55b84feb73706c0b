/*
 * Runs the About, Network and Display dialogs modally over the main window. The two settings
 * dialogs share SettingsDialogMessage, which calls their init function on WM_INITDIALOG and their
 * accept function on OK. These functions read and write g_player directly: Port, Group and the
 * hidden choice land in the record or state, and the aspect and full-screen flags land in the
 * settings in use. The About template comes from the program itself, while the settings dialogs
 * come from the language module.
 */
#include "dialogs.h"

#include <cwchar>

#include "core/player_config.h"
#include "main_window.h"
#include "player_state.h"
#include "resource.h"

namespace {

constexpr int kGroupCount = 16;
constexpr int kPortTextCapacity = 16;

void AddText(HWND dialog, int control, int position, const wchar_t* text) {
    SendDlgItemMessageW(dialog, control, CB_INSERTSTRING, position, reinterpret_cast<LPARAM>(text));
}

void Select(HWND dialog, int control, int index) {
    SendDlgItemMessageW(dialog, control, CB_SETCURSEL, index, 0);
}

int Selection(HWND dialog, int control) {
    return static_cast<int>(SendDlgItemMessageW(dialog, control, CB_GETCURSEL, 0, 0));
}

void InitNetworkDialog(HWND dialog) {
    // Sixteen units hold any decimal 16-bit port, a hex group digit or an "n/4" label.
    wchar_t text[16];
    std::swprintf(text, sizeof text / sizeof text[0], L"%d", static_cast<int>(g_player.config.Port));
    SetDlgItemTextW(dialog, IDC_NETWORK_PORT, text);
    // Groups 0 to F are inserted at their own index, so the list index and the group number are
    // the same value.
    for (int group = 0; group < kGroupCount; ++group) {
        std::swprintf(text, sizeof text / sizeof text[0], L"%X", group);
        AddText(dialog, IDC_NETWORK_GROUP, group, text);
    }
    // A group of 16 or more selects -1, which leaves the list without a selection.
    Select(dialog, IDC_NETWORK_GROUP, g_player.config.Group < kGroupCount ? g_player.config.Group : -1);
    CheckDlgButton(dialog, IDC_NETWORK_AUTO_SCALE, g_player.settings.autoScale ? BST_CHECKED : BST_UNCHECKED);
    // Index 0 is "no" and indices 1 to 4 are "1/4" to "4/4", so networkHiddenChoice is a list
    // index.
    AddText(dialog, IDC_NETWORK_HIDDEN_CHOICE, 0, L"no");
    for (int quarter = 1; quarter <= 4; ++quarter) {
        std::swprintf(text, sizeof text / sizeof text[0], L"%d/4", quarter);
        AddText(dialog, IDC_NETWORK_HIDDEN_CHOICE, quarter, text);
    }
    Select(dialog, IDC_NETWORK_HIDDEN_CHOICE, g_player.networkHiddenChoice);
}

void AcceptNetworkDialog(HWND dialog) {
    wchar_t port[kPortTextCapacity] = {};
    GetDlgItemTextW(dialog, IDC_NETWORK_PORT, port, kPortTextCapacity);
    g_player.config.Port = vqx::PortFromText(port);
    // The selection index is stored directly as the group, which relies on the list order built in
    // InitNetworkDialog.
    g_player.config.Group = static_cast<uint16_t>(Selection(dialog, IDC_NETWORK_GROUP));
    // Aspect goes into the settings in use, not the record, and reaches the file only through
    // StoreForSave.
    g_player.settings.autoScale = IsDlgButtonChecked(dialog, IDC_NETWORK_AUTO_SCALE) == BST_CHECKED ? 1 : 0;
    g_player.networkHiddenChoice = Selection(dialog, IDC_NETWORK_HIDDEN_CHOICE);
}

void InitDisplayDialog(HWND dialog) {
    CheckRadioButton(dialog, IDC_DISPLAY_WINDOW, IDC_DISPLAY_FULL_SCREEN,
                     g_player.settings.fullScreen ? IDC_DISPLAY_FULL_SCREEN : IDC_DISPLAY_WINDOW);
    // Only the matching button is checked; the other keeps its template state.
    CheckDlgButton(dialog, g_player.settings.autoScale ? IDC_DISPLAY_ASPECT_ON : IDC_DISPLAY_ASPECT_OFF, BST_CHECKED);
    // The hot-key list offers only "Enter", and AcceptDisplayDialog does not read it back, so
    // fullKey is unchanged by this dialog.
    AddText(dialog, IDC_DISPLAY_HOT_KEY, 0, L"Enter");
    Select(dialog, IDC_DISPLAY_HOT_KEY, 0);
}

void AcceptDisplayDialog(HWND dialog) {
    g_player.settings.fullScreen = IsDlgButtonChecked(dialog, IDC_DISPLAY_FULL_SCREEN) == BST_CHECKED ? 1 : 0;
    g_player.settings.autoScale = IsDlgButtonChecked(dialog, IDC_DISPLAY_ASPECT_ON) == BST_CHECKED ? 1 : 0;
}

// The Network and Display dialogs: initialised from the settings; OK stores them; OK and Cancel end with 0
// and re-lay out the main window; closing from the caption only ends the dialog.
INT_PTR SettingsDialogMessage(HWND dialog, UINT message, WPARAM wParam, void (*init)(HWND), void (*accept)(HWND)) {
    switch (message) {
    case WM_INITDIALOG:
        init(dialog);
        return TRUE;
    case WM_COMMAND:
        // Other commands, such as control notifications, return FALSE so that the dialog manager
        // handles them.
        if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return FALSE;
        if (LOWORD(wParam) == IDOK) accept(dialog);
        EndDialog(dialog, 0);
        // LayoutDrawArea reads settings.autoScale, so an accepted change shows only after this
        // re-layout.
        RequestLayout();
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // The About box ends with the command that closed it (IDOK or IDCANCEL).
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK NetworkDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return SettingsDialogMessage(dialog, message, wParam, InitNetworkDialog, AcceptNetworkDialog);
}

INT_PTR CALLBACK DisplayDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return SettingsDialogMessage(dialog, message, wParam, InitDisplayDialog, AcceptDisplayDialog);
}

void RunAboutDialog(HWND owner) {
    DialogBoxParamW(g_player.programInstance, MAKEINTRESOURCEW(IDD_ABOUT), owner, AboutDlgProc, 0);
}

void RunNetworkDialog(HWND owner) {
    // DialogBoxParamW blocks until EndDialog, so g_player has been updated when this returns.
    DialogBoxParamW(LanguageModule(), MAKEINTRESOURCEW(IDD_NETWORK), owner, NetworkDlgProc, 0);
}

void RunDisplayDialog(HWND owner) {
    DialogBoxParamW(LanguageModule(), MAKEINTRESOURCEW(IDD_DISPLAY), owner, DisplayDlgProc, 0);
}
