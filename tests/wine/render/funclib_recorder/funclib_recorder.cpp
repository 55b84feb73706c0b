// A stand-in for the function library beside the sender under test: it records every call with its
// records into the file named by VQX_RECORDER_LOG and answers as the variables below say.
//   VQX_RECORDER_MEASURE=1       vqxOpen also records the process's handle count and private bytes
//   VQX_RECORDER_OPEN_FAILS=1    vqxOpen gives no handle
//   VQX_RECORDER_OPEN_HIDES=title vqxOpen hides the top-level window of that title (a window that goes
//                                between the window list and the start of the stream)
//   VQX_RECORDER_SEND_RESULT=n   vqxSendStream returns n (0 by default)
//   VQX_RECORDER_CLOSE_THROWS=1  vqxClose throws after freeing the context and clearing the handle;
//                                =2 it throws after freeing the context, with the handle still set
//   VQX_RECORDER_FPS_HUNDREDTHS=n vqxGetAvgFrameRate reports n / 100 (12.34 by default)
//   VQX_RECORDER_ADAPTERS=list   the program's GetAdaptersInfo gives these adapters, in this order:
//                                "description=address/context;..." (the first address of each)
//   VQX_RECORDER_WATCH_IMAGE_LISTS=1 the program's ImageList_Destroy is watched: destroying an image list
//                                that a list view of the program still holds is recorded
// A call with a handle that this library did not give out, or that it freed, is recorded as
// "freed context: FUNCTION" and touches nothing.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <iphlpapi.h>
#include <psapi.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "vqxFuncLib.h"

struct FuncLibContext {
    CaptureConfig capture;
    NetworkConfig network;
    BitrateConfig bitRate;
};

namespace {

void Record(const char* format, ...) {
    char path[MAX_PATH];
    if (!GetEnvironmentVariableA("VQX_RECORDER_LOG", path, MAX_PATH))
        return;
    FILE* log = std::fopen(path, "a");
    if (!log)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(log, format, args);
    va_end(args);
    std::fputc('\n', log);
    std::fclose(log);
}

bool Flag(const char* name) {
    char value[32];
    return GetEnvironmentVariableA(name, value, sizeof value) && value[0] == '1';
}

long Number(const char* name, long otherwise) {
    char value[32];
    return GetEnvironmentVariableA(name, value, sizeof value) ? std::strtol(value, nullptr, 10) : otherwise;
}

// The contexts given out and not yet freed (all calls come from the program's one thread).
std::set<const FuncLibContext*>& LiveContexts() {
    static std::set<const FuncLibContext*> live;
    return live;
}

bool Live(const FuncLibContext* handle, const char* function) {
    if (LiveContexts().count(handle))
        return true;
    Record("freed context: %s", function);
    return false;
}

// Replaces the program's import of `name` with `replacement`; the import's address before, or NULL when the
// program does not import it by name.
void* ReplaceImport(const char* name, void* replacement) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         imports.VirtualAddress && module->Name; ++module) {
        if (!module->OriginalFirstThunk)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++addresses) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* entry = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(entry->Name), name) != 0)
                continue;
            DWORD protection = 0;
            VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, PAGE_READWRITE, &protection);
            void* original = reinterpret_cast<void*>(addresses->u1.Function);
            addresses->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, protection, &protection);
            return original;
        }
    }
    return nullptr;
}

// The image list watch: destroying an image list that a list view of the program holds is recorded.
using DestroyFunction = BOOL(WINAPI*)(HIMAGELIST);
DestroyFunction g_realDestroy = nullptr;

BOOL CALLBACK CheckListView(HWND window, LPARAM images) {
    wchar_t className[64] = L"";
    GetClassNameW(window, className, 64);
    if (lstrcmpiW(className, WC_LISTVIEWW) == 0) {
        for (WPARAM which : {LVSIL_NORMAL, LVSIL_SMALL}) {
            if (SendMessageW(window, LVM_GETIMAGELIST, which, 0) == images)
                Record("image list destroyed while a list view holds it");
        }
    }
    return TRUE;
}

BOOL CALLBACK CheckTopWindow(HWND window, LPARAM images) {
    EnumChildWindows(window, CheckListView, images);
    return TRUE;
}

BOOL WINAPI WatchedDestroy(HIMAGELIST images) {
    if (images)
        EnumThreadWindows(GetCurrentThreadId(), CheckTopWindow, reinterpret_cast<LPARAM>(images));
    return g_realDestroy(images);
}

// The adapter fixture.
struct FixtureAdapter {
    std::string description;
    std::string address;
    DWORD context;
};

