// When the capture filter makes its frames: at the frame rate, stamped k x period on the stream clock,
// each taken once its time has come (never ahead of it); nothing while paused; a stop is not held up
// by a long frame period.
#include <algorithm>
#include <vector>

#include "deskcap_test_support.h"

namespace {

using deskcap_test::CaptureGraph;
using deskcap_test::SettingsFor;

class DeskCapTiming : public vqx_test::ComTest, public ::testing::WithParamInterface<int> {};

TEST_P(DeskCapTiming, StampsAreWholePeriodsAndEachFrameIsTakenAtItsTime) {
    const int frameRate = GetParam();
    const REFERENCE_TIME period = 10000000 / frameRate;
    deskcap_test::TestWindow& window = deskcap_test::TestWindow::Shared();
    CaptureGraph graph;
    ASSERT_EQ(graph.Build(SettingsFor(window.Handle(), frameRate, 640, 480, 640, 480)), S_OK);
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    deskcap_test::PumpMessages(1500);
    ASSERT_TRUE(SUCCEEDED(graph.Stop()));

    const std::vector<deskcap_test::FrameRecord> records = graph.Sink()->Records();
    // 1.5 s of frames; generous bounds below, as the machine may be busy.
    ASSERT_GE(records.size(), static_cast<size_t>(frameRate * 3 / 4));
    EXPECT_LE(records.size(), static_cast<size_t>(frameRate * 2 + 2));
    REFERENCE_TIME previous = -1;
    size_t consecutive = 0;
    for (const auto& r : records) {
        ASSERT_GE(r.start, 0);
        EXPECT_EQ(r.start % period, 0) << r.start;
        EXPECT_EQ(r.stop - r.start, period);
        EXPECT_GT(r.start, previous);
        if (previous >= 0 && r.start == previous + period) ++consecutive;
        // Captured once its time had come: it reaches the renderer no earlier than its start time.
        EXPECT_GE(r.arrival, r.start) << "frame at " << r.start << " arrived at " << r.arrival;
        previous = r.start;
    }
    // Most frames follow each other without a skip.
    EXPECT_GE(consecutive * 4, (records.size() - 1) * 3);
    // And most leave within their own period: the picture is fresh, not one period old.
    std::vector<REFERENCE_TIME> delays;
    for (const auto& r : records) delays.push_back(r.arrival - r.start);
    std::nth_element(delays.begin(), delays.begin() + delays.size() / 2, delays.end());
    EXPECT_LT(delays[delays.size() / 2], period);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, DeskCapTiming, ::testing::Values(5, 15, 30));

TEST_F(DeskCapTiming, NothingWhilePausedAndTheGraphDoesNotWaitForIt) {
    deskcap_test::TestWindow& window = deskcap_test::TestWindow::Shared();
    CaptureGraph graph;
    ASSERT_EQ(graph.Build(SettingsFor(window.Handle(), 30, 640, 480, 640, 480)), S_OK);
    FILTER_STATE state;
    ASSERT_EQ(graph.Capture()->Pause(), S_OK);
    EXPECT_EQ(graph.Capture()->GetState(0, &state), VFW_S_CANT_CUE);
    EXPECT_EQ(state, State_Paused);
    ASSERT_EQ(graph.Capture()->Stop(), S_OK);

    ASSERT_TRUE(SUCCEEDED(graph.Control()->Pause()));
    deskcap_test::PumpMessages(300);
    EXPECT_EQ(graph.Sink()->Count(), 0u);
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    OAFilterState graphState = 0;
    graph.Control()->GetState(1000, &graphState);
    EXPECT_EQ(graphState, State_Running);
    EXPECT_TRUE(graph.WaitForFrames(2, 5000));
}

TEST_F(DeskCapTiming, StopDoesNotWaitForTheNextFrameTime) {
    deskcap_test::TestWindow& window = deskcap_test::TestWindow::Shared();
    CaptureGraph graph;
    ASSERT_EQ(graph.Build(SettingsFor(window.Handle(), 1, 640, 480, 640, 480)), S_OK);
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    ASSERT_TRUE(graph.WaitForFrames(1, 5000));  // the worker now waits up to a second for frame 1
    const DWORD before = GetTickCount();
    ASSERT_TRUE(SUCCEEDED(graph.Stop()));
    EXPECT_LT(GetTickCount() - before, 700u);
}

}  // namespace
