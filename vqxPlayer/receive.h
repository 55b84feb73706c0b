// The start of receiving with its retry timer, and the status display.
#ifndef VQX_PLAYER_RECEIVE_H
#define VQX_PLAYER_RECEIVE_H

#include <windows.h>

// One start attempt: VQX_OK when the receive graph runs, VQX_ERR_OPEN when no context could be created,
// otherwise the library's result unchanged.
int StartReceive();

// The main window's timers: the start retry and the frame-rate display.
void PlayerOnTimer(HWND window, UINT_PTR timerId);

#endif
