// The allocator the capture pin streams through: its own DIB section samples, drawn into with no copy, or,
// when the downstream pin refuses them, another allocator and a copy. Both make the same frames, and every
// sample is black outside the display area.
#include <string>
#include <vector>

#include "deskcap_test_support.h"

namespace {

using deskcap_test::CaptureGraph;
using deskcap_test::PixelAt;
using deskcap_test::SettingsFor;
using deskcap_test::SinkOptions;
using deskcap_test::TestWindow;

constexpr COLORREF kBlack = RGB(0, 0, 0);

// Pixels of a frame outside the display area (its right columns and bottom rows) that are not black.
long ColouredOutside(const std::vector<BYTE>& frame, LONG width, LONG height, LONG displayWidth,
                     LONG displayHeight) {
    long coloured = 0;
    for (LONG y = 0; y < height; ++y)
        for (LONG x = (y < displayHeight ? displayWidth : 0); x < width; ++x)
            if (PixelAt(frame, width, height, x, y) != kBlack) ++coloured;
    return coloured;
}

struct PathCase {
    const char* label;
    int codedWidth, codedHeight, displayWidth, displayHeight;  // of the 400x300 test window
};

class DeskCapPaths : public vqx_test::ComTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(DeskCapPaths, DibSamplesAndTheCopyMakeTheSameFrames) {
    const PathCase& c = GetParam();
    TestWindow& window = TestWindow::Shared();
    const vqx::DeskCapSettings s =
        SettingsFor(window.Handle(), 20, c.codedWidth, c.codedHeight, c.displayWidth, c.displayHeight);
    std::vector<BYTE> frames[2];
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused: the copy" : "the DIB section samples");
        CaptureGraph graph;
        ASSERT_EQ(graph.Build(s, SinkOptions{refuse, 2, 0}), S_OK);
        EXPECT_EQ(graph.Sink()->UsesForeignAllocator(), !refuse);
        ASSERT_TRUE(SUCCEEDED(graph.Run()));
        ASSERT_TRUE(graph.WaitForFrames(3, 8000));
        LONG w = 0, h = 0;
        ASSERT_TRUE(graph.Sink()->LastFrame(&frames[refuse], &w, &h));
        ASSERT_EQ(w, c.codedWidth);
        ASSERT_EQ(h, c.codedHeight);
        EXPECT_EQ(ColouredOutside(frames[refuse], w, h, c.displayWidth, c.displayHeight), 0);
        EXPECT_NE(PixelAt(frames[refuse], w, h, c.displayWidth - 1, c.displayHeight - 1), kBlack);
    }
    size_t differing = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] != frames[1][i];
    EXPECT_EQ(differing, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeskCapPaths,
                         ::testing::Values(PathCase{"OneToOneWithBlackAround", 416, 304, 400, 300},
                                           PathCase{"Enlarged", 640, 480, 640, 480},
                                           PathCase{"ShrunkWithBlackAround", 256, 192, 200, 150}),
                         [](const ::testing::TestParamInfo<PathCase>& p) { return std::string(p.param.label); });

class DeskCapSamples : public vqx_test::ComTest, public ::testing::WithParamInterface<bool> {};

// The display area shrinks while streaming through three samples: every frame after the change, whichever
// sample it came in, is black outside the new area.
TEST_P(DeskCapSamples, EverySampleIsBlackOutsideTheDisplayAreaAfterItShrinks) {
    const bool refuse = GetParam();
    TestWindow& window = TestWindow::Shared();
    vqx::DeskCapSettings s = SettingsFor(window.Handle(), 20, 640, 480, 640, 480);
    CaptureGraph graph;
    ASSERT_EQ(graph.Build(s, SinkOptions{refuse, 3, 40}), S_OK);
    EXPECT_EQ(graph.Sink()->UsesForeignAllocator(), !refuse);
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    ASSERT_TRUE(graph.WaitForFrames(6, 8000));
    s.displayWidth = 320;
    s.displayHeight = 240;
    ASSERT_EQ(deskcap_test::SetSettings(graph.Capture(), s), S_OK);
    // The frame being made when the settings changed, and one more in flight, may still be the old size.
    const size_t firstNew = graph.Sink()->Count() + 2;
    ASSERT_TRUE(graph.WaitForFrames(9, 8000, firstNew));
    ASSERT_TRUE(SUCCEEDED(graph.Stop()));

    const std::vector<std::vector<BYTE>> kept = graph.Sink()->KeptFrames();
    ASSERT_GE(kept.size(), firstNew + 9);
    for (size_t i = firstNew; i < kept.size(); ++i) {
        EXPECT_EQ(ColouredOutside(kept[i], 640, 480, 320, 240), 0) << "frame " << i;
        EXPECT_TRUE(deskcap_test::NearColour(PixelAt(kept[i], 640, 480, 80, 60), TestWindow::kTopLeft))
            << "frame " << i;
    }
    // The own samples go round, so each of them was checked.
    if (!refuse) {
        EXPECT_EQ(graph.Sink()->DistinctBuffers(), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, DeskCapSamples, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "Copy" : "DibSamples");
                         });

class DeskCapDibSamples : public vqx_test::ComTest {};

// Stop decommits the samples and frees their bitmaps once they are back; Run makes new ones.
TEST_F(DeskCapDibSamples, StreamAgainAfterStop) {
    TestWindow& window = TestWindow::Shared();
    CaptureGraph graph;
    ASSERT_EQ(graph.Build(SettingsFor(window.Handle(), 20, 640, 480, 640, 480), SinkOptions{false, 2, 0}), S_OK);
    ASSERT_TRUE(graph.Sink()->UsesForeignAllocator());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(SUCCEEDED(graph.Run()));
        ASSERT_TRUE(graph.WaitForFrames(3, 8000, graph.Sink()->Count()));
        ASSERT_TRUE(SUCCEEDED(graph.Stop()));
    }
    std::vector<BYTE> frame;
    LONG w = 0, h = 0;
    ASSERT_TRUE(graph.Sink()->LastFrame(&frame, &w, &h));
    EXPECT_TRUE(deskcap_test::NearColour(PixelAt(frame, w, h, 160, 120), TestWindow::kTopLeft));
}

}  // namespace
