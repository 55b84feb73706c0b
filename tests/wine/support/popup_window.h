/*
 * Registers a window class under the given name and creates a visible, borderless top-level window
 * of that class at the given place and size, painted once before it is returned.
 */
#pragma once
// A borderless, visible top-level window for tests that show or capture pictures.
#include <windows.h>

inline HWND MakePopupWindow(const wchar_t* name, WNDPROC procedure, HBRUSH background, int x, int y, int width,
                            int height) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    // If a class of this name is already registered in the module, this call fails and the window
    // gets the class registered first, with that class's procedure and brush.
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, name, name, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width, height,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    // UpdateWindow sends WM_PAINT at once, so the window is drawn before the caller goes on.
    UpdateWindow(window);
    return window;
}
