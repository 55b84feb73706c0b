// The About, Network and Display dialogs, run modal over the main window.
#ifndef VQX_PLAYER_DIALOGS_H
#define VQX_PLAYER_DIALOGS_H

#include <windows.h>

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK NetworkDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK DisplayDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

void RunAboutDialog(HWND owner);
void RunNetworkDialog(HWND owner);
void RunDisplayDialog(HWND owner);

#endif
