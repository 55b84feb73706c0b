// A stand-in for the function library beside the sender under test: it records every call with its
// records into the file named by VQX_RECORDER_LOG and answers as the variables below say.
//   VQX_RECORDER_MEASURE=1       vqxOpen also records the process's handle count and private bytes
//   VQX_RECORDER_OPEN_FAILS=1    vqxOpen gives no handle
//   VQX_RECORDER_SEND_RESULT=n   vqxSendStream returns n (0 by default)
//   VQX_RECORDER_CLOSE_THROWS=1  vqxClose throws after freeing the context
//   VQX_RECORDER_FPS_HUNDREDTHS=n vqxGetAvgFrameRate reports n / 100 (12.34 by default)
#include <windows.h>
#include <psapi.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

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
    if (Flag("VQX_RECORDER_OPEN_FAILS"))
        return nullptr;
    auto* context = new FuncLibContext();
    context->capture = {15, 0, 0, 0, 0, 0, 5};
    std::strcpy(context->network.destinationAddress, "239.192.19.100");
    std::strcpy(context->network.localAddress, "10.9.8.7");
    context->network.port = 20487;
    context->bitRate.bitRate = 8000000;
    return context;
}

vqxResult vqxClose(vqxHandle* handle) {
    Record("close");
    delete *handle;
    *handle = nullptr;
    if (Flag("VQX_RECORDER_CLOSE_THROWS"))
        throw std::runtime_error("close failed");
    return VQX_OK;
}

vqxResult vqxGetConfig(vqxHandle handle, int32_t id, void* data, size_t size) {
    Record("get %d %u", id, static_cast<unsigned>(size));
    const void* record = id == VQX_CONFIG_CAPTURE   ? static_cast<const void*>(&handle->capture)
                         : id == VQX_CONFIG_NETWORK ? static_cast<const void*>(&handle->network)
                         : id == VQX_CONFIG_BITRATE ? static_cast<const void*>(&handle->bitRate)
                                                    : nullptr;
    if (record)
        std::memcpy(data, record, size);
    return VQX_OK;
}

vqxResult vqxSetConfig(vqxHandle handle, int32_t id, const void* data, size_t size) {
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

vqxResult vqxSendStream(vqxHandle, HWND window) {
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

vqxResult vqxGetAvgFrameRate(vqxHandle, float* frameRate) {
    *frameRate = static_cast<float>(Number("VQX_RECORDER_FPS_HUNDREDTHS", 1234)) / 100.0f;
    return VQX_OK;
}

vqxResult vqxFullScreenMode(vqxHandle, int32_t) { return VQX_OK; }
vqxResult vqxShowWindow(vqxHandle, int32_t) { return VQX_OK; }

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
}
