// Source (CSourceStream) -> transform (CTransformFilter) -> renderer (CBaseVideoRenderer) in Wine's graph.
#include <cstdlib>
#include <vector>

#include "dshow_test_support.h"
#include "test_graph.h"

namespace {

using vqx_test::ComPtr;

// Each test gets a fresh graph holding the three test filters and their ITestControl interfaces;
// TearDown drops every reference and checks that the library has no live objects left.
class Graph : public vqx_test::ComTest {
protected:
    void SetUp() override {
        ComTest::SetUp();
        // The library has to load, or nothing below can be created.
        ASSERT_NE(dshow_test::TestFilters(), nullptr);
        ASSERT_EQ(vqx_test::CreateTestGraph(graph.Out()), S_OK);
        Create(CLSID_vqxTestSource, source, sourceControl, L"source");
        Create(CLSID_vqxTestTransform, transform, transformControl, L"transform");
        Create(CLSID_vqxTestRenderer, renderer, rendererControl, L"renderer");
        ASSERT_EQ(graph->QueryInterface(IID_IMediaControl, control.OutVoid()), S_OK);
        ASSERT_EQ(graph->QueryInterface(IID_IMediaEvent, events.OutVoid()), S_OK);
    }
    void TearDown() override {
        // Stopping first ends streaming before references go; every pointer, the graph last, must
        // be released before the live-object count can reach 0.
        if (control) control->Stop();
        control.Reset();
        events.Reset();
        sourceControl.Reset();
        transformControl.Reset();
        rendererControl.Reset();
        source.Reset();
        transform.Reset();
        renderer.Reset();
        graph.Reset();
        // Every object of the base classes is gone with the graph.
        EXPECT_EQ(dshow_test::ObjectsActive(), 0);
        ComTest::TearDown();
    }

    // Creates the object through the library's class factory instead of CoCreateInstance, then
    // adds it to the graph under the given name.
    void Create(const CLSID& clsid, ComPtr<IBaseFilter>& filter, ComPtr<ITestControl>& test, const wchar_t* name) {
        ASSERT_EQ(dshow_test::CreateFromFactory(clsid, IID_IBaseFilter, filter.OutVoid()), S_OK);
        ASSERT_EQ(filter->QueryInterface(IID_ITestControl, test.OutVoid()), S_OK);
        ASSERT_EQ(vqx_test::AddTestFilter(graph.Get(), filter.Get(), name), S_OK);
    }

    void ConnectAll() {
        ComPtr<IPin> sourceOut, transformIn, transformOut, rendererIn;
        // Each filter's first pin in the wanted direction is taken, and the chain is connected
        // source to transform, then transform to renderer.
        ASSERT_EQ(dshow_test::FirstPin(source.Get(), PINDIR_OUTPUT, sourceOut.Out()), S_OK);
        ASSERT_EQ(dshow_test::FirstPin(transform.Get(), PINDIR_INPUT, transformIn.Out()), S_OK);
        ASSERT_EQ(dshow_test::FirstPin(transform.Get(), PINDIR_OUTPUT, transformOut.Out()), S_OK);
        ASSERT_EQ(dshow_test::FirstPin(renderer.Get(), PINDIR_INPUT, rendererIn.Out()), S_OK);
        ASSERT_EQ(graph->Connect(sourceOut.Get(), transformIn.Get()), S_OK);
        ASSERT_EQ(graph->Connect(transformOut.Get(), rendererIn.Get()), S_OK);
    }

    // Waits for an event code; the other events are discarded.
    bool WaitForEvent(long wanted, DWORD timeoutMs) {
        // The unsigned difference cast to signed survives GetTickCount wrap-around: with end 5 and
        // now 0xFFFFFFF0, the difference is 21, so waiting goes on.
        const DWORD end = GetTickCount() + timeoutMs;
        while (static_cast<LONG>(end - GetTickCount()) > 0) {
            long code;
            LONG_PTR p1, p2;
            // Each poll waits at most 50 ms, so the timeout can be exceeded by about that much;
            // parameters are freed for every event, wanted or not.
            if (events->GetEvent(&code, &p1, &p2, 50) == S_OK) {
                events->FreeEventParams(code, p1, p2);
                if (code == wanted) return true;
            }
        }
        return false;
    }

