// A stand-in station over the function library, until the sender utility and the player exist.
//   station_demo send SECONDS                shows a moving test picture and streams it to group 0
//   station_demo show SECONDS [READY_FILE]   joins group 0 and shows the stream in its window; creates
//                                            READY_FILE once the window shows pictures
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vqxFuncLib.h"

namespace {

// Advanced by each WM_TIMER; it moves the bar colours, slides the white box and numbers the
// "frame" text, so each timer tick paints a different picture.
int g_phase = 0;
// Set by main only when a fourth argument is given; SignalReady clears it, so the file is created
// at most once per run.
const char* g_readyFile = nullptr;

// Creates the ready file as an empty file and then forgets its name; does nothing without a ready
// file or after the first call.
void SignalReady() {
    if (!g_readyFile) return;
    if (FILE* file = std::fopen(g_readyFile, "w")) std::fclose(file);
    g_readyFile = nullptr;
}

LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_TIMER) {
        ++g_phase;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        const int bars = 8;
        for (int i = 0; i < bars; ++i) {
            RECT bar = {client.right * i / bars, 0, client.right * (i + 1) / bars, client.bottom};
            // The hue walks around 0..255 as the phase grows, e.g. bar 3 at phase 10 gives 96 + 40
            // = 136, and bar 7 at phase 40 gives 224 + 160 = 384, masked to 128.
            const int hue = (i * 32 + g_phase * 4) & 255;
            HBRUSH brush = CreateSolidBrush(RGB(hue, 255 - hue, (i & 1) ? 220 : 40));
            FillRect(dc, &bar, brush);
            DeleteObject(brush);
        }
        // The 120-pixel box slides right and wraps, so it stays inside the window: an 800-wide
        // client gives a range of 680, so phase 100 places it at 800 % 680 = 120.
        RECT box = {(g_phase * 8) % (client.right - 120), client.bottom / 3, 0, 0};
        box.right = box.left + 120;
        box.bottom = box.top + 120;
        FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        char counter[32];
        std::snprintf(counter, sizeof counter, "frame %d", g_phase);
        SetBkMode(dc, TRANSPARENT);
        TextOutA(dc, box.left + 10, box.top + 50, counter, static_cast<int>(std::strlen(counter)));
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

HWND MakeWindow(const wchar_t* title, WNDPROC proc, int x, int y, int w, int h) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // The class name is the title, so each window gets its own class with its own procedure.
    wc.lpszClassName = title;
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, title, title, WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    UpdateWindow(window);
    return window;
}

// True once the window's place on the screen shows anything but black (the stream's picture has no black).
bool ShowsPicture(HWND window) {
    RECT area;
    GetWindowRect(window, &area);
    HDC screen = GetDC(nullptr);
    bool lit = false;
    // Samples up to seven points along the diagonal (1/8 to 7/8) and stops at the first that is
    // not black. CLR_INVALID counts as not lit.
    for (int i = 1; i < 8 && !lit; ++i) {
        const COLORREF c = GetPixel(screen, area.left + (area.right - area.left) * i / 8,
                                    area.top + (area.bottom - area.top) * i / 8);
        lit = c != CLR_INVALID && (c & 0xFFFFFF) != 0;
    }
    ReleaseDC(nullptr, screen);
    return lit;
}

// Runs the message loop for `ms` milliseconds, calling `tick` every 150 ms until it returns false.
template <class Tick>
void Pump(DWORD ms, Tick tick) {
    // Deadlines are compared through a signed difference, so the loop still ends on time when
    // GetTickCount wraps around.
    const DWORD end = GetTickCount() + ms;
    DWORD nextTick = GetTickCount();
    bool ticking = true;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        // nextTick moves on from its previous target rather than from now, so after a slow tick
        // the next calls come every 10 ms until they catch up.
        if (ticking && static_cast<LONG>(GetTickCount() - nextTick) >= 0) {
            ticking = tick();
            nextTick += 150;
        }
        Sleep(10);
    }
}

int Send(DWORD ms) {
    HWND picture = MakeWindow(L"vqxDemoPicture", PictureProc, 1000, 0, 800, 600);
    // Timer 1 fires about every 40 ms and drives PictureProc's animation.
    SetTimer(picture, 1, 40, nullptr);
    vqxHandle handle = vqxOpen();
    if (!handle) return 2;
    CaptureConfig capture{};
    // Reads the current capture settings first, so that only the resolution and the frame rate
    // change.
    vqxGetConfig(handle, VQX_CONFIG_CAPTURE, &capture, sizeof capture);
    capture.resolutionIndex = VQX_RESOLUTION_800X600;
    capture.frameRate = 15;
    vqxSetConfig(handle, VQX_CONFIG_CAPTURE, &capture, sizeof capture);
    const vqxResult result = vqxSendStream(handle, picture);
    std::printf("send: vqxSendStream %d\n", static_cast<int>(result));
    std::fflush(stdout);
    // The tick always returns true, so it runs for the whole period; the rate it reads is not
    // used.
    Pump(ms, [&] {
        float rate = 0;
        vqxGetAvgFrameRate(handle, &rate);
        return true;
    });
    float rate = 0;
    vqxGetAvgFrameRate(handle, &rate);
    std::printf("send: %.1f frames/s\n", rate);
    vqxClose(&handle);
    return result == VQX_OK ? 0 : 1;
}

int Show(DWORD ms) {
    HWND owner = MakeWindow(L"vqxDemoPlayer", DefWindowProcW, 0, 0, 800, 600);
    vqxHandle handle = vqxOpen();
    if (!handle) return 2;
    // NO_DATA means nothing has been received yet: each tick retries until another result arrives.
    // Any result other than OK stops the ticks. OK switches the ticks to waiting for a picture,
    // then the ready file is made.
    vqxResult result = VQX_ERR_NO_DATA;
    Pump(ms, [&] {
        if (result == VQX_ERR_NO_DATA) {
            result = vqxRecvStream(handle, owner, 100);
            if (result == VQX_ERR_NO_DATA) return true;
            std::printf("show: vqxRecvStream %d\n", static_cast<int>(result));
            std::fflush(stdout);
            return result == VQX_OK;
        }
        if (!ShowsPicture(owner)) return true;
        SignalReady();
        return false;
    });
    vqxClose(&handle);
    // Succeeds once the stream was received, even if no picture was seen before the time ran out.
    return result == VQX_OK ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: station_demo send|show SECONDS [READY_FILE]\n");
        return 2;
    }
    if (argc == 4) g_readyFile = argv[3];
    // A non-numeric SECONDS reads as 0, so Pump returns at once.
    const DWORD ms = static_cast<DWORD>(std::atoi(argv[2])) * 1000;
    // Any first argument other than "send" runs the viewer.
    return std::strcmp(argv[1], "send") == 0 ? Send(ms) : Show(ms);
}
