/*
 * Checks the store of four configuration records reached by id through SetConfig and GetConfig:
 * capture (1, 28 bytes), network (2, 36 bytes), receive channel (3, 4 bytes) and bit rate (4, 4
 * bytes). A write must give exactly the record's size, is checked field by field in a fixed order,
 * and stores nothing when refused. A read may copy any prefix of a record. Fresh stores come from
 * ConfigStore::Defaults with a local address, and their default records are pinned down too.
 */
#include "core/config_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using vqx::ConfigStore;

// Has the 16-byte size of the network record's address fields. Defaults puts it in
// network.localAddress.
const char kLocal[16] = "198.18.0.1";

ConfigStore Fresh() { return ConfigStore::Defaults(kLocal); }

// Arguments follow CaptureConfig's field order. The tests use the last one as the value the
// resolution check looks at.
CaptureConfig Capture(int32_t rate, int32_t cursor, int32_t l, int32_t t, int32_t r, int32_t b, int32_t index) {
    return CaptureConfig{rate, cursor, l, t, r, b, index};
}

// Builds a network record with fixed addresses. port defaults to 20487, the store's own default
// port.
NetworkConfig Network(uint16_t channel, uint16_t port = 20487) {
    NetworkConfig n{};
    std::strcpy(n.destinationAddress, "198.18.0.2");
    n.channel = channel;
    std::strcpy(n.localAddress, "198.18.0.1");
    n.port = port;
    return n;
}

// One record written with the size given, the result expected, and whether it is then stored.
struct WriteCase {
    const char* label;
    int id;
    std::vector<unsigned char> record;
    std::size_t size;
    vqxResult result;
};

// Copies the raw bytes of a record; stored records are compared byte for byte.
template <class Record>
std::vector<unsigned char> Bytes(const Record& r) {
    const auto* p = reinterpret_cast<const unsigned char*>(&r);
    return std::vector<unsigned char>(p, p + sizeof r);
}

class SetConfigTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SetConfigTest, TestsInOrderAndStoresOnlyWhatPasses) {
    const WriteCase& c = GetParam();
    ConfigStore store = Fresh();
    const ConfigStore before = store;
    // The record lies at the end of a buffer of exactly the size given, so reading past it shows under ASan.
    std::vector<unsigned char> data(c.record.begin(), c.record.begin() + std::min(c.size, c.record.size()));
    // A size above the record's is padded with zeros. An oversized write therefore still carries a
    // whole record, and must be refused for its size alone.
    data.resize(c.size);
    EXPECT_EQ(vqx::SetConfig(store, c.id, data.data(), data.size()), c.result);

    std::vector<unsigned char> readBack(c.record.size());
    // Ids 0 and 7 name no record, so only the result is checked for them.
    if (c.id >= 1 && c.id <= 4) {
        ASSERT_EQ(vqx::GetConfig(store, c.id, readBack.data(), readBack.size()), VQX_OK);
        if (c.result == VQX_OK) {
            EXPECT_EQ(readBack, c.record);
        } else {
            std::vector<unsigned char> old(c.record.size());
            ASSERT_EQ(vqx::GetConfig(before, c.id, old.data(), old.size()), VQX_OK);
            EXPECT_EQ(readBack, old) << "a refused record left the stored one unchanged";
        }
    }
}

// Rows with two bad fields pin down the check order: frame rate 0 is reported even with index 9,
// and index 0 is reported before a negative left trim. For the network record, channels 15 and 255
// pass while 16, 254 and 256 fail. The receive channel accepts 15 with port 0. Bit rates start at
// 100, and the largest 32-bit value passes. An unknown id is refused even with a size of 4000.
INSTANTIATE_TEST_SUITE_P(
    Records, SetConfigTest,
    ::testing::Values(
        WriteCase{"FrameRateTestedFirst", 1, Bytes(Capture(0, 0, 0, 0, 0, 0, 9)), 28, VQX_ERR_FRAME_RATE},
        WriteCase{"ResolutionBeforeTrim", 1, Bytes(Capture(1, 0, -1, 0, 0, 0, 0)), 28, VQX_ERR_RESOLUTION},
        WriteCase{"NegativeTrim", 1, Bytes(Capture(30, 0, 0, 0, 0, -1, 6)), 28, VQX_ERR_TRIM},
        WriteCase{"CursorTakenAsIs", 1, Bytes(Capture(30, 7, 1, 2, 3, 4, 1)), 28, VQX_OK},
        WriteCase{"CaptureTooLarge", 1, Bytes(Capture(30, 0, 0, 0, 0, 0, 1)), 29, VQX_ERR_CONFIG_SIZE},
        WriteCase{"CaptureTooSmall", 1, Bytes(Capture(30, 0, 0, 0, 0, 0, 1)), 27, VQX_ERR_CONFIG_SIZE},
        WriteCase{"Channel15", 2, Bytes(Network(15)), 36, VQX_OK},
        WriteCase{"Channel255", 2, Bytes(Network(255, 1)), 36, VQX_OK},
        WriteCase{"Channel16", 2, Bytes(Network(16)), 36, VQX_ERR_CHANNEL},
        WriteCase{"Channel254", 2, Bytes(Network(254)), 36, VQX_ERR_CHANNEL},
        WriteCase{"Channel256", 2, Bytes(Network(256)), 36, VQX_ERR_CHANNEL},
        WriteCase{"NetworkTooSmall", 2, Bytes(Network(1)), 35, VQX_ERR_CONFIG_SIZE},
        WriteCase{"RecvChannel15AnyPort", 3, Bytes(ChannelConfig{15, 0}), 4, VQX_OK},
        WriteCase{"RecvChannel16", 3, Bytes(ChannelConfig{16, 20487}), 4, VQX_ERR_RECV_CHANNEL},
        WriteCase{"Bitrate99", 4, Bytes(BitrateConfig{99}), 4, VQX_ERR_BITRATE},
        WriteCase{"Bitrate100", 4, Bytes(BitrateConfig{100}), 4, VQX_OK},
        WriteCase{"BitrateMax", 4, Bytes(BitrateConfig{4294967295u}), 4, VQX_OK},
        WriteCase{"BitrateTooLarge", 4, Bytes(BitrateConfig{200}), 5, VQX_ERR_CONFIG_SIZE},
        WriteCase{"UnknownIdAnySize", 7, Bytes(BitrateConfig{200}), 4000, VQX_ERR_CONFIG_ID},
        WriteCase{"IdZero", 0, Bytes(BitrateConfig{200}), 4, VQX_ERR_CONFIG_ID}),
    [](const ::testing::TestParamInfo<WriteCase>& param) { return param.param.label; });

