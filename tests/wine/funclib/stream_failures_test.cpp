// vqxSendStream and vqxRecvStream where a step fails: the result, and what the context keeps.
#include "socket/simple_socket.h"  // winsock2.h before windows.h

#include <chrono>
#include <utility>

#include "scripted_media_control.h"
#include "stream_fixtures.h"
#include "vqxFuncLib.h"

namespace {

using funclib_test::GraphHelpers;
using funclib_test::GroupTalker;
using funclib_test::MediaControlSwap;
using funclib_test::RecvFailures;
using funclib_test::ScriptedMediaControl;
using funclib_test::StreamFailures;

// Each case installs a scripted control and checks the result of RunGraph, the running flag and
// the GetState timeout. From the cases: S_OK from Run succeeds without asking the state. Any other
// Run result leads to GetState with 1000 ms, and only a reported State_Running counts as success.
// For example, S_FALSE with State_Paused returns 1 and leaves running false.
TEST_F(GraphHelpers, RunGraphGivesALateGraphOneSecond) {
    struct Case {
        const char* what;
        HRESULT runResult;
        OAFilterState reported;
        int expected;
        LONG expectedTimeout;  // -1: the state is not asked for
    };
    const Case cases[] = {
        {"runs at once", S_OK, State_Stopped, 0, -1},
        {"runs within the second", S_FALSE, State_Running, 0, 1000},
        {"still paused after the second", S_FALSE, State_Paused, 1, 1000},
        {"refused", E_FAIL, State_Stopped, 1, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMediaControl scripted(c.runResult, c.reported);
        MediaControlSwap swap(Record(), &scripted);
        // Cleared before and after each case, so one case's success cannot carry into the next.
        Record()->running = false;
        EXPECT_EQ(vqx::RunGraph(Record()), c.expected);
        EXPECT_EQ(Record()->running, c.expected == 0);
        EXPECT_EQ(scripted.stateTimeout, c.expectedTimeout);
        Record()->running = false;
    }
}

// The scripted control counts Stop calls, so both branches are checked: Stop is expected once when
// running was set, and never otherwise.
TEST_F(GraphHelpers, TeardownStopsOnlyAGraphThatRan) {
    for (const bool ran : {false, true}) {
        SCOPED_TRACE(ran ? "ran" : "never ran");
        // The first pass destroys the record, so the second pass needs a fresh one.
        if (!context_.graph) context_.graph = vqx::CreateGraphRecord();
        ASSERT_NE(context_.graph, nullptr);
        ScriptedMediaControl scripted(S_OK, State_Running);
        // The graph's own control is kept here and released by the test, since the teardown now
        // releases the scripted one instead.
        IMediaControl* own = Record()->mediaControl;
        Record()->mediaControl = &scripted;  // the teardown releases it in place of the graph's own
        Record()->running = ran;
        EXPECT_EQ(vqx::DestroyGraphRecord(&context_), 0);
        own->Release();
        EXPECT_EQ(scripted.stopCalls, ran ? 1 : 0);
    }
}

// vqxOpen and vqxClose initialise COM themselves, so this test leaves the apartment to them.
TEST(FuncLibContext, CloseWithoutGraphRecordReportsItFreesTheContextAndClearsTheHandle) {
    // The record is destroyed first, so vqxClose reports VQX_ERR_NO_GRAPH yet still frees the
    // context and nulls the handle. A second close then sees a null handle.
    vqxHandle handle = vqxOpen();
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(vqx::DestroyGraphRecord(handle), 0);
    EXPECT_EQ(vqxClose(&handle), VQX_ERR_NO_GRAPH);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(vqxClose(&handle), VQX_ERR_NULL_HANDLE);
}

TEST_F(StreamFailures, SendWithoutGraphRecordFailsAtTheFirstAdd) {
    // With no record, the very first filter add fails; nothing is marked as streaming and no
    // statistics interface is taken.
    ASSERT_EQ(vqx::DestroyGraphRecord(&context_), 0);
    EXPECT_EQ(vqxSendStream(Handle(), GetDesktopWindow()), VQX_ERR_ADD_FILTER);
    EXPECT_EQ(context_.streaming, 0);
    EXPECT_EQ(context_.qualProp, nullptr);
}

TEST_F(StreamFailures, SendAtTheEntryLimitKeepsTheFiltersAddedBeforeTheFailure) {
    // All but one slot is filled, so vqxDeskCap takes the last slot and the next add overflows.
    // The table ends full, with that filter still in it.
    ASSERT_NO_FATAL_FAILURE(FillEntries(vqx::kMaxFilterEntries - 1));
    EXPECT_EQ(vqxSendStream(Handle(), GetDesktopWindow()), VQX_ERR_ADD_FILTER);
    ASSERT_EQ(Record()->entryCount, vqx::kMaxFilterEntries);
    EXPECT_STREQ(Record()->entries[vqx::kMaxFilterEntries - 1]->name, L"vqxDeskCap");
    EXPECT_EQ(context_.streaming, 0);
}

TEST_F(StreamFailures, SendWithAnIndexOutsideTheTableKeepsTheFourFilters) {
    context_.config.capture.resolutionIndex = 7;  // vqxSetConfig refuses it; a stored record is used as it is
    // All four filters are added before the resolution is looked up, so they remain after the
    // failure.
    EXPECT_EQ(vqxSendStream(Handle(), GetDesktopWindow()), VQX_ERR_RESOLUTION);
    ExpectEntries({L"vqxDeskCap", L"vqxColorSpaceConverter", L"vqxEncoder", L"vqxDataSend"});
    EXPECT_EQ(context_.qualProp, nullptr) << "the statistics are taken after the records";
    EXPECT_EQ(context_.streaming, 0);
}

TEST_F(StreamFailures, SendThatDoesNotRunKeepsTheConnectedChainAndItsStatistics) {
    // Run gives S_FALSE and the state stays paused, so the graph never counts as running.
    ScriptedMediaControl stillPaused(S_FALSE, State_Paused);
    MediaControlSwap swap(Record(), &stillPaused);
    EXPECT_EQ(vqxSendStream(Handle(), GetDesktopWindow()), VQX_ERR_RUN);
    EXPECT_EQ(stillPaused.runCalls, 1);
    ExpectEntries({L"vqxDeskCap", L"vqxColorSpaceConverter", L"vqxEncoder", L"vqxDataSend"});
    vqx_test::ComPtr<IPin> peer;
    // entries[2] is vqxEncoder in the list above; a peer on its output pin shows the chain was
    // connected before Run.
    EXPECT_EQ(Record()->entries[2]->outputPin->ConnectedTo(peer.Out()), S_OK);
    EXPECT_NE(context_.qualProp, nullptr) << "the send filter's statistics stay";
    EXPECT_EQ(context_.streaming, 0);
    EXPECT_FALSE(Record()->running);
}

TEST_F(StreamFailures, WindowExportsWithoutGraphRecordDoNothingAndSucceed) {
    ASSERT_EQ(vqx::DestroyGraphRecord(&context_), 0);
    // Without a record the window exports return VQX_OK and touch nothing. The -7 and -8 sentinels
    // show that no size was written.
    EXPECT_EQ(vqxDrawAreaResize(Handle(), 1, 2, 3, 4), VQX_OK) << "VQX_ERR_DRAW_AREA only with a graph record";
    int32_t width = -7;
    int32_t height = -8;
    EXPECT_EQ(vqxGetDrawAreaSize(Handle(), &width, &height), VQX_OK);
    EXPECT_EQ(width, -7);
    EXPECT_EQ(height, -8);
    EXPECT_EQ(vqxFullScreenMode(Handle(), 5), VQX_OK);
    EXPECT_EQ(vqxShowWindow(Handle(), SW_HIDE), VQX_OK);
    float rate = 1.5f;
    EXPECT_EQ(vqxGetAvgFrameRate(Handle(), &rate), VQX_OK);
    EXPECT_EQ(rate, 1.5f);
}

TEST_F(StreamFailures, DrawAreaSizeWithoutRendererLeavesTheCallersValues) {
    int32_t width = -7;
    int32_t height = -8;
    EXPECT_EQ(vqxGetDrawAreaSize(Handle(), &width, &height), VQX_OK);
    EXPECT_EQ(width, -7);
    EXPECT_EQ(height, -8);
}

// An IQualProp whose average frame rate is scripted.
class ScriptedQualProp final : public IQualProp {
public:
    // The value is written only when the result succeeds, so a failing report leaves the caller's
    // int alone.
    ScriptedQualProp(int hundredths, HRESULT result) : m_hundredths(hundredths), m_result(result) {}
    STDMETHODIMP QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed because the object is on the stack and is never freed through Release.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }  // lives on the test's stack
    STDMETHODIMP get_FramesDroppedInRenderer(int*) override { return E_NOTIMPL; }
    STDMETHODIMP get_FramesDrawn(int*) override { return E_NOTIMPL; }
    STDMETHODIMP get_AvgFrameRate(int* rate) override {
        if (SUCCEEDED(m_result)) *rate = m_hundredths;
        return m_result;
    }
    STDMETHODIMP get_Jitter(int*) override { return E_NOTIMPL; }
    STDMETHODIMP get_AvgSyncOffset(int*) override { return E_NOTIMPL; }
    STDMETHODIMP get_DevSyncOffset(int*) override { return E_NOTIMPL; }

private:
    const int m_hundredths;
    const HRESULT m_result;
};

TEST_F(StreamFailures, AverageFrameRateIsTheReportInHundredths) {
    struct Case {
        int hundredths;
        HRESULT result;
        float expected;
    } cases[] = {{2997, S_OK, 29.97f}, {1500, S_OK, 15.0f}, {0, S_OK, 0.0f}, {2997, E_FAIL, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hundredths);
        ScriptedQualProp statistics(c.hundredths, c.result);
        // Cleared after each case, so the context keeps no pointer to the stack object once it is
        // gone.
        context_.qualProp = &statistics;
        float rate = -1.0f;
        EXPECT_EQ(vqxGetAvgFrameRate(Handle(), &rate), VQX_OK);
        EXPECT_EQ(rate, c.expected) << "a rate that is not reported reads as 0";
        context_.qualProp = nullptr;
    }
}

TEST_F(StreamFailures, WindowExportsReachTheGraphsVideoWindow) {
    ASSERT_NO_FATAL_FAILURE(AddVideoRenderer());
    IVideoWindow* window = Record()->videoWindow;
    // The window is moved to 10,20 and sized 300x200, yet the export still returns
    // VQX_ERR_DRAW_AREA; the checks below confirm the move.
    EXPECT_EQ(vqxDrawAreaResize(Handle(), 10, 20, 300, 200), VQX_ERR_DRAW_AREA) << "even though it moved";
    long left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(window->GetWindowPosition(&left, &top, &width, &height), S_OK);
    EXPECT_EQ(left, 10);
    EXPECT_EQ(top, 20);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);
    int32_t shownWidth = 0;
    int32_t shownHeight = 0;
    EXPECT_EQ(vqxGetDrawAreaSize(Handle(), &shownWidth, &shownHeight), VQX_OK);
    EXPECT_EQ(shownWidth, 300);
    EXPECT_EQ(shownHeight, 200);
    // Any nonzero argument turns full-screen on: 5 maps to OATRUE, 0 to OAFALSE.
    for (const auto& [on, expected] : {std::pair{5, OATRUE}, std::pair{0, OAFALSE}}) {
        EXPECT_EQ(vqxFullScreenMode(Handle(), on), VQX_OK);
        long mode = -2;
        window->get_FullScreenMode(&mode);
        EXPECT_EQ(mode, expected) << on;
    }
    // The show command lands on the video window's Visible property.
    for (const auto& [command, visible] : {std::pair{SW_SHOW, OATRUE}, std::pair{SW_HIDE, OAFALSE}}) {
        EXPECT_EQ(vqxShowWindow(Handle(), command), VQX_OK);
        long shown = -2;
        window->get_Visible(&shown);
        EXPECT_EQ(shown, visible) << command;
    }
}

