// What the capture filter puts in its frames: the window less its trims scaled into the display area,
// black around it, the live content, and the cursor when asked.
#include <string>
#include <vector>

#include "deskcap_test_support.h"

namespace {

using deskcap_test::CaptureGraph;
using deskcap_test::NearColour;
using deskcap_test::PixelAt;
using deskcap_test::SettingsFor;
using deskcap_test::TestWindow;

// Exact black, not near it: pixels outside the display area are compared with ==.
constexpr COLORREF kBlack = RGB(0, 0, 0);
// The colour of the window's counter area at counter 0, expected in the bottom-right quadrant.
const COLORREF kCounter0 = TestWindow::CounterColour(0);

// A point of the display area, in fractions of its size, and the colour expected there.
struct Probe {
    // Fractions of the display area's width and height: 0.25 of 640 is column 160.
    double fx, fy;
    COLORREF colour;
};

enum class Source {
    Window,   // the test window
    Desktop,  // the desktop window, trimmed down to the test window
    Gone,     // a handle that names no window
};

struct PictureCase {
    const char* label;
    int codedWidth, codedHeight, displayWidth, displayHeight;
    int trimLeft, trimTop, trimRight, trimBottom;
    Source source;
    std::vector<Probe> probes;
};

// The colours expected of an untrimmed window, whatever its scale: three fixed blocks, with the
// counter block bottom-right.
const std::vector<Probe> kQuadrants = {{0.25, 0.25, TestWindow::kTopLeft},
                                       {0.75, 0.25, TestWindow::kTopRight},
                                       {0.25, 0.75, TestWindow::kBottomLeft},
                                       {0.75, 0.75, kCounter0}};

class DeskCapPicture : public vqx_test::ComTest, public ::testing::WithParamInterface<PictureCase> {};

// Waits for a frame captured after the window has painted, and returns it.
bool CaptureOne(CaptureGraph& graph, std::vector<BYTE>* frame, LONG* width, LONG* height) {
    // Returns false at the first failing step: running, waiting up to 8000 ms for three frames, or
    // fetching the last one.
    if (FAILED(graph.Run())) return false;
    if (!graph.WaitForFrames(3, 8000)) return false;
    return graph.Sink()->LastFrame(frame, width, height);
}

TEST_P(DeskCapPicture, TrimmedWindowScaledIntoTheDisplayAreaWithBlackAround) {
    const PictureCase& c = GetParam();
    TestWindow& window = TestWindow::Shared();
    HWND source = window.Handle();
    if (c.source == Source::Desktop) source = GetDesktopWindow();
    // This handle is checked on the next line to name no window; otherwise the case would not test
    // a missing source.
    if (c.source == Source::Gone) source = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x7ffe0001));
    ASSERT_TRUE(c.source != Source::Gone || !IsWindow(source));
    vqx::DeskCapSettings s =
        SettingsFor(source, 30, c.codedWidth, c.codedHeight, c.displayWidth, c.displayHeight);
    s.trimLeft = c.trimLeft;
    s.trimTop = c.trimTop;
    s.trimRight = c.trimRight;
    s.trimBottom = c.trimBottom;
    if (c.source == Source::Desktop) {
        RECT screen{};
        GetWindowRect(GetDesktopWindow(), &screen);
        // Each trim grows by the distance from its screen edge to the test window, so the trimmed
        // desktop is the window's rectangle less the case's own trims. For example, trimLeft gains
        // kLeft - screen.left.
        s.trimLeft += TestWindow::kLeft - screen.left;
        s.trimTop += TestWindow::kTop - screen.top;
        s.trimRight += screen.right - (TestWindow::kLeft + TestWindow::kWidth);
        s.trimBottom += screen.bottom - (TestWindow::kTop + TestWindow::kHeight);
        deskcap_test::PumpMessages(300);  // the window reaches the screen
    }
    CaptureGraph graph;
    ASSERT_EQ(graph.Build(s), S_OK);
    std::vector<BYTE> frame;
    LONG w = 0, h = 0;
    ASSERT_TRUE(CaptureOne(graph, &frame, &w, &h));
    ASSERT_EQ(w, c.codedWidth);
    ASSERT_EQ(h, c.codedHeight);

    for (const Probe& p : c.probes) {
        // Truncated to whole pixels: 0.75 of a 480-row display area is row 360.
        const LONG x = static_cast<LONG>(p.fx * c.displayWidth), y = static_cast<LONG>(p.fy * c.displayHeight);
        const COLORREF got = PixelAt(frame, w, h, x, y);
        EXPECT_TRUE(NearColour(got, p.colour)) << "at " << x << "," << y << " got " << std::hex << got
                                               << " wanted " << p.colour;
    }
    // Outside the display area (right columns and bottom rows of the picture) every pixel is black.
    long coloured = 0;
    // Rows inside the display height start at displayWidth and the rows below start at 0, so each
    // outside pixel is checked once. For coded 800x608 with display 800x600, only rows 600 to 607
    // are scanned.
    for (LONG y = 0; y < h; ++y)
        for (LONG x = (y < c.displayHeight ? c.displayWidth : 0); x < w; ++x)
            if (PixelAt(frame, w, h, x, y) != kBlack) ++coloured;
    EXPECT_EQ(coloured, 0);
    // The display area's last row and column are picture, not black, when there is a picture.
    if (!c.probes.empty() && c.probes[0].colour != kBlack) {
        // The bottom-right pixel shows that the scaled picture reaches the display area's edge,
        // with no black row or column left by rounding.
        EXPECT_NE(PixelAt(frame, w, h, c.displayWidth - 1, c.displayHeight - 1), kBlack);
    }
}

