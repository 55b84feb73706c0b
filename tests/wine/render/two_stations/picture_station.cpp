// Station A's picture for the sender under test: the moving test picture (its frame counter on the shared
// clock) in a borderless window of the display size, titled "vqxRenderPicture", until the stop file appears.
//   render_picture_station.exe WIDTH HEIGHT STOP_FILE
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "picture_painter.h"
#include "popup_window.h"

namespace {

e2e::PicturePainter* g_painter = nullptr;

LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_TIMER && w == 2) {
        // Another program's window is captured from the screen: the picture stays the active window on top,
        // above the sender's dialog (which Wine shows again after its set-up minimised it).
        if (GetForegroundWindow() != window) {
            SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetForegroundWindow(window);
        }
        return 0;
    }
    if (g_painter->Handle(window, message)) return 0;
    return DefWindowProcW(window, message, w, l);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return std::fprintf(stderr, "usage: render_picture_station WIDTH HEIGHT STOP_FILE\n"), 2;
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    e2e::DibImage picture(width, height);
    if (!picture.IsValid())
        return std::fprintf(stderr, "picture: no bitmap\n"), 1;
    e2e::PicturePainter painter(picture);
    g_painter = &painter;
    HWND window = MakePopupWindow(L"vqxRenderPicture", PictureProc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)),
                                  0, 0, width, height);
    SetTimer(window, 1, 10, nullptr);
    SetTimer(window, 2, 250, nullptr);
    std::printf("picture: %dx%d up\n", width, height);
    std::fflush(stdout);
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        if (GetFileAttributesA(argv[3]) != INVALID_FILE_ATTRIBUTES)
            break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    DestroyWindow(window);
    g_painter = nullptr;
    return 0;
}
