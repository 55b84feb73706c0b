#pragma once
// Reassembles one frame out of stream datagrams into a byte buffer, answering command datagrams on the way.

#include <cstdint>

#include "core/datagram_format.h"

namespace vqx::stream {

// The four points where reassembly meets its surroundings.
class ReassemblyPorts {
public:
    // Waits up to timeoutMs for one datagram, keeps at most `capacity` bytes of it in `buffer` and returns its
    // full length; 0 when none came or the receive failed.
    virtual int ReceiveDatagram(std::uint8_t* buffer, int capacity, std::uint32_t timeoutMs) = 0;
    // Sends `length` bytes to the sender of the datagram last received.
    virtual void ReplyToSender(const std::uint8_t* reply, int length) = 0;
    // The data length of the frame being filled.
    virtual void SetDataLength(std::uint32_t length) = 0;
    // A millisecond clock, wrapping at 2^32.
    virtual std::uint32_t NowMs() = 0;

protected:
    ~ReassemblyPorts() = default;
};

enum class FillEnd {
    LastFragment,  // a last fragment closed the frame; its data length is set
    TimedOut,      // more than a second went by; data length 0
    VideoRefused,  // a video datagram came while video is not accepted; nothing set
};

constexpr std::uint32_t kReceiveSliceMs = 100;
constexpr std::uint32_t kFillTimeLimitMs = 1000;

// One fill: copies each payload to its offset in `frame` (of `frameSize` bytes) until a datagram marks the last
// fragment or the time limit passes. `datagram` is the reused receive buffer; a reply is built in its first
// bytes. A datagram is acted on only by the fields it brought, and its payload is copied only when header and
// payload lie inside the bytes held and the payload, and the running sum, inside `frame`. A command datagram that
// brought its command word is answered with a full reply, zero where it was shorter.
FillEnd FillFrame(ReassemblyPorts& ports, std::uint8_t (&datagram)[kDatagramBufferSize], std::uint8_t* frame,
                  std::uint32_t frameSize, bool acceptVideo);

}  // namespace vqx::stream
