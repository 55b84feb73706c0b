/*
 * Drains queued messages through the accelerators, then waits; while pictures are shown the wait
 * is bounded by kPictureWaitMs.
 */
#include "message_loop.h"

int RunMessageLoop(HACCEL accelerators, bool (*showsPictures)()) {
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
            if (!accelerators || !TranslateAcceleratorW(message.hwnd, accelerators, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        const DWORD wait = showsPictures() ? kPictureWaitMs : INFINITE;
        // MWMO_INPUTAVAILABLE returns at once if input was already queued, so nothing waits behind
        // the drained queue.
        MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}
