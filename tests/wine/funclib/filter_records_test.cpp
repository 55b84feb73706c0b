// What the stream exports hand the filters, read back from the filters themselves, and what a streaming
// context does with a new record.
#include "socket/simple_socket.h"  // winsock2.h before windows.h

#include <cstdint>
#include <cstring>

#include "stream_fixtures.h"
#include "scripted_media_control.h"
#include "vqxCodec.h"
#include "vqxDataFilters.h"
#include "vqxFuncLib.h"

namespace {

using funclib_test::GroupTalker;
using funclib_test::MediaControlSwap;
using funclib_test::RecvFailures;
using funclib_test::ScriptedMediaControl;
using funclib_test::StreamFailures;

// The record of `size` bytes that the last entry named `name` reports under `set`.
template <std::size_t size>
bool ReadFilterRecord(vqx::GraphRecord* record, const wchar_t* name, const GUID& set, std::uint8_t (&data)[size]) {
    // Pre-filling with 0xEE makes any byte the filter did not write stand out.
    std::memset(data, 0xEE, size);
    vqx::FilterEntry* entry = vqx::FindEntry(record, name, true);
    if (!entry) return false;
    vqx_test::ComPtr<IKsPropertySet> properties;
    if (FAILED(entry->filter->QueryInterface(IID_IKsPropertySet, properties.OutVoid()))) return false;
    DWORD returned = 0;
    // A read counts only when Get succeeds and reports exactly `size` bytes, so a record of
    // another length fails.
    return properties->Get(set, 0, nullptr, 0, data, size, &returned) == S_OK && returned == size;
}

// memcpy reads the value without relying on alignment, since records put int32 fields at offsets
// such as 18.
std::int32_t I32(const std::uint8_t* p) {
    std::int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// Reads a little-endian 16-bit field from two bytes; for example, bytes 0x07 0x50 give 0x5007 =
// 20487.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint64_t U64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The scripted control keeps the graph paused, so vqxRecvStream fails with VQX_ERR_RUN. By then
// the receive filter already holds the record built from the group, the port and the talker's
// stream.
TEST_F(RecvFailures, ReceiveFilterGetsTheGroupPortAndCodedSizeAndKeepsItsOwnDataType) {
    Listen(2, 20615);
    // The talker sends to this group and port, and its stream describes an 800 x 600 display.
    GroupTalker talker("239.192.19.102", 20615);  // display 800 x 600
    ScriptedMediaControl stillPaused(S_FALSE, State_Paused);
    MediaControlSwap swap(Record(), &stillPaused);
    ASSERT_EQ(vqxRecvStream(Handle(), m_owner, 1000), VQX_ERR_RUN);

    std::uint8_t settings[36];
    // The record is 36 bytes: the address string in the first 16, then port at 16, multicast flag
    // at 18, frame rate at 22, width at 24, height at 26, data type at 28, bit count at 30 and
    // acceptVideo at 32.
    ASSERT_TRUE(ReadFilterRecord(Record(), L"vqxDataRecv", vqxDataRecvPropSet, settings));
    EXPECT_STREQ(reinterpret_cast<const char*>(settings), "239.192.19.102");
    EXPECT_EQ(U16(settings + 16), 20615);
    EXPECT_EQ(I32(settings + 18), 1) << "multicast";
    EXPECT_EQ(U16(settings + 22), 50) << "frame rate";
    EXPECT_EQ(U16(settings + 24), 800);
    // The coded height is 608 while the picture has 600 lines.
    EXPECT_EQ(U16(settings + 26), 608) << "the coded height of a 600-line picture";
    EXPECT_EQ(U16(settings + 28), RecvDataMP4V) << "the filter's own data type";
    EXPECT_EQ(U16(settings + 30), 32) << "the filter's own bit count";
    EXPECT_EQ(I32(settings + 32), 1) << "acceptVideo";
}

// A send graph that runs as far as the context can tell (the graph's Run is scripted): the records in its
// filters, and a streaming context that takes new records without passing them on.
class SendRecords : public StreamFailures {
protected:
    // Sets a full capture, network and bitrate record before each test, so the values found in the
    // filters can be traced back to these.
    void SetUp() override {
        StreamFailures::SetUp();
        // The six capture values 12, 1, 1, 2, 3, 4 and the 720 x 480 resolution reappear from
        // offset 28 of the capture record.
        const CaptureConfig capture{12, 1, 1, 2, 3, 4, VQX_RESOLUTION_720X480};
        ASSERT_EQ(vqxSetConfig(Handle(), VQX_CONFIG_CAPTURE, &capture, sizeof capture), VQX_OK);
        // Receiver address, channel 3, local address and port 20616.
        NetworkConfig network{"198.18.0.9", 3, "127.0.0.1", 20616};
        ASSERT_EQ(vqxSetConfig(Handle(), VQX_CONFIG_NETWORK, &network, sizeof network), VQX_OK);
        const BitrateConfig bitRate{3000000};
        ASSERT_EQ(vqxSetConfig(Handle(), VQX_CONFIG_BITRATE, &bitRate, sizeof bitRate), VQX_OK);
    }
};

// After a scripted successful run, reads the capture, send and encoder records back from their
// filters.
TEST_F(SendRecords, FiltersHoldTheRecordsOfTheContext) {
    ScriptedMediaControl runs(S_OK, State_Running);
    MediaControlSwap swap(Record(), &runs);
    const HWND source = GetDesktopWindow();
    ASSERT_EQ(vqxSendStream(Handle(), source), VQX_OK);

    std::uint8_t capture[72];
    // The capture record holds 1 at offset 0, the source window as 64 bits at 4 and sixteen zero
    // bytes. Then come eleven int32s: the capture values, 1, a coded 736 x 480 and the source 720
    // x 480.
    ASSERT_TRUE(ReadFilterRecord(Record(), L"vqxDeskCap", AMPROPSETID_Pin, capture));
    EXPECT_EQ(I32(capture + 0), 1);
    EXPECT_EQ(U64(capture + 4), reinterpret_cast<std::uintptr_t>(source));
    for (int i = 12; i < 28; ++i) EXPECT_EQ(capture[i], 0) << i;
    // 28 + 11 × 4 = 72, so the list runs to the end of the record.
    const std::int32_t expected[] = {12, 1, 1, 2, 3, 4, 1, 736, 480, 720, 480};  // from offset 28
    for (int i = 0; i < 11; ++i) EXPECT_EQ(I32(capture + 28 + 4 * i), expected[i]) << "offset " << 28 + 4 * i;

    std::uint8_t send[34];
    // The send record holds the local address in bytes 0 to 15, the group address in 16 to 31 and
    // the port at 32.
    ASSERT_TRUE(ReadFilterRecord(Record(), L"vqxDataSend", vqxDataSendPropSet, send));
    EXPECT_STREQ(reinterpret_cast<const char*>(send), "127.0.0.1");
    EXPECT_STREQ(reinterpret_cast<const char*>(send + 16), "239.192.19.103") << "group 3, not the receiver address";
    EXPECT_EQ(U16(send + 32), 20616);

    std::uint8_t bitRate[4];
    ASSERT_TRUE(ReadFilterRecord(Record(), VQX_ENCODER_NAME, vqxEncoderPropSet, bitRate));
    EXPECT_EQ(I32(bitRate), 3000000);
}

// Once streaming, new bitrate and network records are stored in the context and read back. The
// running filters keep the values they started with, and the graph is not run again.
TEST_F(SendRecords, StreamingContextStoresNewRecordsAndLeavesTheGraphAsItRuns) {
    ScriptedMediaControl runs(S_OK, State_Running);
    MediaControlSwap swap(Record(), &runs);
    ASSERT_EQ(vqxSendStream(Handle(), GetDesktopWindow()), VQX_OK);
    ASSERT_EQ(context_.streaming, 1);

    const BitrateConfig bitRate{5000000};
    EXPECT_EQ(vqxSetConfig(Handle(), VQX_CONFIG_BITRATE, &bitRate, sizeof bitRate), VQX_OK);
    // Channel 255 and port 20617 differ from every value the filters were started with.
    NetworkConfig network{"198.18.0.9", 255, "127.0.0.1", 20617};
    EXPECT_EQ(vqxSetConfig(Handle(), VQX_CONFIG_NETWORK, &network, sizeof network), VQX_OK);
    BitrateConfig storedRate{};
    NetworkConfig storedNetwork{};
    ASSERT_EQ(vqxGetConfig(Handle(), VQX_CONFIG_BITRATE, &storedRate, sizeof storedRate), VQX_OK);
    ASSERT_EQ(vqxGetConfig(Handle(), VQX_CONFIG_NETWORK, &storedNetwork, sizeof storedNetwork), VQX_OK);
    EXPECT_EQ(storedRate.bitRate, 5000000u);
    EXPECT_EQ(storedNetwork.channel, 255);
    EXPECT_EQ(storedNetwork.port, 20617);

    // The filters still report the first bitrate, group and port.
    std::uint8_t rate[4];
    ASSERT_TRUE(ReadFilterRecord(Record(), VQX_ENCODER_NAME, vqxEncoderPropSet, rate));
    EXPECT_EQ(I32(rate), 3000000);
    std::uint8_t send[34];
    ASSERT_TRUE(ReadFilterRecord(Record(), L"vqxDataSend", vqxDataSendPropSet, send));
    EXPECT_STREQ(reinterpret_cast<const char*>(send + 16), "239.192.19.103");
    EXPECT_EQ(U16(send + 32), 20616);
    // A second send on a streaming context is refused with VQX_ERR_STREAMING.
    EXPECT_EQ(vqxSendStream(Handle(), GetDesktopWindow()), VQX_ERR_STREAMING);
    EXPECT_EQ(runs.runCalls, 1) << "the graph is not run again";
}

}  // namespace
