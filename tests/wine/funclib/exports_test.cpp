// The function library's exports, bound by ordinal as the programs bind them.
#include "vqxFuncLib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Every export that takes a handle must return VQX_ERR_NULL_HANDLE for a null one. The other
// arguments are valid, so only the handle can cause the error; vqxClose gets a pointer to a null
// handle.
TEST(FuncLibExports, EveryExportRefusesANullHandle) {
    vqxHandle none = nullptr;
    int32_t w = 0;
    int32_t h = 0;
    float rate = 0;
    char buffer[36];
    EXPECT_EQ(vqxClose(&none), VQX_ERR_NULL_HANDLE);
    EXPECT_EQ(vqxSetConfig(nullptr, VQX_CONFIG_BITRATE, buffer, 4), VQX_ERR_NULL_HANDLE);
    EXPECT_EQ(vqxGetConfig(nullptr, VQX_CONFIG_BITRATE, buffer, 4), VQX_ERR_NULL_HANDLE);
    EXPECT_EQ(vqxDrawAreaResize(nullptr, 0, 0, 1, 1), VQX_ERR_NULL_HANDLE);
    EXPECT_EQ(vqxGetDrawAreaSize(nullptr, &w, &h), VQX_ERR_NULL_HANDLE);
    EXPECT_EQ(vqxGetAvgFrameRate(nullptr, &rate), VQX_ERR_NULL_HANDLE);
    EXPECT_EQ(vqxFullScreenMode(nullptr, 1), VQX_ERR_NULL_HANDLE);
    EXPECT_EQ(vqxShowWindow(nullptr, SW_SHOW), VQX_ERR_NULL_HANDLE);
}

// A new context carries the default network record and stores a bitrate that reads back unchanged.
// Closing it nulls the caller's handle, so a second close sees a null handle.
TEST(FuncLibExports, FreshContextHoldsDefaultsAndCloseClearsTheHandle) {
    vqxHandle handle = vqxOpen();
    ASSERT_NE(handle, nullptr);

    NetworkConfig network{};
    ASSERT_EQ(vqxGetConfig(handle, VQX_CONFIG_NETWORK, &network, sizeof network), VQX_OK);
    // These are the default group address and port.
    EXPECT_STREQ(network.destinationAddress, "239.192.19.100");
    EXPECT_EQ(network.port, 20487);
    // This station has only loopback, which the adapter list leaves out: any interface.
    EXPECT_STREQ(network.localAddress, "0.0.0.0");

    BitrateConfig bitRate{150};
    ASSERT_EQ(vqxSetConfig(handle, VQX_CONFIG_BITRATE, &bitRate, sizeof bitRate), VQX_OK);
    BitrateConfig readBack{};
    ASSERT_EQ(vqxGetConfig(handle, VQX_CONFIG_BITRATE, &readBack, sizeof readBack), VQX_OK);
    EXPECT_EQ(readBack.bitRate, 150u);

    EXPECT_EQ(vqxClose(&handle), VQX_OK);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(vqxClose(&handle), VQX_ERR_NULL_HANDLE);
}

// With no stream started, the frame-rate query succeeds and leaves its output as it was, and
// resizing the draw area fails. The full-screen and show calls still succeed.
TEST(FuncLibExports, WindowExportsOnAContextWithoutStream) {
    vqxHandle handle = vqxOpen();
    ASSERT_NE(handle, nullptr);
    float rate = 12.5f;
    EXPECT_EQ(vqxGetAvgFrameRate(handle, &rate), VQX_OK);
    EXPECT_EQ(rate, 12.5f) << "no statistics yet: the caller's value is left";
    EXPECT_EQ(vqxDrawAreaResize(handle, 0, 0, 320, 240), VQX_ERR_DRAW_AREA);
    // Mode 5 is accepted on a context without a stream.
    EXPECT_EQ(vqxFullScreenMode(handle, 5), VQX_OK);
    EXPECT_EQ(vqxShowWindow(handle, SW_HIDE), VQX_OK);
    EXPECT_EQ(vqxClose(&handle), VQX_OK);
}

// The programs bind by ordinal: each ordinal must be the export of its name in the built library.
TEST(FuncLibExports, EveryOrdinalIsTheExportOfItsName) {
    // The names are in ordinal order, so names[k] must be the export at ordinal k + 1.
    const char* const names[] = {"vqxOpen",          "vqxClose",           "vqxSetConfig",       "vqxGetConfig",
                                 "vqxSendStream",    "vqxRecvStream",      "vqxDrawAreaResize",  "vqxGetDrawAreaSize",
                                 "vqxGetAvgFrameRate", "vqxFullScreenMode", "vqxShowWindow"};
    HMODULE library = GetModuleHandleW(L"vqxFuncLib.dll");
    ASSERT_NE(library, nullptr);
    // Ordinals 1 to 11 must each resolve to the address of the matching name, and ordinal 12 to
    // nothing, so no export sits past the list.
    for (WORD ordinal = 1; ordinal <= 11; ++ordinal) {
        const char* name = names[ordinal - 1];
        const FARPROC byOrdinal = GetProcAddress(library, MAKEINTRESOURCEA(ordinal));
        const FARPROC byName = GetProcAddress(library, name);
        EXPECT_NE(byName, nullptr) << name;
        EXPECT_EQ(byOrdinal, byName) << "ordinal " << ordinal << " is not " << name;
    }
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCEA(12)), nullptr);
}

// Run on a station with a real adapter, which tells its address (on_station_a.sh).
TEST(FuncLibExports, DefaultLocalAddressIsTheFirstAdaptersAddress) {
    // The expected address comes from the environment; without it the test is skipped rather than
    // failed.
    const char* expected = std::getenv("VQX_EXPECTED_LOCAL_ADDRESS");
    if (!expected) GTEST_SKIP() << "not on a station with a real adapter";
    vqxHandle handle = vqxOpen();
    ASSERT_NE(handle, nullptr);
    NetworkConfig network{};
    ASSERT_EQ(vqxGetConfig(handle, VQX_CONFIG_NETWORK, &network, sizeof network), VQX_OK);
    EXPECT_STREQ(network.localAddress, expected);
    EXPECT_EQ(vqxClose(&handle), VQX_OK);
}

// Opens two contexts on one thread. Closing the first must leave the second working, here by
// reading its capture record with the default frame rate of 15.
TEST(FuncLibExports, ContextsOnOneThreadPairTheirComInitialisation) {
    vqxHandle first = vqxOpen();
    vqxHandle second = vqxOpen();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(vqxClose(&first), VQX_OK);
    CaptureConfig capture{};
    EXPECT_EQ(vqxGetConfig(second, VQX_CONFIG_CAPTURE, &capture, sizeof capture), VQX_OK);
    EXPECT_EQ(capture.frameRate, 15);
    EXPECT_EQ(vqxClose(&second), VQX_OK);
}

}  // namespace
