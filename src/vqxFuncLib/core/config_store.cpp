/*
 * Holds the four configuration records, fills their defaults, and sets or gets one record by id.
 * Setting checks the id and the exact size, copies the bytes into a local record, runs that
 * record's test and keeps it only when the test passes. Getting copies up to one whole record out.
 */
#include "core/config_store.h"

#include <cstring>

#include "core/group_address.h"
#include "core/picture_sizes.h"

namespace vqx {
namespace {

constexpr std::int32_t kDefaultFrameRate = 15;
constexpr std::uint32_t kDefaultBitRate = 8000000;
constexpr std::uint32_t kMinimumBitRate = 100;
// Group channels run from 0 to 15.
constexpr std::uint16_t kLastGroup = 15;

// 0 marks an unknown id, which SetConfig refuses before any size check.
std::size_t RecordSize(int id) {
    switch (id) {
        case VQX_CONFIG_CAPTURE: return sizeof(CaptureConfig);
        case VQX_CONFIG_NETWORK: return sizeof(NetworkConfig);
        case VQX_CONFIG_CHANNEL: return sizeof(ChannelConfig);
        case VQX_CONFIG_BITRATE: return sizeof(BitrateConfig);
        default: return 0;
    }
}

// The first failing check decides the error.
vqxResult TestCapture(const CaptureConfig& c) {
    if (c.frameRate < 1) return VQX_ERR_FRAME_RATE;
    if (!RowForResolutionIndex(c.resolutionIndex)) return VQX_ERR_RESOLUTION;
    if (c.trimLeft < 0 || c.trimRight < 0 || c.trimTop < 0 || c.trimBottom < 0) return VQX_ERR_TRIM;
    return VQX_OK;
}

vqxResult TestNetwork(const NetworkConfig& n) {
    // Beyond the groups, only kSingleReceiverChannel is accepted.
    return n.channel <= kLastGroup || n.channel == kSingleReceiverChannel ? VQX_OK : VQX_ERR_CHANNEL;
}

vqxResult TestChannel(const ChannelConfig& c) { return c.channel <= kLastGroup ? VQX_OK : VQX_ERR_RECV_CHANNEL; }

vqxResult TestBitrate(const BitrateConfig& b) { return b.bitRate >= kMinimumBitRate ? VQX_OK : VQX_ERR_BITRATE; }

// Reads the record whole (it may be unaligned), tests it and stores it when it passes.
template <class Record>
vqxResult Store(Record& stored, const void* data, vqxResult (*test)(const Record&)) {
    Record record;
    std::memcpy(&record, data, sizeof record);
    const vqxResult result = test(record);
    if (result == VQX_OK) stored = record;
    return result;
}

}  // namespace

ConfigStore ConfigStore::Defaults(const char (&localAddress)[16]) {
    // Value-initialised, so every field left unset below is zero.
    ConfigStore s{};
    s.capture.frameRate = kDefaultFrameRate;
    s.capture.resolutionIndex = VQX_RESOLUTION_1280X720;
    FormatGroupAddress(kDefaultGroup, s.network.destinationAddress);
    s.network.channel = kDefaultGroup;
    std::memcpy(s.network.localAddress, localAddress, sizeof s.network.localAddress);
    // The copy may lack a terminator, so the last byte is forced to zero.
    s.network.localAddress[sizeof s.network.localAddress - 1] = '\0';
    s.network.port = kDefaultStreamPort;
    s.bitRate.bitRate = kDefaultBitRate;
    s.recvChannel.channel = kDefaultGroup;
    s.recvChannel.port = kDefaultStreamPort;
    return s;
}

vqxResult SetConfig(ConfigStore& store, int id, const void* data, std::size_t size) {
    const std::size_t recordSize = RecordSize(id);
    if (recordSize == 0) return VQX_ERR_CONFIG_ID;
    // Every record must arrive whole; a size one byte short or one byte long is refused.
    if (size != recordSize || data == nullptr) return VQX_ERR_CONFIG_SIZE;
    switch (id) {
        case VQX_CONFIG_CAPTURE: return Store(store.capture, data, TestCapture);
        case VQX_CONFIG_NETWORK: return Store(store.network, data, TestNetwork);
        case VQX_CONFIG_CHANNEL: return Store(store.recvChannel, data, TestChannel);
        // Only the bitrate id reaches here, since RecordSize accepted just four ids.
        default: return Store(store.bitRate, data, TestBitrate);
    }
}

vqxResult GetConfig(const ConfigStore& store, int id, void* data, std::size_t size) {
    const void* record = nullptr;
    switch (id) {
        case VQX_CONFIG_CAPTURE: record = &store.capture; break;
        case VQX_CONFIG_NETWORK: record = &store.network; break;
        case VQX_CONFIG_CHANNEL: record = &store.recvChannel; break;
        case VQX_CONFIG_BITRATE: record = &store.bitRate; break;
        default: return VQX_ERR_CONFIG_ID;
    }
    // A smaller size copies only the first bytes of the record; size 0 with null data returns
    // VQX_OK and copies nothing.
    if (size > RecordSize(id) || (size > 0 && data == nullptr)) return VQX_ERR_CONFIG_SIZE;
    if (size > 0) std::memcpy(data, record, size);
    return VQX_OK;
}

}  // namespace vqx
