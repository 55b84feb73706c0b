// Helper process of the window-list tests: shows the windows of one scene and lives until its stdin closes
// or it is ended. Each window's handle and title go to stdout, one "handle title" line each, then "ready".
//   render_window_helper.exe
#include <windows.h>

#include <cstdio>

namespace {

// Both helper classes use only the default behaviour, so the scene lies entirely in the windows'
// styles, owners, titles and visibility.
LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcW(window, message, w, l);
}

// Creates one window and, when asked, shows it without taking activation. The "handle title" line
// is printed even for a window that is never shown, so the test can find hidden windows by title
// too.
HWND Make(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, HWND owner, int x, int y,
          int width, int height, bool show) {
    HWND window = CreateWindowExW(exStyle, className, title, style, x, y, width, height, owner, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (show)
        ShowWindow(window, SW_SHOWNOACTIVATE);
    std::printf("%p %ls\n", static_cast<void*>(window), title);
    return window;
}

void Register(const wchar_t* name) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&wc);
}

}  // namespace

int main() {
    Register(L"HelperWindow");
    // A second class, so the window titled Program Manager has a class name other than Progman.
    Register(L"HelperProgman");
    const DWORD frame = WS_OVERLAPPEDWINDOW;
    HWND main = Make(L"HelperWindow", L"Helper Main", frame, 0, nullptr, 40, 40, 300, 200, true);
    Make(L"HelperWindow", L"Helper Tool", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, main, 60, 60, 120, 80, true);
    // Never shown and of zero size, this window owns the visible dialog created next.
    HWND hiddenOwner = Make(L"HelperWindow", L"Helper Hidden Owner", WS_POPUP, 0, nullptr, 0, 0, 0, 0, false);
    Make(L"HelperWindow", L"Helper Owned Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME,
         hiddenOwner, 80, 300, 220, 120, true);
    Make(L"HelperProgman", L"Program Manager", frame, 0, nullptr, 400, 40, 200, 150, true);
    Make(L"HelperWindow", L"Helper Twin", frame, 0, nullptr, 400, 250, 200, 150, true);
    Make(L"HelperWindow", L"Helper Twin", frame, 0, nullptr, 420, 270, 200, 150, true);
    Make(L"HelperWindow", L"Helper Case", frame, 0, nullptr, 640, 40, 250, 180, true);
    // Shown first, then minimised without activation, so it is a visible window in the iconic
    // state.
    ShowWindow(Make(L"HelperWindow", L"Helper Minimised", frame, 0, nullptr, 640, 260, 250, 180, true),
               SW_SHOWMINNOACTIVE);
    Make(L"HelperWindow", L"Helper Invisible", frame, 0, nullptr, 640, 500, 250, 180, false);
    Make(L"HelperWindow", L"", frame, 0, nullptr, 900, 40, 200, 150, true);
    std::printf("ready\n");
    // When stdout is a pipe, the C runtime buffers it fully, so without this flush the test would
    // not see the lines.
    std::fflush(stdout);
    MSG message;
    for (;;) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        DWORD available = 0;
        // PeekNamedPipe fails once the test closes its writing end of stdin, and also when stdin
        // is not a pipe at all; either way the helper ends.
        if (!PeekNamedPipe(GetStdHandle(STD_INPUT_HANDLE), nullptr, 0, nullptr, &available, nullptr))
            return 0;  // the test closed its end
        // Waits at most 50 ms, or less if a message arrives, so stdin is checked about every 50
        // ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
}
