#pragma once
// The player's main window with its bars and, once receiving runs, the video window.
#include <windows.h>

#include <commctrl.h>

#include <string>

namespace e2e {

struct PlayerWindows {
    HWND main;
    HWND Toolbar() const { return FindWindowExW(main, nullptr, TOOLBARCLASSNAMEW, nullptr); }
    HWND StatusBar() const { return FindWindowExW(main, nullptr, STATUSCLASSNAMEW, nullptr); }
    // The child that is neither bar.
    HWND Video() const {
        for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (child != Toolbar() && child != StatusBar()) return child;
        return nullptr;
    }
    // Read without a message, so that a player busy probing the stream does not hold up the sampling.
    std::wstring Title() const {
        wchar_t title[256] = {};
        GetWindowTextW(main, title, 256);
        return title;
    }
};

}  // namespace e2e
