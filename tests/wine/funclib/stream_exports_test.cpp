// The stream exports' early results, and what a failed call leaves behind.
#include "vqxFuncLib.h"

#include "popup_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace {

// Each test gets a fresh context from vqxOpen. The ASSERT in SetUp stops the test if none was
// made, and TearDown closes the context only when one exists.
class StreamExports : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(handle_ = vqxOpen(), nullptr); }
    void TearDown() override {
        if (handle_) {
            EXPECT_EQ(vqxClose(&handle_), VQX_OK);
        }
    }
    vqxHandle handle_ = nullptr;
};

// Each call has exactly one bad argument, so each result names that argument's check.
TEST_F(StreamExports, SendRefusesNoHandleAndNoWindow) {
    EXPECT_EQ(vqxSendStream(nullptr, GetDesktopWindow()), VQX_ERR_NULL_HANDLE);
    EXPECT_EQ(vqxSendStream(handle_, nullptr), VQX_ERR_NO_SOURCE_WINDOW);
}

TEST_F(StreamExports, ReceiveWithoutDataWaitsAndLeavesTheContextAsItWas) {
    EXPECT_EQ(vqxRecvStream(nullptr, nullptr, 10), VQX_ERR_NULL_HANDLE);
    // No sender in these tests uses this port, so the probes below can only time out.
    ChannelConfig channel{7, 20501};
    ASSERT_EQ(vqxSetConfig(handle_, VQX_CONFIG_CHANNEL, &channel, sizeof channel), VQX_OK);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(vqxRecvStream(handle_, GetDesktopWindow(), 300), VQX_ERR_NO_DATA);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The full 300 ms must really be waited; 50 ms of slack allows for timer granularity.
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    // Nothing was added and no socket is held: a second probe behaves the same.
    EXPECT_EQ(vqxRecvStream(handle_, GetDesktopWindow(), 0), VQX_ERR_NO_DATA);
    // Preset to 3.0 so that a call which succeeds but writes nothing can be seen.
    float rate = 3.0f;
    EXPECT_EQ(vqxGetAvgFrameRate(handle_, &rate), VQX_OK);
    EXPECT_EQ(rate, 3.0f) << "no renderer was added, so no statistics";
}

}  // namespace

namespace {

// A whole station on loopback: a red window goes through the send graph to the group, and a second context
// probes the stream and shows it in a window of its own.
HWND SolidWindow(const wchar_t* title, COLORREF colour, int x, int y, int w, int h) {
    return MakePopupWindow(title, DefWindowProcW, CreateSolidBrush(colour), x, y, w, h);
}

// The owner covers 0,0 to 900,700 on the screen, so the pixel at 400,300 lies in the shown video.
// The source sits at x 1000, clear of it.
TEST(StreamLoopback, SendGraphRunsAndReceiveGraphShowsIt) {
    HWND source = SolidWindow(L"vqxSource", RGB(220, 30, 30), 1000, 0, 400, 300);
    HWND owner = SolidWindow(L"vqxOwner", RGB(0, 0, 0), 0, 0, 900, 700);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(owner, nullptr);

    vqxHandle sender = vqxOpen();
    ASSERT_NE(sender, nullptr);
    NetworkConfig network{};
    // The defaults are read first, so only the local address and the channel change.
    ASSERT_EQ(vqxGetConfig(sender, VQX_CONFIG_NETWORK, &network, sizeof network), VQX_OK);
    lstrcpynA(network.localAddress, "127.0.0.1", sizeof network.localAddress);
    network.channel = 3;
    ASSERT_EQ(vqxSetConfig(sender, VQX_CONFIG_NETWORK, &network, sizeof network), VQX_OK);
    CaptureConfig capture{};
    ASSERT_EQ(vqxGetConfig(sender, VQX_CONFIG_CAPTURE, &capture, sizeof capture), VQX_OK);
    // The 800x600 chosen here is what the receiver's draw-area size is checked against below.
    capture.resolutionIndex = VQX_RESOLUTION_800X600;
    capture.frameRate = 10;
    ASSERT_EQ(vqxSetConfig(sender, VQX_CONFIG_CAPTURE, &capture, sizeof capture), VQX_OK);
    ASSERT_EQ(vqxSendStream(sender, source), VQX_OK);
    // A second send on a context that is already streaming is refused.
    EXPECT_EQ(vqxSendStream(sender, source), VQX_ERR_STREAMING);

    vqxHandle receiver = vqxOpen();
    ASSERT_NE(receiver, nullptr);
    // Channel 3 is the same as the sender's network.channel.
    ChannelConfig channel{3, 20487};
    ASSERT_EQ(vqxSetConfig(receiver, VQX_CONFIG_CHANNEL, &channel, sizeof channel), VQX_OK);
    vqxResult received = VQX_ERR_NO_DATA;
    // Up to 20 probes of 100 ms each, about two seconds, for the first packets to arrive; any
    // result other than VQX_ERR_NO_DATA ends the loop.
    for (int attempt = 0; attempt < 20 && received == VQX_ERR_NO_DATA; ++attempt)
        received = vqxRecvStream(receiver, owner, 100);
    ASSERT_EQ(received, VQX_OK);
    EXPECT_EQ(vqxRecvStream(receiver, owner, 100), VQX_ERR_STREAMING);
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_EQ(vqxGetDrawAreaSize(receiver, &width, &height), VQX_OK);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    // Two seconds of streaming before reading statistics. At 10 frames per second the sender must
    // report more than half that rate.
    Sleep(2000);
    float sent = 0;
    EXPECT_EQ(vqxGetAvgFrameRate(sender, &sent), VQX_OK);
    EXPECT_GT(sent, 5.0f);
    // The middle of the shown picture is the red source window, seen through capture, coding and drawing.
    HDC screen = GetDC(nullptr);
    const COLORREF shown = GetPixel(screen, 400, 300);
    ReleaseDC(nullptr, screen);
    std::printf("sent %.2f fps; shown pixel %02x %02x %02x\n", sent, static_cast<unsigned>(GetRValue(shown)),
                static_cast<unsigned>(GetGValue(shown)), static_cast<unsigned>(GetBValue(shown)));
    // Loose bounds around RGB(220, 30, 30) allow for colour loss in capture, coding and scaling.
    EXPECT_GT(GetRValue(shown), 170);
    EXPECT_LT(GetGValue(shown), 80);
    EXPECT_LT(GetBValue(shown), 80);

    EXPECT_EQ(vqxClose(&receiver), VQX_OK);
    EXPECT_EQ(vqxClose(&sender), VQX_OK);
    DestroyWindow(owner);
    DestroyWindow(source);
}

}  // namespace