TEST_F(RecvFailures, ProbedStreamWithoutGraphRecordFailsAtTheFirstAdd) {
    Listen(6, 20611);
    GroupTalker talker("239.192.19.106", 20611);
    ASSERT_EQ(vqx::DestroyGraphRecord(&context_), 0);
    EXPECT_EQ(vqxRecvStream(Handle(), m_owner, 1000), VQX_ERR_ADD_FILTER);
    EXPECT_EQ(context_.streaming, 0);
    EXPECT_EQ(context_.qualProp, nullptr);
}

TEST_F(RecvFailures, ReceiveThatDoesNotRunKeepsTheChainAndLeavesTheWindowHidden) {
    Listen(7, 20612);
    GroupTalker talker("239.192.19.107", 20612);
    ScriptedMediaControl stillPaused(S_FALSE, State_Paused);
    MediaControlSwap swap(Record(), &stillPaused);
    // Data arrives and the chain is built, but the scripted control never reaches running, so the
    // result is VQX_ERR_RUN.
    EXPECT_EQ(vqxRecvStream(Handle(), m_owner, 1000), VQX_ERR_RUN);
    ExpectEntries({L"vqxDataRecv", L"vqxDecoder", L"Video Render"});
    vqx_test::ComPtr<IPin> peer;
    EXPECT_EQ(Record()->entries[1]->outputPin->ConnectedTo(peer.Out()), S_OK);
    long visible = OATRUE;
    EXPECT_EQ(Record()->videoWindow->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, OAFALSE) << "the window is shown only once the graph runs";
    OAHWND owner = 0;
    EXPECT_EQ(Record()->videoWindow->get_Owner(&owner), S_OK);
    // The owner is set before Run, even though the window stays hidden.
    EXPECT_EQ(reinterpret_cast<HWND>(owner), m_owner);
    EXPECT_EQ(context_.streaming, 0);
}

