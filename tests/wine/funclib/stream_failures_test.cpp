// vqxSendStream and vqxRecvStream where a step fails: the result, and what the context keeps.
#include "socket/simple_socket.h"  // winsock2.h before windows.h

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>

#include "graph_helpers_fixture.h"
#include "popup_window.h"
#include "scripted_media_control.h"
#include "vqxFuncLib.h"

namespace {

using funclib_test::GraphHelpers;
using funclib_test::MediaControlSwap;
using funclib_test::ScriptedMediaControl;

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
        Record()->running = false;
        EXPECT_EQ(vqx::RunGraph(Record()), c.expected);
        EXPECT_EQ(Record()->running, c.expected == 0);
        EXPECT_EQ(scripted.stateTimeout, c.expectedTimeout);
        Record()->running = false;
    }
}

// The context of a fresh vqxOpen, on the fixture's graph record.
class StreamFailures : public GraphHelpers {
protected:
    void SetUp() override {
        GraphHelpers::SetUp();
        const char anyAddress[16] = "0.0.0.0";
        context_.config = vqx::ConfigStore::Defaults(anyAddress);
    }
    vqxHandle Handle() { return &context_; }
    void ExpectEntries(std::initializer_list<const wchar_t*> names) {
        ASSERT_EQ(Record()->entryCount, static_cast<int>(names.size()));
        int i = 0;
        for (const wchar_t* name : names) EXPECT_STREQ(Record()->entries[i++]->name, name);
    }
};

TEST_F(StreamFailures, SendWithoutGraphRecordFailsAtTheFirstAdd) {
    ASSERT_EQ(vqx::DestroyGraphRecord(&context_), 0);
    EXPECT_EQ(vqxSendStream(Handle(), GetDesktopWindow()), VQX_ERR_ADD_FILTER);
    EXPECT_EQ(context_.streaming, 0);
    EXPECT_EQ(context_.qualProp, nullptr);
}

TEST_F(StreamFailures, SendAtTheEntryLimitKeepsTheFiltersAddedBeforeTheFailure) {
    ASSERT_NO_FATAL_FAILURE(FillEntries(vqx::kMaxFilterEntries - 1));
    EXPECT_EQ(vqxSendStream(Handle(), GetDesktopWindow()), VQX_ERR_ADD_FILTER);
    ASSERT_EQ(Record()->entryCount, vqx::kMaxFilterEntries);
    EXPECT_STREQ(Record()->entries[vqx::kMaxFilterEntries - 1]->name, L"vqxDeskCap");
    EXPECT_EQ(context_.streaming, 0);
}

TEST_F(StreamFailures, SendWithAnIndexOutsideTheTableKeepsTheFourFilters) {
    context_.config.capture.resolutionIndex = 7;  // vqxSetConfig refuses it; a stored record is used as it is
    EXPECT_EQ(vqxSendStream(Handle(), GetDesktopWindow()), VQX_ERR_RESOLUTION);
    ExpectEntries({L"vqxDeskCap", L"vqxColorSpaceConverter", L"vqxEncoder", L"vqxDataSend"});
    EXPECT_EQ(context_.qualProp, nullptr) << "the statistics are taken after the records";
    EXPECT_EQ(context_.streaming, 0);
}

TEST_F(StreamFailures, SendThatDoesNotRunKeepsTheConnectedChainAndItsStatistics) {
    ScriptedMediaControl stillPaused(S_FALSE, State_Paused);
    MediaControlSwap swap(Record(), &stillPaused);
    EXPECT_EQ(vqxSendStream(Handle(), GetDesktopWindow()), VQX_ERR_RUN);
    EXPECT_EQ(stillPaused.runCalls, 1);
    ExpectEntries({L"vqxDeskCap", L"vqxColorSpaceConverter", L"vqxEncoder", L"vqxDataSend"});
    vqx_test::ComPtr<IPin> peer;
    EXPECT_EQ(Record()->entries[2]->outputPin->ConnectedTo(peer.Out()), S_OK);
    EXPECT_NE(context_.qualProp, nullptr) << "the send filter's statistics stay";
    EXPECT_EQ(context_.streaming, 0);
    EXPECT_FALSE(Record()->running);
}

