/*
 * Measures what a video window shows on the screen: the part of it that is visible, the counter
 * its bar code carries, and the PSNR between that grab and the picture of the same counter
 * rendered at the window's size. Quicker helpers read only the bar-code corner to get the counter.
 * They count distinct counters over a time to give a rate, or wait until a recent, good-quality
 * picture is shown, reading again while the quality stays low.
 */
#include "shown_video.h"

#include <algorithm>
#include <set>

#include "dib_image.h"
#include "gui_driver.h"
#include "station_clock.h"

namespace e2e {
namespace {

// A view into a sub-rectangle that shares the parent's pixels and stride; x is scaled by 4 bytes a
// pixel.
vqx::test::ImageView Part(const vqx::test::ImageView& image, int x, int y, int width, int height) {
    return {image.pixels + y * image.stride + 4 * x, width, height, image.stride};
}

// Low readings are taken again for this long: longer than a key-frame interval (8 pictures at 15 a second),
// after which a player that joined a stream in the middle shows whole pictures.
constexpr DWORD kRereadMs = 1000;

}  // namespace

bool MeasureShownVideo(HWND video, const StreamSizes& sizes, ShownMeasure* measure) {
    HWND owner = GetParent(video);
    RECT placed{};
    GetWindowRect(video, &placed);
    // The window's screen rectangle, turned into the owner's client coordinates, where it is
    // clipped by the client area and by the screen.
    MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&placed), 2);
    RECT client{};
    GetClientRect(owner, &client);
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    // The screen in the owner's client coordinates: a client origin at screen (100, 50) puts the
    // screen's top-left corner at (-100, -50).
    RECT screen{-origin.x, -origin.y, GetSystemMetrics(SM_CXSCREEN) - origin.x,
                GetSystemMetrics(SM_CYSCREEN) - origin.y};
    RECT visible{};
    IntersectRect(&visible, &placed, &client);
    IntersectRect(&visible, &visible, &screen);
    measure->placed = placed;
    measure->visible = visible;
    // measure keeps both rectangles even when nothing is visible.
    if (IsRectEmpty(&visible)) return false;

    const int width = placed.right - placed.left;
    const int height = placed.bottom - placed.top;
    // Offset and size of the visible part inside the window's own image.
    const int vx = visible.left - placed.left;
    const int vy = visible.top - placed.top;
    const int vw = visible.right - visible.left;
    const int vh = visible.bottom - visible.top;
    DibImage shown(width, height);  // black where the window is off the screen
    if (!shown.IsValid()) return false;
    HDC screenDc = GetDC(nullptr);
    // Only the visible part is copied, at its offset inside the window-sized image.
    BitBlt(shown.Dc(), vx, vy, vw, vh, screenDc, origin.x + visible.left, origin.y + visible.top, SRCCOPY);
    ReleaseDC(nullptr, screenDc);
    GdiFlush();

    const vqx::test::ShownGeometry geometry{width, height, sizes.codedWidth, sizes.codedHeight};
    if (!vqx::test::ReadCounter(shown.View(), geometry, &measure->counter)) return false;
    DibImage source(sizes.displayWidth, sizes.displayHeight);
    DibImage expected(width, height);
    if (!source.IsValid() || !expected.IsValid()) return false;
    vqx::test::DrawTestPicture(measure->counter, source.View());
    vqx::test::RenderShownPicture(source.View(), geometry, expected.View());
    // Only the visible part is compared, so the black of off-screen parts does not count.
    measure->psnr = vqx::test::Psnr(Part(shown.View(), vx, vy, vw, vh), Part(expected.View(), vx, vy, vw, vh));
    return true;
}

bool ShownCounter(HWND video, const StreamSizes& sizes, std::uint32_t* counter, CounterReader& reader) {
    RECT placed{};
    if (!GetWindowRect(video, &placed)) return false;
    const vqx::test::ShownGeometry geometry{placed.right - placed.left, placed.bottom - placed.top, sizes.codedWidth,
                                            sizes.codedHeight};
    int width = 0;
    int height = 0;
    vqx::test::BarCodeExtent(geometry, &width, &height);
    // The whole corner must lie inside the primary screen's area before it is grabbed.
    if (placed.left < 0 || placed.top < 0 || placed.left + width > GetSystemMetrics(SM_CXSCREEN) ||
        placed.top + height > GetSystemMetrics(SM_CYSCREEN))
        return false;
    return reader.FromScreen(placed.left, placed.top, geometry, counter);
}

bool ShownCounter(HWND video, const StreamSizes& sizes, std::uint32_t* counter) {
    CounterReader reader;
    return ShownCounter(video, sizes, counter, reader);
}

bool ShowsPictureSince(HWND video, const StreamSizes& sizes, std::uint64_t since, ShownMeasure* measure) {
    // PaintTime turns the counter that was read back into the tick when it was painted, which must
    // not be earlier than since.
    return MeasureShownVideo(video, sizes, measure) && PaintTime(measure->counter, NowMs()) >= since;
}

bool ReadAgainWhileLow(const std::function<bool()>& read, const std::function<bool()>& low, DWORD withinMs) {
    if (!vqx_test::gui::WaitUntil(read, withinMs)) return false;
    const DWORD first = GetTickCount();
    // Reads again for at most kRereadMs after the first success, and only while low() holds; each
    // new reading has its own withinMs to succeed.
    while (low() && GetTickCount() - first < kRereadMs) {
        Sleep(100);
        if (!vqx_test::gui::WaitUntil(read, withinMs)) return false;
    }
    return true;
}

bool WaitForLivePicture(HWND video, const StreamSizes& sizes, const std::function<std::uint64_t()>& since,
                        double leastPsnr, DWORD withinMs, ShownMeasure* measure) {
    // since() is asked anew for each reading, and measure keeps the last reading.
    return ReadAgainWhileLow([&] { return ShowsPictureSince(video, sizes, since(), measure); },
                             [&] { return measure->psnr < leastPsnr; }, withinMs);
}

double ShownPictureRate(HWND video, const StreamSizes& sizes, DWORD ms) {
    std::set<std::uint32_t> seen;
    // One reader for the whole count, so its corner DIB is reused between readings.
    CounterReader reader;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        std::uint32_t counter = 0;
        if (ShownCounter(video, sizes, &counter, reader)) seen.insert(counter);
        Sleep(2);
    }
    // Counts the steps between distinct counters: 16 distinct counters over 1000 ms give 15 a
    // second; with none read the rate is 0.
    return seen.empty() ? 0.0 : (seen.size() - 1) * 1000.0 / ms;
}

}  // namespace e2e
