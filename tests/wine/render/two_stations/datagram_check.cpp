// Station B's check of the stream on the wire: receives the datagrams on a port (joined to a multicast
// group, or as the one receiver) for some seconds and checks every one field by field.
//   render_datagram_check.exe PORT GROUP(-1 for unicast) RESOLUTION_CODE WIDTH HEIGHT RATE SECONDS
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/datagram_format.h"

namespace {

using namespace vqx::stream;

// Counts every fault, including those past the 20 that are printed.
int g_faults = 0;

void Fault(const char* what, unsigned long value) {
    if (++g_faults <= 20)
        std::printf("check: %s (%lu)\n", what, value);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8)
        return std::fprintf(stderr, "usage: render_datagram_check PORT GROUP CODE WIDTH HEIGHT RATE SECONDS\n"), 2;
    const int port = std::atoi(argv[1]);
    // A negative group selects unicast; atoi does no checking, so text that is not a number reads
    // as 0.
    const int group = std::atoi(argv[2]);
    const unsigned code = static_cast<unsigned>(std::atoi(argv[3]));
    const unsigned width = static_cast<unsigned>(std::atoi(argv[4]));
    const unsigned height = static_cast<unsigned>(std::atoi(argv[5]));
    const unsigned rate = static_cast<unsigned>(std::atoi(argv[6]));
    const DWORD seconds = static_cast<DWORD>(std::atoi(argv[7]));

    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<u_short>(port));
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // Binds the port on any local interface; failure ends the run with 1.
    if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
        return std::printf("check: bind failed %d\n", WSAGetLastError()), 1;
    if (group >= 0) {
        // Only this group is joined in the station, so what arrives was sent to it.
        char address[32];
        std::snprintf(address, sizeof address, "239.192.19.%d", 100 + group);
        ip_mreq request = {};
        request.imr_multiaddr.s_addr = inet_addr(address);
        request.imr_interface.s_addr = htonl(INADDR_ANY);
        if (setsockopt(s, IPPROTO_IP, IP_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&request), sizeof request))
            return std::printf("check: join %s failed %d\n", address, WSAGetLastError()), 1;
    }
    DWORD timeout = 500;
    // The 500 ms receive timeout lets the loop check its end time even when no datagram arrives.
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);

    static const std::uint8_t kMagic[4] = {0x4B, 0x54, 0x02, 0x51};
    std::uint8_t datagram[kDatagramBufferSize];
    unsigned long count = 0, frames = 0, rateChecks = 0;
    bool havePrevious = false;
    std::uint16_t previousFrame = 0;
    std::uint32_t previousStamp = 0;
    const DWORD end = GetTickCount() + seconds * 1000;
    while (GetTickCount() < end) {
        const int got = recv(s, reinterpret_cast<char*>(datagram), sizeof datagram, 0);
        // A timeout or error is skipped without counting.
        if (got <= 0)
            continue;
        ++count;
        const std::uint8_t* d = datagram;
        // Datagrams that are too short or too long count as a fault and are not read further.
        if (static_cast<size_t>(got) < kHeaderSize || static_cast<size_t>(got) > kMaxDatagramSize) {
            Fault("datagram length", static_cast<unsigned long>(got));
            continue;
        }
        const unsigned payload = LoadU16(d + offset::kPayloadLength);
        const unsigned flags = LoadU16(d + offset::kVideoFlags);
        const unsigned fragmentNumber = LoadU16(d + offset::kFragmentNumber);
        const unsigned fragmentCount = LoadU16(d + offset::kFragmentCount);
        const std::uint32_t frameLength = LoadU32(d + offset::kFrameLength);
        const std::uint32_t fragmentOffset = LoadU32(d + offset::kFragmentOffset);
        if (std::memcmp(d, kMagic, 4) != 0) Fault("magic", d[0]);
        if (LoadU16(d + offset::kSequence) != LoadU16(d + offset::kCommandSequence)) Fault("command sequence", 0);
        if (LoadU16(d + offset::kPacketLength) != kPacketLengthValue) Fault("packet length", LoadU16(d + 12));
        if (LoadU16(d + offset::kCommand) != CMD_VIDEO) Fault("command", LoadU16(d + offset::kCommand));
        if (LoadU16(d + offset::kPayloadKind) != kPayloadKindVideo) Fault("payload kind", 0);
        if (LoadU16(d + offset::kBlockLength) != kBlockLengthValue) Fault("block length", 0);
        if (std::memcmp(d + offset::kTag, "Q3M", 4) != 0) Fault("tag", 0);
        // The command length must be the payload length plus a fixed base.
        if (LoadU16(d + offset::kCommandLength) != payload + kCommandLengthBase) Fault("command length", payload);
        if (!(flags & VF_VIDEO_DATA)) Fault("video flag", flags);
        if (d[offset::kResolutionCode] != code) Fault("resolution code", d[offset::kResolutionCode]);
        if (LoadU16(d + offset::kDisplayWidth) != width) Fault("display width", LoadU16(d + offset::kDisplayWidth));
        if (LoadU16(d + offset::kDisplayHeight) != height) Fault("display height", LoadU16(d + 86));
        // The datagram must be exactly header plus payload, with a payload from 1 to kMaxPayload
        // bytes.
        if (payload + kHeaderSize != static_cast<unsigned>(got) || payload == 0 || payload > kMaxPayload)
            Fault("payload length", payload);
        // Fragments count from 1, so fragment 3 must start at 2 * kMaxPayload.
        if (fragmentOffset != (fragmentNumber - 1) * kMaxPayload) Fault("fragment offset", fragmentOffset);
        // The count must be the frame length divided by kMaxPayload and rounded up: kMaxPayload +
        // 1 bytes give 2.
        if (fragmentCount != (frameLength + kMaxPayload - 1) / kMaxPayload) Fault("fragment count", fragmentCount);
        if (LoadU16(d + offset::kFragmentTotal) != fragmentCount) Fault("fragment total", 0);
        // The first-fragment flag must be set on fragment 1 and on no other; the next line checks
        // the last flag the same way.
        if (((flags & VF_FIRST_FRAGMENT) != 0) != (fragmentNumber == 1)) Fault("first-fragment flag", flags);
        if (((flags & VF_LAST_FRAGMENT) != 0) != (fragmentNumber == fragmentCount)) Fault("last-fragment flag", flags);
        // Only first fragments go on to the frame checks.
        if (fragmentNumber != 1)
            continue;
        // One frame: the time stamp grows by the frame rate from one frame to the next.
        ++frames;
        const std::uint16_t frame = LoadU16(d + offset::kFrameNumber);
        const std::uint32_t stamp = LoadU32(d + offset::kTimeStamp);
        // Only consecutive frame numbers are compared; the 16-bit cast makes 65535 followed by 0
        // count, and a lost frame skips the step check.
        if (havePrevious && static_cast<std::uint16_t>(previousFrame + 1) == frame) {
            ++rateChecks;
            // The stamp must grow by exactly the rate argument; unsigned subtraction keeps this
            // right across wrap-around.
            if (stamp - previousStamp != rate) Fault("time-stamp step", stamp - previousStamp);
        }
        havePrevious = true;
        previousFrame = frame;
        previousStamp = stamp;
    }
    std::printf("check: %lu datagrams, %lu frames, %lu frame-rate steps, %d faults\n", count, frames, rateChecks,
                g_faults);
    closesocket(s);
    WSACleanup();
    // Passes only with some datagram, at least two frames, at least one checked step and no fault.
    return count > 0 && frames > 1 && rateChecks > 0 && g_faults == 0 ? 0 : 1;
}
