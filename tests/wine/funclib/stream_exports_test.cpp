// The stream exports' early results, and what a failed call leaves behind.
#include "vqxFuncLib.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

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

TEST_F(StreamExports, SendRefusesNoHandleAndNoWindow) {
    EXPECT_EQ(vqxSendStream(nullptr, GetDesktopWindow()), VQX_ERR_NULL_HANDLE);
    EXPECT_EQ(vqxSendStream(handle_, nullptr), VQX_ERR_NO_SOURCE_WINDOW);
}

TEST_F(StreamExports, ReceiveWithoutDataWaitsAndLeavesTheContextAsItWas) {
    EXPECT_EQ(vqxRecvStream(nullptr, nullptr, 10), VQX_ERR_NULL_HANDLE);
    ChannelConfig channel{7, 20501};
    ASSERT_EQ(vqxSetConfig(handle_, VQX_CONFIG_CHANNEL, &channel, sizeof channel), VQX_OK);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(vqxRecvStream(handle_, GetDesktopWindow(), 300), VQX_ERR_NO_DATA);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    // Nothing was added and no socket is held: a second probe behaves the same.
    EXPECT_EQ(vqxRecvStream(handle_, GetDesktopWindow(), 0), VQX_ERR_NO_DATA);
    float rate = 3.0f;
    EXPECT_EQ(vqxGetAvgFrameRate(handle_, &rate), VQX_OK);
    EXPECT_EQ(rate, 3.0f) << "no renderer was added, so no statistics";
}

}  // namespace
