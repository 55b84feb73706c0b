#pragma once
// A top-down 32-bit DIB section selected into its own memory DC, viewed as a test-picture image.
#include <windows.h>

#include "test_picture.h"

namespace e2e {

class DibImage {
public:
    DibImage(int width, int height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (m_dc && m_bitmap) m_previous = SelectObject(m_dc, m_bitmap);
        m_view = {static_cast<std::uint8_t*>(bits), width, height, static_cast<std::ptrdiff_t>(width) * 4};
    }
    ~DibImage() {
        if (m_previous) SelectObject(m_dc, m_previous);
        if (m_bitmap) DeleteObject(m_bitmap);
        if (m_dc) DeleteDC(m_dc);
    }
    DibImage(const DibImage&) = delete;
    DibImage& operator=(const DibImage&) = delete;

    bool IsValid() const { return m_view.pixels != nullptr && m_previous != nullptr; }
    HDC Dc() const { return m_dc; }
    const vqx::test::ImageView& View() const { return m_view; }

    // Copies the top-left width x height of `window`'s client area into the image (GDI is done with it
    // on return).
    bool GrabFrom(HWND window, int width, int height) {
        HDC source = GetDC(window);
        if (!source) return false;
        const BOOL copied = BitBlt(m_dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
        ReleaseDC(window, source);
        GdiFlush();
        return copied != FALSE;
    }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    vqx::test::ImageView m_view{};
};

}  // namespace e2e