TEST_F(StreamFailures, WindowExportsWithoutGraphRecordDoNothingAndSucceed) {
    ASSERT_EQ(vqx::DestroyGraphRecord(&context_), 0);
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

TEST_F(StreamFailures, WindowExportsReachTheGraphsVideoWindow) {
    ASSERT_NO_FATAL_FAILURE(AddVideoRenderer());
    IVideoWindow* window = Record()->videoWindow;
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
    for (const auto& [on, expected] : {std::pair{5, OATRUE}, std::pair{0, OAFALSE}}) {
        EXPECT_EQ(vqxFullScreenMode(Handle(), on), VQX_OK);
        long mode = -2;
        window->get_FullScreenMode(&mode);
        EXPECT_EQ(mode, expected) << on;
    }
    for (const auto& [command, visible] : {std::pair{SW_SHOW, OATRUE}, std::pair{SW_HIDE, OAFALSE}}) {
        EXPECT_EQ(vqxShowWindow(Handle(), command), VQX_OK);
        long shown = -2;
        window->get_Visible(&shown);
        EXPECT_EQ(shown, visible) << command;
    }
}

// Sends a stream header (display 800 x 600) to a group every 20 ms while it lives.
class GroupTalker {
public:
    GroupTalker(const char* group, std::uint16_t port) {
        m_socket.Create();
        m_socket.SetDestination(group, port);
        m_thread = std::thread([this] {
            std::uint8_t header[132] = {};
            header[84] = 800 & 0xFF;
            header[85] = 800 >> 8;
            header[86] = 600 & 0xFF;
            header[87] = 600 >> 8;
            while (!m_stop) {
                m_socket.SendAll(header, sizeof header);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~GroupTalker() {
        m_stop = true;
        m_thread.join();
        m_socket.Close();
    }

private:
    CSimpleMulticastSocket m_socket;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class RecvFailures : public StreamFailures {
protected:
    void SetUp() override {
        StreamFailures::SetUp();
        m_owner = MakePopupWindow(L"vqxFailureOwner", DefWindowProcW,
                                  static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 0, 0, 320, 240);
    }
    void TearDown() override {
        StreamFailures::TearDown();
        DestroyWindow(m_owner);
    }
    // Listens on group `channel` (239.192.19.(100 + channel)) at `port`.
    void Listen(std::uint16_t channel, std::uint16_t port) { context_.config.recvChannel = {channel, port}; }
    HWND m_owner = nullptr;
};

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
    EXPECT_EQ(vqxRecvStream(Handle(), m_owner, 1000), VQX_ERR_RUN);
    ExpectEntries({L"vqxDataRecv", L"vqxDecoder", L"Video Render"});
    vqx_test::ComPtr<IPin> peer;
    EXPECT_EQ(Record()->entries[1]->outputPin->ConnectedTo(peer.Out()), S_OK);
    long visible = OATRUE;
    EXPECT_EQ(Record()->videoWindow->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, OAFALSE) << "the window is shown only once the graph runs";
    OAHWND owner = 0;
    EXPECT_EQ(Record()->videoWindow->get_Owner(&owner), S_OK);
    EXPECT_EQ(reinterpret_cast<HWND>(owner), m_owner);
    EXPECT_EQ(context_.streaming, 0);
}

TEST_F(RecvFailures, StreamingContextAnswersAtOnceWithoutProbing) {
    Listen(8, 20613);
    GroupTalker talker("239.192.19.108", 20613);
    context_.streaming = 1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(vqxRecvStream(Handle(), m_owner, 3000), VQX_ERR_STREAMING);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(Record()->entryCount, 0);
    context_.streaming = 0;
}

TEST_F(RecvFailures, GroupThatDoesNotParseGivesASocketErrorAndNothingAdded) {
    Listen(200, 20614);  // vqxSetConfig refuses it; a stored record is used as it is: "239.192.19.300"
    EXPECT_EQ(vqxRecvStream(Handle(), m_owner, 200), VQX_ERR_RECV_SOCKET);
    EXPECT_EQ(Record()->entryCount, 0);
    EXPECT_EQ(context_.streaming, 0);
    // The probe holds nothing afterwards: with a usable group it waits again.
    Listen(9, 20614);
    EXPECT_EQ(vqxRecvStream(Handle(), m_owner, 100), VQX_ERR_NO_DATA);
}

}  // namespace
