#pragma once
// The moving test picture of a sending station in its window: painted anew when its counter moves on, and
// drawn again when the window lost it.
#include <windows.h>

#include <cstdint>

#include "dib_image.h"
#include "station_clock.h"

namespace e2e {

class PicturePainter {
public:
    // The painted counter is the clock's plus `offset` (modulo the counter's range).
    explicit PicturePainter(DibImage& picture, std::uint32_t offset = 0) : m_picture(picture), m_offset(offset) {}

    // The timer tick: repaints when the counter has moved on.
    void Tick(HWND window) {
        if (CounterAt(NowMs(), m_offset) != m_shownCounter) Paint(window);
    }
    void Paint(HWND window) {
        const std::uint32_t counter = CounterAt(NowMs(), m_offset);
        if (counter != m_shownCounter) {
            m_shownCounter = counter;
            vqx::test::DrawTestPicture(counter, m_picture.View());
            GdiFlush();
        }
        HDC dc = GetDC(window);
        BitBlt(dc, 0, 0, m_picture.View().width, m_picture.View().height, m_picture.Dc(), 0, 0, SRCCOPY);
        ReleaseDC(window, dc);
    }

    // The picture window's timer and paint messages; false for any other message.
    bool Handle(HWND window, UINT message) {
        if (message == WM_TIMER) {
            Tick(window);
            return true;
        }
        if (message == WM_PAINT) {
            ValidateRect(window, nullptr);
            Paint(window);
            return true;
        }
        return false;
    }

private:
    DibImage& m_picture;
    std::uint32_t m_offset;
    std::uint32_t m_shownCounter = 0xFFFFFFFF;
};

}  // namespace e2e
