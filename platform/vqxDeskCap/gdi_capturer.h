#pragma once
// Grabs a window into a cached bottom-up RGB32 frame of the coded size through GDI: a memory DC with a
// DIB section made once per streaming session, one StretchBlt (or BitBlt at 1:1) from the window DC into
// the display area, the cursor drawn on top, then one copy into the caller's buffer.
#include <windows.h>

#include <cstdint>

#include "core/capture_layout.h"

class CGdiCapturer {
public:
    CGdiCapturer();
    ~CGdiCapturer();
    CGdiCapturer(const CGdiCapturer&) = delete;
    CGdiCapturer& operator=(const CGdiCapturer&) = delete;

    // Makes the frame for the coded size of `settings` (all black). False when GDI refuses.
    bool Open(const vqx::DeskCapSettings& settings);
    void Close();

    // Captures one frame as `settings` ask and copies it to `out` (FrameBytes(settings) bytes, bottom-up).
    void CaptureInto(const vqx::DeskCapSettings& settings, BYTE* out);

private:
    // The window's own rectangle in screen coordinates: its extended frame bounds where the desktop window
    // manager reports them, else GetWindowRect. False when the window is gone.
    bool WindowFrame(HWND window, RECT* frame) const;
    void DrawCursor(const vqx::CaptureRect& sourceOnScreen, const vqx::CaptureRect& display);
    void FillBlack(const vqx::CaptureRect& area);

    using DwmGetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);

    HMODULE m_dwmapi;
    DwmGetWindowAttributeFn m_dwmGetWindowAttribute;
    HDC m_memoryDc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previousBitmap;
    BYTE* m_bits;
    std::int32_t m_width;
    std::int32_t m_height;
    vqx::CaptureRect m_lastDisplay;  // black is re-laid when the display area changes
    int m_stretchMode;
    // The last cursor seen and its hot spot and size (GetIconInfo makes bitmaps: asked once per cursor).
    HCURSOR m_cursor;
    POINT m_cursorHotSpot;
    SIZE m_cursorSize;
};
