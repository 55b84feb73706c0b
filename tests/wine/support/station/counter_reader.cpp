/*
 * Copies the bar-code corner of a shown picture from a window's DC or the screen's DC into a
 * cached DIB, then decodes the counter from it. The DIB is made again only when the corner's
 * extent changes, for example after the picture is resized.
 */
#include "counter_reader.h"

namespace e2e {

bool CounterReader::FromWindow(HWND window, const vqx::test::ShownGeometry& geometry, std::uint32_t* counter) {
    HDC source = GetDC(window);
    if (!source) return false;
    const bool read = Read(source, 0, 0, geometry, counter);
    ReleaseDC(window, source);
    return read;
}

bool CounterReader::FromScreen(int x, int y, const vqx::test::ShownGeometry& geometry, std::uint32_t* counter) {
    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    const bool read = Read(screen, x, y, geometry, counter);
    ReleaseDC(nullptr, screen);
    return read;
}

bool CounterReader::Read(HDC source, int x, int y, const vqx::test::ShownGeometry& geometry, std::uint32_t* counter) {
    int width = 0;
    int height = 0;
    vqx::test::BarCodeExtent(geometry, &width, &height);
    // Made on the first read, and again whenever the extent that BarCodeExtent gives for this
    // geometry differs from the cached DIB's.
    if (!m_corner || m_corner->View().width != width || m_corner->View().height != height)
        m_corner = std::make_unique<DibImage>(width, height);
    if (!m_corner->IsValid()) return false;
    const BOOL copied = BitBlt(m_corner->Dc(), 0, 0, width, height, source, x, y, SRCCOPY);
    // GdiFlush makes sure the BitBlt has written the DIB's memory before ReadCounter reads it.
    GdiFlush();
    return copied != FALSE && vqx::test::ReadCounter(m_corner->View(), geometry, counter);
}

}  // namespace e2e