TEST_F(RecvFailures, StreamingContextAnswersAtOnceWithoutProbing) {
    Listen(8, 20613);
    GroupTalker talker("239.192.19.108", 20613);
    // With the flag forced on, the export must return before any probing: well under the 3000 ms
    // wait, and with no filter added.
    context_.streaming = 1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(vqxRecvStream(Handle(), m_owner, 3000), VQX_ERR_STREAMING);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(Record()->entryCount, 0);
    // Reset so the forced flag does not outlast the test.
    context_.streaming = 0;
}

TEST_F(RecvFailures, GroupThatDoesNotParseGivesASocketErrorAndNothingAdded) {
    Listen(200, 20614);  // vqxSetConfig refuses it; a stored record is used as it is: "239.192.19.300"
    // The socket cannot be set up for that group, so the call fails before any filter is added.
    EXPECT_EQ(vqxRecvStream(Handle(), m_owner, 200), VQX_ERR_RECV_SOCKET);
    EXPECT_EQ(Record()->entryCount, 0);
    EXPECT_EQ(context_.streaming, 0);
    // The probe holds nothing afterwards: with a usable group it waits again.
    Listen(9, 20614);
    // Channel 9 gives a valid group with no sender, so the probe times out in the normal way.
    EXPECT_EQ(vqxRecvStream(Handle(), m_owner, 100), VQX_ERR_NO_DATA);
}

}  // namespace
