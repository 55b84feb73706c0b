// The player's message loop.
#ifndef VQX_PLAYER_MESSAGE_LOOP_H
#define VQX_PLAYER_MESSAGE_LOOP_H

#include <windows.h>

// The longest wait for a message while pictures are shown (see RunMessageLoop).
constexpr DWORD kPictureWaitMs = 10;

// Dispatches the thread's messages, with `accelerators` (may be none), until WM_QUIT; returns its exit code.
// While showsPictures() holds, the loop goes back to waiting at least every kPictureWaitMs: the renderer
// draws on its own thread into a window of this thread, and under Wine a drawn picture reaches the screen
// when a thread of the process waits for messages, so a loop that only blocks until the next message would
// leave pictures unseen (the renderer's own push comes only every other picture at 24 a second).
int RunMessageLoop(HACCEL accelerators, bool (*showsPictures)());

#endif
