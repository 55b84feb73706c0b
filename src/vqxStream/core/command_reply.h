#pragma once
// The answer to a command datagram: its first 80 bytes with the reply marks.

#include <cstdint>

namespace vqx::stream {

// Turns the first kCommandHeaderSize bytes of `datagram` into a CommandReply, in place.
void MakeCommandReply(std::uint8_t* datagram);

}  // namespace vqx::stream
