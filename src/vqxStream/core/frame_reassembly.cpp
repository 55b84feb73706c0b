/*
 * Fills one frame from datagrams received through ReassemblyPorts, in 100 ms receive slices, until
 * a last fragment arrives or one second passes. Each field is read only when the bytes held reach
 * it, so a short datagram never acts on bytes left in the buffer from an earlier one. Each payload
 * is placed at its own fragment offset. A running sum of accepted payload bytes becomes the
 * frame's data length. Command datagrams are answered from the same buffer.
 */
#include "core/frame_reassembly.h"

#include "core/command_reply.h"

#include <algorithm>
#include <cstring>

namespace vqx::stream {
namespace {

struct Payload {
    std::uint32_t skip;
    std::uint32_t length;
    std::uint32_t fragmentOffset;
};

// The payload of a datagram that brought its whole header; false when it breaks a copy limit.
bool FindPayload(const std::uint8_t* datagram, std::size_t held, std::uint32_t frameSize, std::uint32_t sum,
                 Payload& payload) {
    // skip is a count of bytes between the 132-byte header and the payload.
    payload.skip = LoadU16(datagram + offset::kPayloadSkip);
    payload.length = LoadU16(datagram + offset::kPayloadLength);
    payload.fragmentOffset = LoadU32(datagram + offset::kFragmentOffset);
    // 64-bit sums cannot wrap. With 500 bytes held, a skip of 0 and a length of 400, end is 532,
    // so the payload is refused.
    const std::uint64_t end = std::uint64_t{kHeaderSize} + payload.skip + payload.length;
    // A repeated fragment counts toward sum again, so repeats can use up frameSize and cause later
    // payloads to be refused.
    return end <= held && std::uint64_t{payload.fragmentOffset} + payload.length <= frameSize &&
           std::uint64_t{sum} + payload.length <= frameSize;
}

bool Brought(std::size_t held, std::size_t fieldOffset, std::size_t fieldSize) {
    return held >= fieldOffset + fieldSize;
}

}  // namespace

FillEnd FillFrame(ReassemblyPorts& ports, std::uint8_t (&datagram)[kDatagramBufferSize], std::uint8_t* frame,
                  std::uint32_t frameSize, bool acceptVideo) {
    const std::uint32_t start = ports.NowMs();
    std::uint32_t sum = 0;
    bool done = false;
    for (;;) {
        const int received = ports.ReceiveDatagram(datagram, static_cast<int>(sizeof datagram), kReceiveSliceMs);
        if (received > 0) {
            // ReceiveDatagram returns the full length, which may exceed the buffer, so held is
            // clamped to what was kept.
            const std::size_t held = std::min<std::size_t>(static_cast<std::size_t>(received), sizeof datagram);
            const bool hasFlags = Brought(held, offset::kVideoFlags, 2);
            const std::uint16_t flags = hasFlags ? LoadU16(datagram + offset::kVideoFlags) : 0;
            // This check comes before any copy or reply. A datagram too short to bring its flags
            // reads as flags 0.
            if ((flags & VF_VIDEO_DATA) != 0 && !acceptVideo) {
                return FillEnd::VideoRefused;
            }
            Payload payload{};
            if (Brought(held, 0, kHeaderSize) && LoadU16(datagram + offset::kPayloadKind) == kPayloadKindVideo &&
                FindPayload(datagram, held, frameSize, sum, payload)) {
                if (payload.length > 0) {
                    std::memcpy(frame + payload.fragmentOffset, datagram + kHeaderSize + payload.skip, payload.length);
                }
                sum += payload.length;
                // The last-fragment flag ends the fill only when its payload was accepted, whether
                // or not earlier fragments came.
                if ((flags & VF_LAST_FRAGMENT) != 0) {
                    ports.SetDataLength(sum);
                    done = true;
                }
            }
            // A writer's video datagram carries CMD_VIDEO, 0x4008, whose 0x4000 bit is set, so it
            // gets no reply.
            if (Brought(held, offset::kCommand, 2) && (LoadU16(datagram + offset::kCommand) & CMD_NO_REPLY) == 0) {
                // A command datagram shorter than the reply is answered too; the reply's bytes that it did not
                // bring are zero, never bytes of an earlier datagram.
                if (held < kCommandHeaderSize) {
                    std::memset(datagram + held, 0, kCommandHeaderSize - held);
                }
                MakeCommandReply(datagram);
                ports.ReplyToSender(datagram, static_cast<int>(kCommandHeaderSize));
            }
        }
        // Unsigned subtraction gives the right elapsed time across a wrap of NowMs. This test runs
        // before the done test, so an overdue last fragment still ends as TimedOut with length 0.
        if (static_cast<std::uint32_t>(ports.NowMs() - start) > kFillTimeLimitMs) {
            ports.SetDataLength(0);
            return FillEnd::TimedOut;
        }
        if (done) {
            return FillEnd::LastFragment;
        }
    }
}

}  // namespace vqx::stream
