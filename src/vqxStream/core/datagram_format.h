#pragma once
// Layout of one stream datagram: a 132-byte little-endian header followed by at most 1200 payload bytes.

#include <cstddef>
#include <cstdint>

namespace vqx::stream {

constexpr std::size_t kHeaderSize = 132;
constexpr std::size_t kMaxPayload = 1200;
constexpr std::size_t kMaxDatagramSize = kHeaderSize + kMaxPayload;  // 1332
constexpr std::size_t kDatagramBufferSize = 1472;                    // one buffer for a datagram being built or read
constexpr std::size_t kCommandHeaderSize = 80;                       // what a command reply echoes
constexpr std::uint32_t kMaxFragments = 65535;                       // fragment count and number are 16 bits
constexpr std::uint32_t kMaxFrameLength = kMaxFragments * kMaxPayload;  // 78642000

// Byte offsets of the header fields.
namespace offset {
constexpr std::size_t kMagic = 0;
constexpr std::size_t kSequence = 4;
constexpr std::size_t kReserved6 = 6;
constexpr std::size_t kPacketLength = 12;
constexpr std::size_t kDestinationId = 24;
constexpr std::size_t kReserved36 = 36;
constexpr std::size_t kMessageClass = 37;
constexpr std::size_t kReserved38 = 38;
constexpr std::size_t kCommandLength = 44;
constexpr std::size_t kTag = 48;
constexpr std::size_t kReserved52 = 52;
constexpr std::size_t kReserved58 = 58;
constexpr std::size_t kPayloadKind = 60;
constexpr std::size_t kBlockLength = 62;
constexpr std::size_t kReserved64 = 64;
constexpr std::size_t kCommand = 66;
constexpr std::size_t kCommandSequence = 70;
constexpr std::size_t kVideoFlags = 80;
constexpr std::size_t kFrameNumber = 82;
constexpr std::size_t kDisplayWidth = 84;
constexpr std::size_t kDisplayHeight = 86;
constexpr std::size_t kReserved88 = 88;
constexpr std::size_t kResolutionCode = 89;
constexpr std::size_t kReserved90 = 90;
constexpr std::size_t kReserved91 = 91;
constexpr std::size_t kReserved92 = 92;
constexpr std::size_t kReserved93 = 93;
constexpr std::size_t kPayloadSkip = 94;
constexpr std::size_t kPayloadLength = 96;
constexpr std::size_t kFragmentOffset = 98;
constexpr std::size_t kFrameLength = 102;
constexpr std::size_t kTimeStamp = 106;
constexpr std::size_t kFragmentCount = 110;
constexpr std::size_t kFragmentNumber = 112;
constexpr std::size_t kFragmentTotal = 114;
}  // namespace offset

constexpr std::uint16_t kPacketLengthValue = 1296;  // bytes from offset 36 of a full datagram
constexpr std::uint16_t kBlockLengthValue = 1268;   // bytes from offset 64 of a full datagram
constexpr std::uint16_t kCommandLengthBase = 84;    // bytes from offset 48 to the payload
constexpr std::uint16_t kPayloadKindVideo = 1;

constexpr std::uint16_t CMD_VIDEO = 0x4008;
constexpr std::uint16_t CMD_NO_REPLY = 0x4000;
constexpr std::uint16_t CMD_REPLY = 0x8000;

constexpr std::uint16_t VF_VIDEO_DATA = 0x4000;
constexpr std::uint16_t VF_LAST_FRAGMENT = 0x0001;
constexpr std::uint16_t VF_FIRST_FRAME = 0x0002;
constexpr std::uint16_t VF_FIRST_FRAGMENT = 0x0004;

inline void StoreU16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void StoreU32(std::uint8_t* at, std::uint32_t value) {
    StoreU16(at, static_cast<std::uint16_t>(value));
    StoreU16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

inline std::uint16_t LoadU16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

inline std::uint32_t LoadU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(LoadU16(at)) | (static_cast<std::uint32_t>(LoadU16(at + 2)) << 16);
}

}  // namespace vqx::stream
