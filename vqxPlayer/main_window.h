// The player's window class, main window procedure, commands and hot keys.
#ifndef VQX_PLAYER_MAIN_WINDOW_H
#define VQX_PLAYER_MAIN_WINDOW_H

#include <windows.h>

ATOM RegisterPlayerClass();
LRESULT CALLBACK PlayerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int PlayerOnCreate(HWND window);
LRESULT PlayerOnCommand(WPARAM command, HWND window, UINT message, LPARAM lParam);
int PlayerOnKeyDown(HWND window, int virtualKey);

// Asks the main window to lay itself out again: a size message with both parameters 0.
void RequestLayout();

// Shows the toolbar's Start or Stop button pressed (they form one check group).
void PressToolbarButton(int command);

// Enables or greys the Network and Display menu items of `menu`.
void EnableSettingsMenu(HMENU menu, bool enable);

#endif
