// The main window's toolbar and status bar.
#ifndef VQX_PLAYER_BARS_H
#define VQX_PLAYER_BARS_H

#include <windows.h>

HWND CreatePlayerToolbar(HWND parent);
HWND CreatePlayerStatusBar(HWND parent);

// Height of a window's rectangle.
int WindowHeight(HWND window);

// Status bar part 0: the frame rate; part 2: the size of the video area.
void SetStatusFrameRate(float framesPerSecond);
void SetStatusSizeText(int width, int height);

#endif
