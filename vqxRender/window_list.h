#pragma once
// The capturable top-level windows of other programs, gathered for the window list and for Start.

#include <windows.h>
#include <psapi.h>

// One capturable window; texts that were not found stay empty.
struct WindowInfo {
    HWND hwnd;
    INT32 isIconic;
    WCHAR title[260];
    WCHAR productName[260];
    WCHAR fileDescription[260];
    WCHAR className[260];
    WCHAR moduleName[260];
    WCHAR modulePath[260];
    RECT frameRect;
    RECT clientRect;
    PROCESS_MEMORY_COUNTERS memoryCounters;
};

class CWindowList {
public:
    explicit CWindowList(INT32 capacity = 128);
    ~CWindowList();
    CWindowList(const CWindowList&) = delete;
    CWindowList& operator=(const CWindowList&) = delete;

    // The window's frame: the extended frame bounds where the desktop window manager gives them, else
    // the window rectangle.
    BOOL GetFrameRect(HWND window, RECT* rect) const;
    // EnumWindows callback with the list as parameter: appends the window when it qualifies.
    static BOOL CALLBACK EnumWindowProc(HWND window, LPARAM list);
    // Gathers the list anew, in enumeration order (top of the z-order first).
    BOOL Refresh();
    // The first record whose title and module name equal the texts exactly; NULL when none does.
    HWND FindCaptureWindow(const WCHAR* title, const WCHAR* moduleName) const;

    WindowInfo** slots;
    INT32 capacity;
    INT32 count;
    HMODULE dwmapiModule;
    OSVERSIONINFOW osVersion;

private:
    void DeleteRecords();
};
