#pragma once
// The two multicast rules of the stream, by the first octet of an IPv4 address. They differ on purpose: the
// send filter takes its multicast socket class for any destination in 224, 232, 233 or 239, while the socket
// classes join (and send to) groups in 239 only, so a destination in 224, 232 or 233 gets the multicast
// socket, which refuses it as its destination: nothing is sent.

#include <cstdint>

namespace vqx::stream {

// The first octet of an address held in network byte order (an in_addr's s_addr).
std::uint8_t FirstOctet(std::uint32_t networkOrderAddress);

// The send filter's rule: true when the destination is sent to through the multicast socket class.
bool SendsThroughMulticastSocket(std::uint8_t firstOctet);

// The socket classes' rule: true for a group that they join or send to.
bool IsStreamGroup(std::uint8_t firstOctet);

}  // namespace vqx::stream
