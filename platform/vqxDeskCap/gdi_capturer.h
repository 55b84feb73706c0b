#pragma once
// Grabs a window through GDI into a bottom-up RGB32 frame of the coded size: one StretchBlt (or BitBlt at
// 1:1) from the window DC into the display area of a bitmap selected into a cached memory DC, the cursor
// drawn on top. The bitmap is either the caller's DIB section (a sample's buffer: no copy) or the
// capturer's own, made once per streaming session and copied into the caller's buffer.
#include <windows.h>

#include <cstdint>

#include "core/capture_layout.h"

class CGdiCapturer {
public:
    CGdiCapturer();
    ~CGdiCapturer();
    CGdiCapturer(const CGdiCapturer&) = delete;
    CGdiCapturer& operator=(const CGdiCapturer&) = delete;

    enum class Target {
        OwnFrame,       // CaptureInto: the capturer's own frame, then one copy
        CallerBitmaps,  // CaptureToBitmap only: no frame of its own
    };
    // Makes the memory DC, and for OwnFrame the frame for the coded size of `settings` (laid black at the
    // first capture).
    // False when GDI refuses.
    bool Open(const vqx::DeskCapSettings& settings, Target target = Target::OwnFrame);
    void Close();

    // Captures one frame as `settings` ask and copies it to `out` (FrameBytes(settings) bytes, bottom-up).
    void CaptureInto(const vqx::DeskCapSettings& settings, BYTE* out);
    // Captures one frame as `settings` ask straight into `bitmap`, a bottom-up RGB32 DIB section of the
    // coded size, which is selected into the memory DC for the frame only. `blackLaidFor` is the display
    // area for which that bitmap's surround was last laid black (empty: never); it is laid again, and
    // `blackLaidFor` updated, only when the display area differs.
    void CaptureToBitmap(const vqx::DeskCapSettings& settings, HBITMAP bitmap, vqx::CaptureRect* blackLaidFor);

private:
    // The window's own rectangle in screen coordinates: its extended frame bounds where the desktop window
    // manager reports them, else GetWindowRect. False when the window is gone.
    bool WindowFrame(HWND window, RECT* frame) const;
    // Draws the frame into the bitmap selected into the memory DC.
    void Draw(const vqx::DeskCapSettings& settings, vqx::CaptureRect* blackLaidFor);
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
    vqx::CaptureRect m_blackLaidFor;  // of the own frame
    int m_stretchMode;
    // The last cursor seen and its hot spot and size (GetIconInfo makes bitmaps: asked once per cursor).
    HCURSOR m_cursor;
    POINT m_cursorHotSpot;
    SIZE m_cursorSize;
};