// With the 400x300 window: LeftHalfTrimmed keeps the right 200 columns, stretched over all 640.
// OnlyBottomLeftKept trims the top 150 and the right 200, leaving only the bottom-left 200x150
// block. TrimsLeaveNothing trims 250 + 150, which equals the width.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeskCapPicture,
    ::testing::Values(
        PictureCase{"Untrimmed640", 640, 480, 640, 480, 0, 0, 0, 0, Source::Window, kQuadrants},
        PictureCase{"OneToOne", 400, 300, 400, 300, 0, 0, 0, 0, Source::Window, kQuadrants},
        PictureCase{"LeftHalfTrimmed", 640, 480, 640, 480, 200, 0, 0, 0, Source::Window,
                    {{0.25, 0.25, TestWindow::kTopRight}, {0.75, 0.25, TestWindow::kTopRight},
                     {0.25, 0.75, kCounter0}, {0.75, 0.75, kCounter0}}},
        PictureCase{"OnlyBottomLeftKept", 640, 480, 640, 480, 0, 150, 200, 0, Source::Window,
                    {{0.1, 0.1, TestWindow::kBottomLeft}, {0.9, 0.9, TestWindow::kBottomLeft},
                     {0.5, 0.5, TestWindow::kBottomLeft}}},
        PictureCase{"CentreCutFromAllFourSides", 1024, 768, 1024, 768, 100, 75, 100, 75, Source::Window, kQuadrants},
        PictureCase{"Coded800x608", 800, 608, 800, 600, 0, 0, 0, 0, Source::Window, kQuadrants},
        PictureCase{"Coded736x480", 736, 480, 720, 480, 0, 0, 0, 0, Source::Window, kQuadrants},
        PictureCase{"Coded1920x1088", 1920, 1088, 1920, 1080, 0, 0, 0, 0, Source::Window, kQuadrants},
        PictureCase{"DesktopTrimmedToTheWindow", 800, 608, 800, 600, 0, 0, 0, 0, Source::Desktop, kQuadrants},
        PictureCase{"DesktopTrimmedToTheRightHalf", 640, 480, 640, 480, 200, 0, 0, 0, Source::Desktop,
                    {{0.5, 0.25, TestWindow::kTopRight}, {0.5, 0.75, kCounter0}}},
        // Frames keep coming, black, when the trims leave nothing or the window is gone.
        PictureCase{"TrimsLeaveNothing", 640, 480, 640, 480, 250, 0, 150, 0, Source::Window,
                    {{0.5, 0.5, kBlack}, {0.1, 0.1, kBlack}}},
        PictureCase{"TrimsBeyondTheWindow", 640, 480, 640, 480, 0, 2000000000, 0, 2000000000, Source::Window,
                    {{0.5, 0.5, kBlack}}},
        PictureCase{"WindowGone", 640, 480, 640, 480, 0, 0, 0, 0, Source::Gone, {{0.5, 0.5, kBlack}}}),
    [](const ::testing::TestParamInfo<PictureCase>& p) { return std::string(p.param.label); });

// Groups tests that change the window or settings while frames stream.
class DeskCapLive : public vqx_test::ComTest {};

TEST_F(DeskCapLive, FramesFollowTheWindowsContent) {
    TestWindow& window = TestWindow::Shared();
    CaptureGraph graph;
    ASSERT_EQ(graph.Build(SettingsFor(window.Handle(), 20, 640, 480, 640, 480)), S_OK);
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    ASSERT_TRUE(graph.WaitForFrames(2, 5000));
    for (int counter = 1; counter <= 3; ++counter) {
        // SetCounter changes the counter colour; at one-to-one-and-a-half scale, pixel 480,360
        // lies in the counter block and must match within tolerance 8.
        window.SetCounter(counter);
        // Two frames later the new counter must show.
        ASSERT_TRUE(graph.WaitForFrames(2, 5000, graph.Sink()->Count()));
        std::vector<BYTE> frame;
        LONG w = 0, h = 0;
        ASSERT_TRUE(graph.Sink()->LastFrame(&frame, &w, &h));
        EXPECT_TRUE(NearColour(PixelAt(frame, w, h, 480, 360), TestWindow::CounterColour(counter), 8))
            << "counter " << counter;
    }
}