std::vector<FixtureAdapter>& Fixture() {
    static std::vector<FixtureAdapter> adapters;
    return adapters;
}

void ReadFixture(const std::string& list) {
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string entry = list.substr(start, end - start);
        start = end + 1;
        const size_t equals = entry.rfind('=');
        const size_t slash = entry.rfind('/');
        if (equals == std::string::npos || slash == std::string::npos || slash < equals)
            continue;
        Fixture().push_back({entry.substr(0, equals), entry.substr(equals + 1, slash - equals - 1),
                             static_cast<DWORD>(std::strtoul(entry.c_str() + slash + 1, nullptr, 10))});
    }
}

ULONG WINAPI FixtureAdaptersInfo(IP_ADAPTER_INFO* chain, ULONG* size) {
    const std::vector<FixtureAdapter>& adapters = Fixture();
    if (!size)
        return ERROR_INVALID_PARAMETER;
    if (adapters.empty())
        return ERROR_NO_DATA;
    const ULONG needed = static_cast<ULONG>(adapters.size() * sizeof(IP_ADAPTER_INFO));
    if (!chain || *size < needed) {
        *size = needed;
        return ERROR_BUFFER_OVERFLOW;
    }
    std::memset(chain, 0, needed);
    for (size_t i = 0; i < adapters.size(); ++i) {
        IP_ADAPTER_INFO& record = chain[i];
        record.Next = i + 1 < adapters.size() ? &chain[i + 1] : nullptr;
        record.Index = static_cast<DWORD>(i + 1);
        std::snprintf(record.AdapterName, sizeof record.AdapterName, "{fixture-%u}", static_cast<unsigned>(i));
        std::snprintf(record.Description, sizeof record.Description, "%s", adapters[i].description.c_str());
        std::snprintf(record.IpAddressList.IpAddress.String, sizeof record.IpAddressList.IpAddress.String, "%s",
                      adapters[i].address.c_str());
        std::snprintf(record.IpAddressList.IpMask.String, sizeof record.IpAddressList.IpMask.String,
                      "255.255.255.0");
        record.IpAddressList.Context = adapters[i].context;
    }
    return NO_ERROR;
}

}  // namespace

extern "C" {

vqxHandle vqxOpen(void) {
    Record("open");
    if (Flag("VQX_RECORDER_MEASURE")) {
        // Open kernel handles, counted by probing the handle values (Wine reports no handle count), and the
        // committed memory.
        unsigned long handles = 0;
        for (UINT_PTR value = 4; value < 0x1000; value += 4) {
            DWORD flags = 0;
            handles += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) ? 1 : 0;
        }
        PROCESS_MEMORY_COUNTERS counters = {};
        counters.cb = sizeof counters;
        GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
        Record("measure handles=%lu private=%zu", handles, static_cast<size_t>(counters.PagefileUsage));
    }
    wchar_t hidden[256];
    if (GetEnvironmentVariableW(L"VQX_RECORDER_OPEN_HIDES", hidden, 256)) {
        if (HWND window = FindWindowW(nullptr, hidden))
            ShowWindow(window, SW_HIDE);
    }
    if (Flag("VQX_RECORDER_OPEN_FAILS"))
        return nullptr;
    auto* context = new FuncLibContext();
    LiveContexts().insert(context);
    context->capture = {15, 0, 0, 0, 0, 0, 5};
    std::strcpy(context->network.destinationAddress, "239.192.19.100");
    std::strcpy(context->network.localAddress, "10.9.8.7");
    context->network.port = 20487;
    context->bitRate.bitRate = 8000000;
    return context;
}

vqxResult vqxClose(vqxHandle* handle) {
    Record("close");
    if (!Live(*handle, "close"))
        return VQX_ERR_NULL_HANDLE;
    LiveContexts().erase(*handle);
    delete *handle;
    const long throws = Number("VQX_RECORDER_CLOSE_THROWS", 0);
    if (throws == 2)
        throw std::runtime_error("close failed before clearing the handle");
    *handle = nullptr;
    if (throws == 1)
        throw std::runtime_error("close failed");
    return VQX_OK;
}

vqxResult vqxGetConfig(vqxHandle handle, int32_t id, void* data, size_t size) {
    Record("get %d %u", id, static_cast<unsigned>(size));
    if (!Live(handle, "get"))
        return VQX_ERR_NULL_HANDLE;
    const void* record = id == VQX_CONFIG_CAPTURE   ? static_cast<const void*>(&handle->capture)
                         : id == VQX_CONFIG_NETWORK ? static_cast<const void*>(&handle->network)
                         : id == VQX_CONFIG_BITRATE ? static_cast<const void*>(&handle->bitRate)
                                                    : nullptr;
    if (record)
        std::memcpy(data, record, size);
    return VQX_OK;
}

