// The player's message loop while pictures are shown: what another thread (the renderer's) draws into a
// window of the loop's thread reaches the screen without any message for the loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

#include "message_loop.h"

namespace {

std::atomic<bool> g_showsPictures{true};

bool ShowsPictures() { return g_showsPictures; }

constexpr int kLeft = 120;
constexpr int kTop = 140;
constexpr int kSize = 160;
constexpr int kChild = 80;  // the child window (the video window) at the centre of the top-level one
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kDrawn = RGB(250, 20, 30);

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// True once the screen shows `colour` at (x, y), within `ms`; the calling thread pumps no messages.
bool ScreenShows(int x, int y, COLORREF colour, DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        if (ScreenPixel(x, y) == colour) return true;
        Sleep(10);
    } while (GetTickCount() - start < ms);
    return false;
}

// A top-level window with a child, made by a thread of their own that then runs the loop.
class LoopThread {
public:
    LoopThread() {
        m_ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_thread = CreateThread(nullptr, 0, &LoopThread::Main, this, 0, &m_threadId);
        WaitForSingleObject(m_ready, 5000);
    }
    ~LoopThread() {
        if (m_thread) {
            PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
            WaitForSingleObject(m_thread, 5000);
            CloseHandle(m_thread);
        }
        CloseHandle(m_ready);
    }
    HWND Child() const { return m_child; }
    DWORD ThreadId() const { return m_threadId; }
    // Ends the loop with WM_QUIT carrying `code`; the loop's result.
    int Quit(WPARAM code) {
        PostThreadMessageW(m_threadId, WM_QUIT, code, 0);
        WaitForSingleObject(m_thread, 5000);
        CloseHandle(m_thread);
        m_thread = nullptr;
        return m_result;
    }

private:
    static DWORD WINAPI Main(void* parameter) {
        auto* self = static_cast<LoopThread*>(parameter);
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = L"vqxMessageLoopTest";
        RegisterClassW(&wc);
        HWND top = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, kLeft, kTop, kSize,
                                   kSize, nullptr, nullptr, wc.hInstance, nullptr);
        self->m_child = CreateWindowExW(0, wc.lpszClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                        (kSize - kChild) / 2, (kSize - kChild) / 2, kChild, kChild, top, nullptr,
                                        wc.hInstance, nullptr);
        UpdateWindow(top);
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists before Quit can post
        SetEvent(self->m_ready);
        self->m_result = RunMessageLoop(nullptr, ShowsPictures);
        DestroyWindow(top);
        return 0;
    }

    HANDLE m_ready = nullptr;
    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
    HWND m_child = nullptr;
    int m_result = -1;
};

void DrawFromThisThread(HWND window, COLORREF colour) {
    HDC dc = GetDC(window);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all = {0, 0, kChild, kChild};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
}

TEST(PlayerMessageLoop, APictureDrawnByAnotherThreadReachesTheScreenWithoutAMessage) {
    g_showsPictures = true;
    LoopThread loop;
    ASSERT_NE(loop.Child(), nullptr);
    const int x = kLeft + kSize / 2;
    const int y = kTop + kSize / 2;
    ASSERT_TRUE(ScreenShows(x, y, kBlack, 3000)) << "the windows were never shown";
    for (COLORREF colour : {kDrawn, RGB(20, 200, 40), kDrawn}) {
        DrawFromThisThread(loop.Child(), colour);
        EXPECT_TRUE(ScreenShows(x, y, colour, 1000)) << "picture " << std::hex << colour << " not on the screen";
    }
}

TEST(PlayerMessageLoop, EndsWithTheCodeOfTheQuitMessage) {
    for (bool shows : {true, false}) {
        g_showsPictures = shows;
        LoopThread loop;
        EXPECT_EQ(loop.Quit(7), 7) << "showing pictures: " << shows;
    }
}

}  // namespace
