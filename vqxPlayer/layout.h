// Placement of the video window in the main window, the actual-size toggle and full-screen mode.
#ifndef VQX_PLAYER_LAYOUT_H
#define VQX_PLAYER_LAYOUT_H

#include <windows.h>

// Places the video window for the client area and the settings in use.
int LayoutDrawArea();

// Resizes the main window so that the area between the bars is width x height.
int ResizeToPictureSize(int width, int height);

// Toolbar command: shows the picture at its own size, or returns to the window size saved before.
void ToggleActualSize();

// Enters (on non-zero) or leaves full-screen mode; the caller sets fullScreenActive first.
BOOL SetFullScreen(HWND window, int on);

// WM_ACTIVATE while full screen: gives up the topmost place while another window is active.
void PlayerOnActivate(int state);

#endif
