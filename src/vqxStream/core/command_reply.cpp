/*
 * Rewrites a received command datagram's first 80 bytes, in place, into its reply. It sets the
 * high bit of two marker bytes and of the command word, and shrinks the three length fields to
 * those of an 80-byte datagram.
 */
#include "core/command_reply.h"

#include "core/datagram_format.h"

namespace vqx::stream {
namespace {

// Lengths of the 80-byte reply counted from offsets 36, 48 and 64.
constexpr std::uint16_t kReplyPacketLength = kCommandHeaderSize - 36;
// With kCommandHeaderSize at 80, these come to 44, 32 and 16.
constexpr std::uint16_t kReplyCommandLength = kCommandHeaderSize - 48;
constexpr std::uint16_t kReplyBlockLength = kCommandHeaderSize - 64;
constexpr std::uint8_t kReplyMark = 0x80;

}  // namespace

void MakeCommandReply(std::uint8_t* datagram) {
    datagram[offset::kMagic + 3] |= kReplyMark;
    StoreU16(datagram + offset::kPacketLength, kReplyPacketLength);
    datagram[offset::kMessageClass] |= kReplyMark;
    StoreU16(datagram + offset::kCommandLength, kReplyCommandLength);
    StoreU16(datagram + offset::kBlockLength, kReplyBlockLength);
    StoreU16(datagram + offset::kCommand, LoadU16(datagram + offset::kCommand) | CMD_REPLY);
}

}  // namespace vqx::stream