TEST_F(DeskCapLive, DisplayAreaAndTrimsChangeBetweenFrames) {
    TestWindow& window = TestWindow::Shared();
    vqx::DeskCapSettings s = SettingsFor(window.Handle(), 20, 640, 480, 640, 480);
    CaptureGraph graph;
    ASSERT_EQ(graph.Build(s), S_OK);
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    ASSERT_TRUE(graph.WaitForFrames(2, 5000));
    // Halving the display area to 320x240 with a top trim of 150 maps the window's bottom 400x150
    // into it: the bottom-left block lands at column 80 and the counter at column 240, both on row
    // 120.
    s.displayWidth = 320;
    s.displayHeight = 240;
    s.trimTop = 150;  // the bottom half of the window only
    ASSERT_EQ(deskcap_test::SetSettings(graph.Capture(), s), S_OK);
    ASSERT_TRUE(graph.WaitForFrames(3, 5000, graph.Sink()->Count()));
    std::vector<BYTE> frame;
    LONG w = 0, h = 0;
    ASSERT_TRUE(graph.Sink()->LastFrame(&frame, &w, &h));
    EXPECT_TRUE(NearColour(PixelAt(frame, w, h, 80, 120), TestWindow::kBottomLeft));
    EXPECT_TRUE(NearColour(PixelAt(frame, w, h, 240, 120), kCounter0));
    EXPECT_EQ(PixelAt(frame, w, h, 480, 120), kBlack);  // right of the new display area
    EXPECT_EQ(PixelAt(frame, w, h, 160, 360), kBlack);  // below it
}

// A solid square cursor of a colour that the test window does not use.
HCURSOR MakeSolidCursor(COLORREF colour, int size) {
    // The colour bitmap is filled through a memory DC; the bitmap is deselected before the DC is
    // deleted.
    HDC screen = GetDC(nullptr);
    HBITMAP colourBitmap = CreateCompatibleBitmap(screen, size, size);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, colourBitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, size, size};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    // One bit per pixel: 32x32 makes 128 bytes.
    std::vector<BYTE> maskBits(static_cast<size_t>(size) * size / 8, 0);  // 0: opaque
    HBITMAP mask = CreateBitmap(size, size, 1, 1, maskBits.data());
    ICONINFO info{};
    info.fIcon = FALSE;
    // With the hot spot at the top-left, the cursor covers size pixels right and down from the
    // position set.
    info.xHotspot = 0;
    info.yHotspot = 0;
    info.hbmMask = mask;
    info.hbmColor = colourBitmap;
    HCURSOR cursor = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are deleted here and only the cursor must be
    // destroyed by the caller.
    DeleteObject(mask);
    DeleteObject(colourBitmap);
    return cursor;
}

TEST_F(DeskCapLive, CursorDrawnOnlyWhenAsked) {
    const COLORREF kMagenta = RGB(255, 0, 255);
    TestWindow& window = TestWindow::Shared();
    HCURSOR cursor = MakeSolidCursor(kMagenta, 32);
    ASSERT_NE(cursor, nullptr);
    SetForegroundWindow(window.Handle());
    SetCursor(cursor);
    SetCursorPos(TestWindow::kLeft + 100, TestWindow::kTop + 75);  // the centre of the top-left block
    deskcap_test::PumpMessages(100);
    // Set again after pumping, because messages handled in between may have replaced the cursor.
    SetCursor(cursor);
    CURSORINFO info{};
    info.cbSize = sizeof(info);
    // Unless the platform reports this cursor as shown, the showCursor 1 run has nothing to find,
    // so the test skips.
    const bool platformShowsCursor = GetCursorInfo(&info) && (info.flags & CURSOR_SHOWING) && info.hCursor == cursor;
    if (!platformShowsCursor) {
        // Destroyed before skipping, because GTEST_SKIP returns from the test.
        DestroyCursor(cursor);
        GTEST_SKIP() << "GetCursorInfo does not report the cursor set here (flags " << info.flags << ")";
    }

    // The same scene is captured twice: with 0 the block colour must show under the cursor, with 1
    // magenta.
    for (int showCursor : {0, 1}) {
        // 400x300 coded and displayed, one to one, so frame pixels sit at window pixel positions.
        vqx::DeskCapSettings s = SettingsFor(window.Handle(), 20, 400, 300, 400, 300);
        s.showCursor = showCursor;
        CaptureGraph graph;
        ASSERT_EQ(graph.Build(s), S_OK);
        ASSERT_TRUE(SUCCEEDED(graph.Run()));
        ASSERT_TRUE(graph.WaitForFrames(3, 5000));
        std::vector<BYTE> frame;
        LONG w = 0, h = 0;
        ASSERT_TRUE(graph.Sink()->LastFrame(&frame, &w, &h));
        // The cursor's hot spot is its top-left corner: it covers 100..131 x 75..106 of the window.
        const COLORREF got = PixelAt(frame, w, h, 115, 90);
        EXPECT_TRUE(NearColour(got, showCursor ? kMagenta : TestWindow::kTopLeft))
            << "showCursor " << showCursor << " got " << std::hex << got;
        // A point away from the cursor keeps the block colour in both runs.
        EXPECT_TRUE(NearColour(PixelAt(frame, w, h, 60, 40), TestWindow::kTopLeft));
    }
    DestroyCursor(cursor);
}

}  // namespace