vqxResult vqxSetConfig(vqxHandle handle, int32_t id, const void* data, size_t size) {
    if (!Live(handle, "set"))
        return VQX_ERR_NULL_HANDLE;
    if (id == VQX_CONFIG_CAPTURE && size == sizeof(CaptureConfig)) {
        std::memcpy(&handle->capture, data, size);
        const CaptureConfig& c = handle->capture;
        Record("set 1 %u frameRate=%d showCursor=%d trimLeft=%d trimTop=%d trimRight=%d trimBottom=%d "
               "resolutionIndex=%d",
               static_cast<unsigned>(size), c.frameRate, c.showCursor, c.trimLeft, c.trimTop, c.trimRight,
               c.trimBottom, c.resolutionIndex);
    } else if (id == VQX_CONFIG_NETWORK && size == sizeof(NetworkConfig)) {
        std::memcpy(&handle->network, data, size);
        const NetworkConfig& n = handle->network;
        Record("set 2 %u destinationAddress=%.16s channel=%u localAddress=%.16s port=%u",
               static_cast<unsigned>(size), n.destinationAddress, n.channel, n.localAddress, n.port);
    } else if (id == VQX_CONFIG_BITRATE && size == sizeof(BitrateConfig)) {
        std::memcpy(&handle->bitRate, data, size);
        Record("set 4 %u bitRate=%u", static_cast<unsigned>(size), handle->bitRate.bitRate);
    } else {
        Record("set %d %u refused", id, static_cast<unsigned>(size));
    }
    return VQX_OK;
}

vqxResult vqxSendStream(vqxHandle handle, HWND window) {
    if (!Live(handle, "send"))
        return VQX_ERR_NULL_HANDLE;
    const bool desktop = window == GetDesktopWindow();
    wchar_t title[128] = L"";
    GetWindowTextW(window, title, 128);
    char narrow[256] = "";
    WideCharToMultiByte(CP_UTF8, 0, title, -1, narrow, sizeof narrow, nullptr, nullptr);
    Record("send window=%s iconic=%d title=%s", desktop ? "desktop" : "application", IsIconic(window) ? 1 : 0,
           desktop ? "" : narrow);
    // Whether the sender's own dialog (the window of this process with a Start button) is minimised now.
    HWND dialog = nullptr;
    EnumWindows(
        [](HWND candidate, LPARAM found) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(candidate, &process);
            if (process != GetCurrentProcessId() || !GetDlgItem(candidate, 1018))
                return TRUE;
            *reinterpret_cast<HWND*>(found) = candidate;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&dialog));
    Record("sender minimised=%d", dialog && IsIconic(dialog) ? 1 : 0);
    return static_cast<vqxResult>(Number("VQX_RECORDER_SEND_RESULT", 0));
}

vqxResult vqxRecvStream(vqxHandle, HWND, uint32_t) { return VQX_ERR_NO_DATA; }
vqxResult vqxDrawAreaResize(vqxHandle, int32_t, int32_t, int32_t, int32_t) { return VQX_OK; }
vqxResult vqxGetDrawAreaSize(vqxHandle, int32_t*, int32_t*) { return VQX_OK; }

vqxResult vqxGetAvgFrameRate(vqxHandle handle, float* frameRate) {
    if (!Live(handle, "frame rate"))
        return VQX_ERR_NULL_HANDLE;
    *frameRate = static_cast<float>(Number("VQX_RECORDER_FPS_HUNDREDTHS", 1234)) / 100.0f;
    return VQX_OK;
}

vqxResult vqxFullScreenMode(vqxHandle, int32_t) { return VQX_OK; }
vqxResult vqxShowWindow(vqxHandle, int32_t) { return VQX_OK; }

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    if (Flag("VQX_RECORDER_WATCH_IMAGE_LISTS")) {
        g_realDestroy = reinterpret_cast<DestroyFunction>(
            ReplaceImport("ImageList_Destroy", reinterpret_cast<void*>(&WatchedDestroy)));
        if (g_realDestroy)
            Record("image lists watched");
    }
    char adapters[2048];
    if (GetEnvironmentVariableA("VQX_RECORDER_ADAPTERS", adapters, sizeof adapters)) {
        ReadFixture(adapters);
        ReplaceImport("GetAdaptersInfo", reinterpret_cast<void*>(&FixtureAdaptersInfo));
    }
    return TRUE;
}
}
