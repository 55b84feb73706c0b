/*
 * Collects the visible, titled top-level windows into a fixed array of heap-allocated WindowInfo
 * records, and finds one by title and module name. Refresh frees the old records and calls
 * EnumWindows with the list itself as the parameter. EnumWindowProc filters each window, fills a
 * record with its rectangles, process module name and path, memory counters and version texts, and
 * appends it while room remains. Records occupy slots 0 to count - 1 and the rest stay null, which
 * DeleteRecords relies on. The constructor loads dwmapi for frame bounds, and the destructor frees
 * it.
 */
#include "window_list.h"

#include <cstdio>
#include <cwchar>

namespace {

// Looked up at run time through GetProcAddress, so the list still works where dwmapi or its
// function is absent.
constexpr DWORD kExtendedFrameBounds = 9;  // DWMWA_EXTENDED_FRAME_BOUNDS
using DwmGetWindowAttributeFunction = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);

// ProductName and FileDescription of a program file: for each translation in turn, until one lacks either.
void ReadVersionTexts(const WCHAR* path, WindowInfo& info) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0)
        return;
    BYTE* block = new BYTE[size];
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT bytes = 0;
    if (GetFileVersionInfoW(path, 0, size, block) &&
        VerQueryValueW(block, L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &bytes)) {
        for (UINT i = 0; i < bytes / sizeof(Translation); ++i) {
            WCHAR query[64];
            WCHAR* text = nullptr;
            UINT length = 0;
            // Each translation gives four hex digits of language, then four of code page: 0x0409
            // and 0x04b0 give 040904b0. A later translation overwrites the texts of an earlier
            // one, and each copy holds at most 259 characters.
            swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\ProductName", translations[i].language,
                     translations[i].codePage);
            if (!VerQueryValueW(block, query, reinterpret_cast<void**>(&text), &length) || !text)
                break;
            lstrcpynW(info.productName, text, 260);
            swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\FileDescription", translations[i].language,
                     translations[i].codePage);
            if (!VerQueryValueW(block, query, reinterpret_cast<void**>(&text), &length) || !text)
                break;
            lstrcpynW(info.fileDescription, text, 260);
        }
    }
    delete[] block;
}

bool IsEmpty(const RECT& r) { return r.bottom == r.top || r.right == r.left; }

}  // namespace

CWindowList::CWindowList(INT32 slotCount)
    : slots(new WindowInfo*[slotCount]()), capacity(slotCount), count(0), dwmapiModule(LoadLibraryW(L"dwmapi.dll")) {
    ZeroMemory(&osVersion, sizeof osVersion);
    osVersion.dwOSVersionInfoSize = sizeof osVersion;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(&osVersion);
#pragma GCC diagnostic pop
}

CWindowList::~CWindowList() {
    DeleteRecords();
    delete[] slots;
    if (dwmapiModule)
        FreeLibrary(dwmapiModule);
}

void CWindowList::DeleteRecords() {
    // Stops at the first null slot, relying on records being filled from slot 0 without gaps.
    for (INT32 i = 0; i < capacity && slots[i]; ++i) {
        delete slots[i];
        slots[i] = nullptr;
    }
}

// On major version 6 and later, with dwmapi loaded, the DWM extended frame bounds are used. Any
// failure falls back to GetWindowRect.
BOOL CWindowList::GetFrameRect(HWND window, RECT* rect) const {
    if (osVersion.dwMajorVersion >= 6 && dwmapiModule) {
        auto get = reinterpret_cast<DwmGetWindowAttributeFunction>(
            reinterpret_cast<void*>(GetProcAddress(dwmapiModule, "DwmGetWindowAttribute")));
        if (get && get(window, kExtendedFrameBounds, rect, sizeof(RECT)) == S_OK)
            return TRUE;
    }
    return GetWindowRect(window, rect);
}

// Skips invisible windows, empty frames, windows whose owner has a non-empty frame, untitled
// windows, the Program Manager desktop, and processes that cannot be opened or enumerated. Every
// path returns TRUE, so enumeration continues.
BOOL CALLBACK CWindowList::EnumWindowProc(HWND window, LPARAM parameter) {
    CWindowList& list = *reinterpret_cast<CWindowList*>(parameter);
    if (!IsWindowVisible(window))
        return TRUE;
    WindowInfo info;
    ZeroMemory(&info, sizeof info);
    info.hwnd = window;
    list.GetFrameRect(window, &info.frameRect);
    GetClientRect(window, &info.clientRect);
    if (IsEmpty(info.frameRect))
        return TRUE;
    if (HWND owner = GetWindow(window, GW_OWNER)) {
        RECT ownerFrame = {};
        list.GetFrameRect(owner, &ownerFrame);
        if (ownerFrame.bottom != ownerFrame.top && ownerFrame.right != ownerFrame.left)
            return TRUE;
    }
    if (GetWindowTextLengthW(window) == 0)
        return TRUE;
    GetWindowTextW(window, info.title, 260);
    GetClassNameW(window, info.className, 260);
    if (wcscmp(info.title, L"Program Manager") == 0 && wcscmp(info.className, L"Progman") == 0)
        return TRUE;

    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process)
        return TRUE;
    // The first module listed is the process's executable, whose name and path identify the
    // window.
    HMODULE modules[256] = {};
    DWORD needed = 0;
    if (!EnumProcessModules(process, modules, sizeof modules, &needed)) {
        CloseHandle(process);
        return TRUE;
    }
    info.isIconic = IsIconic(window);
    if (modules[0]) {
        GetModuleBaseNameW(process, modules[0], info.moduleName, 260);
        GetModuleFileNameExW(process, modules[0], info.modulePath, 260);
    }
    info.memoryCounters.cb = sizeof info.memoryCounters;
    GetProcessMemoryInfo(process, &info.memoryCounters, sizeof info.memoryCounters);
    ReadVersionTexts(info.modulePath, info);
    CloseHandle(process);

    // Windows found after the array is full are dropped.
    if (list.count < list.capacity) {
        list.slots[list.count] = new WindowInfo(info);
        ++list.count;
    }
    return TRUE;
}

BOOL CWindowList::Refresh() {
    DeleteRecords();
    count = 0;
    ZeroMemory(slots, sizeof(WindowInfo*) * capacity);
    EnumWindows(EnumWindowProc, reinterpret_cast<LPARAM>(this));
    return TRUE;
}

// Returns the first record that matches both strings exactly. Returns null for a null argument, an
// empty list or no match.
HWND CWindowList::FindCaptureWindow(const WCHAR* title, const WCHAR* moduleName) const {
    if (!title || !moduleName || count <= 0)
        return nullptr;
    for (INT32 i = 0; i < count; ++i) {
        if (wcscmp(slots[i]->title, title) == 0 && wcscmp(slots[i]->moduleName, moduleName) == 0)
            return slots[i]->hwnd;
    }
    return nullptr;
}
