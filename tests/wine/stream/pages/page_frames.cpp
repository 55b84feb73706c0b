// Shows each network filter's property pages in the platform's own property frame, one frame after the other,
// as a graph editor opens them. When a frame is up, prints "frame NAME LEFT TOP WIDTH HEIGHT" (its client area
// in screen pixels) and closes it with Cancel once a line arrives on standard input, so that a script can take
// its picture.
#include <ocidl.h>
#include <olectl.h>
#include <strmif.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "vqxDataFilters.h"

namespace {


BOOL CALLBACK FindFrame(HWND window, LPARAM found) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t type[16] = {};
    GetClassNameW(window, type, 16);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && std::wstring(type) == L"#32770") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Waits for the frame, reports where it is, and cancels it when told.
DWORD WINAPI WatchFrame(void* context) {
    const auto* name = static_cast<const char*>(context);
    HWND frame = nullptr;
    for (int i = 0; i < 200 && !frame; ++i) {
        Sleep(50);
        EnumWindows(FindFrame, reinterpret_cast<LPARAM>(&frame));
    }
    if (!frame) {
        std::fprintf(stderr, "no property frame for %s\n", name);
        return 1;
    }
    // The client area: without a window manager on the display, nothing draws the frame's caption.
    RECT rect;
    GetClientRect(frame, &rect);
    POINT origin = {0, 0};
    ClientToScreen(frame, &origin);
    std::printf("frame %s %ld %ld %ld %ld\n", name, origin.x, origin.y, rect.right, rect.bottom);
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    PostMessageW(frame, WM_COMMAND, IDCANCEL, 0);
    return 0;
}

bool ShowFrame(const CLSID& clsid, const wchar_t* caption, const char* name) {
    IUnknown* filter = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&filter))))
        return false;
    ISpecifyPropertyPages* specify = nullptr;
    CAUUID pages{};
    bool shown = false;
    if (SUCCEEDED(filter->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&specify))) &&
        SUCCEEDED(specify->GetPages(&pages))) {
        const HANDLE watcher = CreateThread(nullptr, 0, WatchFrame, const_cast<char*>(name), 0, nullptr);
        shown = SUCCEEDED(OleCreatePropertyFrame(nullptr, 40, 40, caption, 1, &filter, pages.cElems, pages.pElems,
                                                 LOCALE_USER_DEFAULT, 0, nullptr));
        if (watcher) {
            WaitForSingleObject(watcher, INFINITE);
            CloseHandle(watcher);
        }
        CoTaskMemFree(pages.pElems);
    }
    if (specify) specify->Release();
    filter->Release();
    return shown;
}

}  // namespace

int main() {
    if (FAILED(OleInitialize(nullptr))) return 1;
    const bool send = ShowFrame(CLSID_vqxDataSend, L"vqxDataSend", "vqxDataSend");
    const bool recv = ShowFrame(CLSID_vqxDataRecv, L"vqxDataRecv", "vqxDataRecv");
    OleUninitialize();
    return send && recv ? 0 : 1;
}