TEST(ConfigStoreDefaults, FreshContextReadsBackItsDefaults) {
    const ConfigStore store = Fresh();
    CaptureConfig capture{};
    ASSERT_EQ(vqx::GetConfig(store, 1, &capture, sizeof capture), VQX_OK);
    // The capture defaults are compared as whole bytes, so any field that should be zero but is
    // not also fails.
    EXPECT_EQ(std::memcmp(&capture, Bytes(Capture(15, 0, 0, 0, 0, 0, 5)).data(), sizeof capture), 0);

    NetworkConfig network{};
    ASSERT_EQ(vqx::GetConfig(store, 2, &network, sizeof network), VQX_OK);
    EXPECT_STREQ(network.destinationAddress, "239.192.19.100");
    EXPECT_EQ(network.channel, 0);
    EXPECT_STREQ(network.localAddress, kLocal);
    EXPECT_EQ(network.port, 20487);

    ChannelConfig channel{};
    ASSERT_EQ(vqx::GetConfig(store, 3, &channel, sizeof channel), VQX_OK);
    EXPECT_EQ(channel.channel, 0);
    EXPECT_EQ(channel.port, 20487);

    BitrateConfig bitRate{};
    ASSERT_EQ(vqx::GetConfig(store, 4, &bitRate, sizeof bitRate), VQX_OK);
    EXPECT_EQ(bitRate.bitRate, 8000000u);
}

// A read copies the first size bytes of the record: two bytes of the network record give "23" from
// its destination address and leave the third char alone. A size of 0 copies nothing, even into a
// null buffer. A null buffer with a nonzero size, or a size above the record's 36, is a size
// error.
TEST(ConfigStoreRead, PartialReadsCopyOnlyTheBytesAsked) {
    const ConfigStore store = Fresh();
    char two[3] = {'x', 'x', 'x'};
    EXPECT_EQ(vqx::GetConfig(store, 2, two, 2), VQX_OK);
    EXPECT_EQ(two[0], '2');
    EXPECT_EQ(two[1], '3');
    EXPECT_EQ(two[2], 'x');

    char untouched = 'u';
    EXPECT_EQ(vqx::GetConfig(store, 2, &untouched, 0), VQX_OK);
    EXPECT_EQ(untouched, 'u');
    EXPECT_EQ(vqx::GetConfig(store, 2, nullptr, 0), VQX_OK);

    NetworkConfig n{};
    EXPECT_EQ(vqx::GetConfig(store, 2, &n, 37), VQX_ERR_CONFIG_SIZE);
    EXPECT_EQ(vqx::GetConfig(store, 9, &n, 1), VQX_ERR_CONFIG_ID);
    EXPECT_EQ(vqx::GetConfig(store, 2, nullptr, 4), VQX_ERR_CONFIG_SIZE);
}

// A null record is refused as a size error, even when the size is right.
TEST(ConfigStoreWrite, NoDataIsRefused) {
    ConfigStore store = Fresh();
    EXPECT_EQ(vqx::SetConfig(store, 4, nullptr, 4), VQX_ERR_CONFIG_SIZE);
}

// The stored field ends in a zero, even when the given address fills all 16 bytes with no
// terminator.
TEST(ConfigStoreDefaults, LocalAddressIsCutInsideItsField) {
    const char unterminated[16] = {'1', '1', '1', '.', '1', '1', '1', '.', '1', '1', '1', '.', '1', '1', '1', '1'};
    const ConfigStore store = ConfigStore::Defaults(unterminated);
    EXPECT_EQ(store.network.localAddress[15], '\0');
}

}  // namespace