    std::vector<TestFrameRecord> Frames() {
        // Room for 4096 records; the vector is then cut to the count the renderer reports.
        std::vector<TestFrameRecord> frames(4096);
        LONG count = 0;
        EXPECT_EQ(rendererControl->GetFrames(frames.data(), static_cast<LONG>(frames.size()), &count), S_OK);
        frames.resize(static_cast<size_t>(count));
        return frames;
    }

    LONG ConnectedWidth() {
        ComPtr<IPin> rendererIn;
        EXPECT_EQ(dshow_test::FirstPin(renderer.Get(), PINDIR_INPUT, rendererIn.Out()), S_OK);
        AM_MEDIA_TYPE type;
        // Returns -1 when the renderer input is not connected; otherwise the format block and pUnk
        // are freed after the width is read.
        if (rendererIn->ConnectionMediaType(&type) != S_OK) return -1;
        const LONG width = reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader.biWidth;
        CoTaskMemFree(type.pbFormat);
        if (type.pUnk) type.pUnk->Release();
        return width;
    }

    ComPtr<IGraphBuilder> graph;
    ComPtr<IMediaControl> control;
    ComPtr<IMediaEvent> events;
    ComPtr<IBaseFilter> source, transform, renderer;
    ComPtr<ITestControl> sourceControl, transformControl, rendererControl;
};

TEST_F(Graph, EveryFrameArrivesInOrderIntactAndOnTime) {
    // 45 frames at 30 fps, about 1.5 s of stream.
    constexpr LONG kFps = 30, kFrames = 45;
    ASSERT_EQ(sourceControl->SetFormat(64, 48, kFps, kFrames), S_OK);
    ConnectAll();
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    ASSERT_TRUE(WaitForEvent(EC_COMPLETE, 10000));

    ComPtr<IQualProp> quality;
    ASSERT_EQ(renderer->QueryInterface(IID_IQualProp, quality.OutVoid()), S_OK);
    int rate = 0, drawn = 0, dropped = -1, offset = 0, deviation = 0, jitter = 0;
    ASSERT_EQ(quality->get_AvgFrameRate(&rate), S_OK);
    ASSERT_EQ(quality->get_FramesDrawn(&drawn), S_OK);
    ASSERT_EQ(quality->get_FramesDroppedInRenderer(&dropped), S_OK);
    ASSERT_EQ(quality->get_AvgSyncOffset(&offset), S_OK);
    ASSERT_EQ(quality->get_DevSyncOffset(&deviation), S_OK);
    ASSERT_EQ(quality->get_Jitter(&jitter), S_OK);

    const auto frames = Frames();
    // The sample shown while paused is shown again when it is due.
    ASSERT_GE(frames.size(), static_cast<size_t>(kFrames));
    // Skips the extra records in front of the last 45; with 46 records, first is 1.
    const size_t first = frames.size() - kFrames;
    for (size_t i = 0; i < static_cast<size_t>(kFrames); ++i) {
        const TestFrameRecord& f = frames[first + i];
        EXPECT_EQ(f.number, static_cast<LONG>(i));
        EXPECT_TRUE(f.intact) << "frame " << i;
        EXPECT_EQ(f.bytes, 64 * 48 * 4);
        // Start times step by 333333: frame 3 starts at 999999.
        EXPECT_EQ(f.start, static_cast<REFERENCE_TIME>(i) * (10000000 / kFps));
        ASSERT_GE(f.shownAt, 0);
        // Not before its time, and not much after.
        EXPECT_GE(f.shownAt + 20000, f.start) << "frame " << i;
        EXPECT_LT(f.shownAt - f.start, 800000) << "frame " << i;
    }
    EXPECT_EQ(drawn, kFrames);
    EXPECT_EQ(dropped, 0);
    // IQualProp gives the frame rate times 100, so 3000 is expected within ±300.
    EXPECT_NEAR(rate, kFps * 100, kFps * 100 / 10);
    // Sync offset, deviation and jitter are in milliseconds.
    EXPECT_GE(offset, -2);
    EXPECT_LT(offset, 40);
    EXPECT_LT(deviation, 40);
    EXPECT_LT(jitter, 40);
    LONG firstSampleCalls = 0;
    rendererControl->GetFirstSampleCalls(&firstSampleCalls);
    // The pause that Run passes through presents exactly one sample early.
    EXPECT_EQ(firstSampleCalls, 1);
    EXPECT_EQ(control->Stop(), S_OK);
}

TEST_F(Graph, SampleWhilePausedCompletesThePauseAndIsShownAtOnce) {
    // A frame count of 0 means endless, so the source keeps pushing while paused.
    ASSERT_EQ(sourceControl->SetFormat(64, 48, 30, 0), S_OK);
    ConnectAll();
    const HRESULT paused = control->Pause();
    // S_FALSE means the pause is still waiting for a sample.
    ASSERT_TRUE(paused == S_OK || paused == S_FALSE);
    OAFilterState state;
    // The pause completes within 5000 ms only once the renderer has received a sample.
    ASSERT_EQ(control->GetState(5000, &state), S_OK);
    EXPECT_EQ(state, State_Paused);
    LONG firstSampleCalls = 0;
    rendererControl->GetFirstSampleCalls(&firstSampleCalls);
    EXPECT_EQ(firstSampleCalls, 1);
    const auto frames = Frames();
    // Only frame 0 is presented while paused.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].number, 0);
    EXPECT_EQ(control->Stop(), S_OK);
}

TEST_F(Graph, TransformDropsTheSamplesItAnswersWithSFalse) {
    // 30 frames of 32×16 at 100 fps, with every third frame dropped by the transform.
    ASSERT_EQ(sourceControl->SetFormat(32, 16, 100, 30), S_OK);
    ASSERT_EQ(transformControl->SetDropEvery(3), S_OK);
    ConnectAll();
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    ASSERT_TRUE(WaitForEvent(EC_COMPLETE, 10000));
    const auto frames = Frames();
    std::vector<LONG> shown;
    for (const auto& f : frames)
        if (shown.empty() || shown.back() != f.number) shown.push_back(f.number);
    std::vector<LONG> expected;
    for (LONG i = 0; i < 30; ++i)
        if (i % 3 != 2) expected.push_back(i);
    EXPECT_EQ(shown, expected);
}

TEST_F(Graph, HundredRunPauseStopCyclesWhileSamplesFlow) {
    // An endless 200 fps stream, so samples are in flight at every state change.
    ASSERT_EQ(sourceControl->SetFormat(32, 16, 200, 0), S_OK);
    ConnectAll();
    for (int cycle = 0; cycle < 100; ++cycle) {
        ASSERT_TRUE(SUCCEEDED(control->Run())) << cycle;
        // Every fourth cycle runs for 15 ms and the others for 2 ms.
        Sleep(cycle % 4 == 0 ? 15 : 2);
        ASSERT_TRUE(SUCCEEDED(control->Pause())) << cycle;
        OAFilterState state;
        const HRESULT hr = control->GetState(2000, &state);
        // After a pause, the state may still be intermediate; after Stop, it must settle as
        // stopped.
        ASSERT_TRUE(hr == S_OK || hr == VFW_S_STATE_INTERMEDIATE) << cycle;
        ASSERT_EQ(control->Stop(), S_OK) << cycle;
        ASSERT_EQ(control->GetState(2000, &state), S_OK) << cycle;
        ASSERT_EQ(state, State_Stopped) << cycle;
    }
    // Some frames must have been presented across the cycles.
    EXPECT_FALSE(Frames().empty());
}

TEST_F(Graph, ReconnectsWithANewMediaTypeWhileStopped) {
    ASSERT_EQ(sourceControl->SetFormat(64, 48, 100, 5), S_OK);
    ConnectAll();
    ASSERT_EQ(ConnectedWidth(), 64);
    // Changing the size while connected and stopped makes the source reconnect. The transform
    // accepts the new input size and reconnects its output, so the renderer sees width 32.
    EXPECT_EQ(sourceControl->SetFormat(32, 24, 100, 5), S_OK);
    ASSERT_EQ(ConnectedWidth(), 32);
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    ASSERT_TRUE(WaitForEvent(EC_COMPLETE, 10000));
    const auto frames = Frames();
    ASSERT_FALSE(frames.empty());
    for (const auto& f : frames) {
        EXPECT_EQ(f.bytes, 32 * 24 * 4);
        EXPECT_TRUE(f.intact);
    }
    // With a limit of 5 frames, the last one presented is number 4.
    EXPECT_EQ(frames.back().number, 4);
}

}  // namespace
