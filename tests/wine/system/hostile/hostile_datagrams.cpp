// A third station's hostile datagrams at a player's stream port, to its own address and to the group, while
// the stream runs: datagrams shorter than a header, longer than 1500 bytes, with a wrong magic, with fragment
// offsets and lengths out of range and with unknown size codes, none of which may be answered; and command
// datagrams of every length from 68 to 1500 bytes, each of which must be answered once with an 80-byte reply
// that holds the bytes of its request (zero where the request was shorter) and the reply marks.
//   hostile_datagrams --unicast=ADDRESS --group=ADDRESS --port=N --local=ADDRESS [--rounds=N]
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/datagram_format.h"
#include "stations.h"

namespace {

using namespace vqx::stream;

constexpr std::size_t kLongest = 65507;            // the longest UDP datagram over IPv4
constexpr std::size_t kLargestAnswered = 1500;     // the receive socket takes datagrams up to 1500 bytes
constexpr std::size_t kShortestCommand = offset::kCommand + 2;  // 68: the command word brought
constexpr std::size_t kIdOffset = 8;               // a request's number, in bytes that a reply keeps
constexpr std::uint32_t kSampleSize = 640 * 480 * 4;  // the receive filter's sample at 640x480
constexpr DWORD kReplyWaitMs = 2000;

struct Datagram {
    std::string kind;
    std::vector<std::uint8_t> bytes;
    bool command;  // asks for an answer
};

// The first bytes of a datagram as the stream's sender writes them: one fragment that closes a frame.
std::vector<std::uint8_t> VideoLike(std::size_t length, std::uint16_t payloadLength, std::uint32_t fragmentOffset) {
    std::vector<std::uint8_t> full(kHeaderSize, 0);
    full.resize(std::max(length, kHeaderSize) + kMaxPayload, 0x5A);  // a payload of its own
    std::uint8_t* d = full.data();
    const std::uint8_t magic[4] = {0x4B, 0x54, 0x02, 0x51};
    std::memcpy(d + offset::kMagic, magic, 4);
    StoreU16(d + offset::kPacketLength, kPacketLengthValue);
    d[offset::kReserved36] = 1;
    d[offset::kMessageClass] = 3;
    StoreU16(d + offset::kCommandLength, static_cast<std::uint16_t>(payloadLength + kCommandLengthBase));
    std::memcpy(d + offset::kTag, "Q3M", 4);
    StoreU16(d + offset::kPayloadKind, kPayloadKindVideo);
    StoreU16(d + offset::kBlockLength, kBlockLengthValue);
    StoreU16(d + offset::kCommand, CMD_VIDEO);
    StoreU16(d + offset::kVideoFlags, VF_VIDEO_DATA | VF_FIRST_FRAGMENT | VF_LAST_FRAGMENT);
    StoreU16(d + offset::kDisplayWidth, 640);
    StoreU16(d + offset::kDisplayHeight, 480);
    StoreU16(d + offset::kPayloadLength, payloadLength);
    StoreU32(d + offset::kFragmentOffset, fragmentOffset);
    StoreU32(d + offset::kFrameLength, fragmentOffset + payloadLength);
    StoreU16(d + offset::kFragmentCount, 1);
    StoreU16(d + offset::kFragmentNumber, 1);
    StoreU16(d + offset::kFragmentTotal, 1);
    full.resize(length);
    return full;
}

// A command datagram of `length` bytes: bytes of a pattern that differs per request, a command word without
// the no-reply bit, and a payload that is never copied (not video, or video out of range).
std::vector<std::uint8_t> CommandRequest(std::size_t length, std::uint32_t id) {
    std::vector<std::uint8_t> d(length);
    for (std::size_t i = 0; i < length; ++i) d[i] = static_cast<std::uint8_t>(0x11 + i * 7 + id * 13) | 1;
    if (id % 3 == 0) std::memcpy(d.data(), "XYZW", 4);  // a wrong magic is answered all the same
    StoreU32(d.data() + kIdOffset, id);
    StoreU16(d.data() + offset::kCommand, static_cast<std::uint16_t>((0x0123 + id * 0x0101) & ~CMD_NO_REPLY));
    StoreU16(d.data() + offset::kPayloadKind, id % 2 ? kPayloadKindVideo : 2);
    if (length >= offset::kFragmentOffset + 4) StoreU32(d.data() + offset::kFragmentOffset, 0xFFFFFFF0u);
    return d;
}

// What the reply to `request` must be: its first 80 bytes, zero beyond what it brought, with the marks.
std::vector<std::uint8_t> ExpectedReply(const std::vector<std::uint8_t>& request) {
    std::vector<std::uint8_t> e(kCommandHeaderSize, 0);
    std::memcpy(e.data(), request.data(), std::min(request.size(), kCommandHeaderSize));
    e[offset::kMagic + 3] |= 0x80;
    StoreU16(e.data() + offset::kPacketLength, 44);
    e[offset::kMessageClass] |= 0x80;
    StoreU16(e.data() + offset::kCommandLength, 32);
    StoreU16(e.data() + offset::kBlockLength, 16);
    StoreU16(e.data() + offset::kCommand, LoadU16(e.data() + offset::kCommand) | CMD_REPLY);
    return e;
}

// The datagrams that must have no effect and get no answer.
std::vector<Datagram> Unanswered() {
    std::vector<Datagram> list;
    const auto add = [&](const char* kind, std::vector<std::uint8_t> bytes) { list.push_back({kind, bytes, false}); };
    // Shorter than a header: a closing fragment cut short, the payload it names not brought.
    for (std::size_t length : {0, 1, 4, 20, 47, 66, 67, 68, 79, 80, 81, 87, 88, 100, 131})
        add("shorter than a header", VideoLike(length, 1200, 0));
    // Longer than the receive socket takes, and longer than the receive buffer holds.
    for (std::size_t length : {1501, 1600, 2000, 4000, 9000, static_cast<int>(kLongest)})
        add("longer than 1500 bytes", VideoLike(length, 1200, 0));
    for (std::size_t length : {1473, 1490, 1500})
        add("longer than the receive buffer", VideoLike(length, static_cast<std::uint16_t>(length - kHeaderSize), 0));
    // A wrong magic on a datagram that is neither video nor a command.
    for (const char* magic : {"\0\0\0\0", "QQQQ", "KT\x02\x52"}) {
        std::vector<std::uint8_t> d = VideoLike(kMaxDatagramSize, kMaxPayload, 0);
        std::memcpy(d.data(), magic, 4);
        StoreU16(d.data() + offset::kPayloadKind, 0x7777);
        add("wrong magic", d);
    }
    // Fragments whose payload lies outside the datagram or outside the sample.
    struct Range {
        std::size_t length;
        std::uint16_t skip, payload;
        std::uint32_t offset;
    };
    const Range ranges[] = {
        {500, 0, 1200, 0},                                  // payload beyond the bytes received
        {kMaxDatagramSize, 2000, 100, 0},                   // skipped past the end
        {kMaxDatagramSize, 0xFFFF, 0xFFFF, 0},              // both at their largest
        {kMaxDatagramSize, 0, 1200, 0xFFFFFFFFu},           // offset at its largest
        {kMaxDatagramSize, 0, 1200, 0u - 1200u},            // offset + length wraps to 0 in 32 bits
        {kMaxDatagramSize, 0, 1200, 0x80000000u},
        {kMaxDatagramSize, 0, 1, kSampleSize},              // just past the sample
        {kMaxDatagramSize, 0, 1200, kSampleSize - 600},     // across the sample's end
    };
    for (const Range& r : ranges) {
        std::vector<std::uint8_t> d = VideoLike(r.length, r.payload, r.offset);
        StoreU16(d.data() + offset::kPayloadSkip, r.skip);
        add("fragment out of range", d);
    }
    // Unknown size codes and display sizes, on fragments that bring nothing.
    const std::uint8_t codes[] = {3, 8, 0x7F, 0xFE};
    const std::uint16_t sizes[][2] = {{0, 0}, {65535, 65535}, {1, 1}, {4096, 2160}};
    for (int i = 0; i < 4; ++i) {
        std::vector<std::uint8_t> d = VideoLike(kHeaderSize, 0, 0);
        d[offset::kResolutionCode] = codes[i];
        StoreU16(d.data() + offset::kVideoFlags, VF_VIDEO_DATA | VF_FIRST_FRAGMENT);
        StoreU16(d.data() + offset::kDisplayWidth, sizes[i][0]);
        StoreU16(d.data() + offset::kDisplayHeight, sizes[i][1]);
        add("unknown size code", d);
    }
    // A command datagram longer than the receive socket takes is never received.
    for (std::size_t length : {1501, 3000}) {
        Datagram d{"command longer than 1500 bytes", CommandRequest(length, 0), false};
        list.push_back(d);
    }
    return list;
}

class Station {
public:
    bool Open(const std::string& local) {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        m_socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        if (m_socket == INVALID_SOCKET) return false;
        sockaddr_in bound{};
        bound.sin_family = AF_INET;
        bound.sin_addr.s_addr = inet_addr(local.c_str());
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0) return false;
        in_addr out{};
        out.s_addr = inet_addr(local.c_str());
        const DWORD ttl = 1, room = 8 << 20;
        setsockopt(m_socket, IPPROTO_IP, IP_MULTICAST_IF, reinterpret_cast<const char*>(&out), sizeof out);
        setsockopt(m_socket, IPPROTO_IP, IP_MULTICAST_TTL, reinterpret_cast<const char*>(&ttl), sizeof ttl);
        setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&room), sizeof room);
        setsockopt(m_socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&room), sizeof room);
        return true;
    }
    ~Station() {
        if (m_socket != INVALID_SOCKET) closesocket(m_socket);
        WSACleanup();
    }
    bool Send(const std::vector<std::uint8_t>& bytes, const sockaddr_in& to) {
        const char* data = bytes.empty() ? "" : reinterpret_cast<const char*>(bytes.data());
        return sendto(m_socket, data, static_cast<int>(bytes.size()), 0, reinterpret_cast<const sockaddr*>(&to),
                      sizeof to) == static_cast<int>(bytes.size());
    }
    // One datagram waiting within `ms`, into `reply`; false when none came.
    bool Receive(std::vector<std::uint8_t>& reply, DWORD ms) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(m_socket, &readable);
        timeval wait{static_cast<long>(ms / 1000), static_cast<long>(ms % 1000) * 1000};
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0) return false;
        reply.resize(2048);
        const int got = recv(m_socket, reinterpret_cast<char*>(reply.data()), static_cast<int>(reply.size()), 0);
        if (got < 0) return false;
        reply.resize(static_cast<std::size_t>(got));
        return true;
    }

private:
    SOCKET m_socket = INVALID_SOCKET;
};

sockaddr_in Address(const std::string& text, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<u_short>(port));
    a.sin_addr.s_addr = inet_addr(text.c_str());
    return a;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char two[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        text += two;
    }
    return text;
}

struct Request {
    std::vector<std::uint8_t> expected;
    std::size_t length;
    std::string target;
    int replies = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const e2e::Options options(argc, argv);
    const int port = options.Number("port");
    const int rounds = options.Number("rounds") > 0 ? options.Number("rounds") : 2;
    Station station;
    if (!station.Open(options.Text("local"))) return std::printf("hostile: no socket on %s\n", options.Text("local").c_str()), 2;
    const std::pair<std::string, sockaddr_in> targets[] = {
        {"unicast " + options.Text("unicast"), Address(options.Text("unicast"), port)},
        {"group " + options.Text("group"), Address(options.Text("group"), port)},
    };

    std::map<std::uint32_t, Request> requests;  // by number
    std::map<std::string, int> sent;            // unanswered kinds
    int wrong = 0, unexpected = 0, sendFailures = 0, checked = 0;
    std::vector<std::uint8_t> reply;
    const auto drain = [&](DWORD ms) {
        while (station.Receive(reply, ms)) {
            const std::uint32_t id = reply.size() >= kIdOffset + 4 ? LoadU32(reply.data() + kIdOffset) : 0;
            const auto found = requests.find(id);
            if (found == requests.end()) {
                if (++unexpected <= 5) std::printf("hostile: a reply to no command request: %zu bytes %s\n", reply.size(), Hex(reply).c_str());
                continue;
            }
            Request& r = found->second;
            ++checked;
            if (++r.replies > 1 || reply != r.expected) {
                if (++wrong <= 5)
                    std::printf("hostile: request %u (%s) reply %d: %zu bytes\n  got      %s\n  expected %s\n", id,
                                r.target.c_str(), r.replies, reply.size(), Hex(reply).c_str(), Hex(r.expected).c_str());
            }
        }
    };
    const auto send = [&](const std::vector<std::uint8_t>& bytes, const sockaddr_in& to) {
        if (!station.Send(bytes, to)) ++sendFailures;
    };

    const std::vector<Datagram> hostile = Unanswered();
    std::uint32_t next = 1;
    const DWORD began = GetTickCount();
    for (int round = 0; round < rounds; ++round) {
        for (const auto& target : targets) {
            // Each unanswered datagram follows a long command request that fills the receive buffer with bytes
            // of its own, which a reply to the short one would show.
            for (const Datagram& d : hostile) {
                const std::uint32_t id = next++;
                std::vector<std::uint8_t> filler = CommandRequest(kMaxPayload + kHeaderSize, id);
                requests[id] = {ExpectedReply(filler), filler.size(), target.first, 0};
                send(filler, target.second);
                std::vector<std::uint8_t> bytes = d.bytes;
                if (bytes.size() >= kIdOffset + 4) StoreU32(bytes.data() + kIdOffset, 0xEEEE0000u + next);
                send(bytes, target.second);
                ++sent[d.kind];
                drain(0);
                Sleep(1);
            }
            // Command requests of every length the receive socket takes, the shorter ones again after a long
            // request, so that their replies would show what an earlier datagram left in the buffer.
            for (std::size_t length = kShortestCommand; length <= kLargestAnswered; ++length) {
                if (length < kCommandHeaderSize) {
                    const std::uint32_t id = next++;
                    std::vector<std::uint8_t> filler = CommandRequest(kDatagramBufferSize, id);
                    requests[id] = {ExpectedReply(filler), filler.size(), target.first, 0};
                    send(filler, target.second);
                }
                const std::uint32_t id = next++;
                std::vector<std::uint8_t> request = CommandRequest(length, id);
                requests[id] = {ExpectedReply(request), request.size(), target.first, 0};
                send(request, target.second);
                drain(0);
                if (length % 4 == 0) Sleep(1);
            }
        }
    }
    const DWORD sending = GetTickCount() - began;
    drain(kReplyWaitMs);

    int missing = 0;
    for (const auto& [id, r] : requests)
        if (r.replies == 0 && ++missing <= 5) std::printf("hostile: request %u (%s, %zu bytes) has no reply\n", id, r.target.c_str(), r.length);
    for (const auto& [kind, count] : sent) std::printf("hostile: %d datagrams %s\n", count, kind.c_str());
    std::printf("hostile: %zu command requests of %zu to %zu bytes to %s and %s in %lu ms; %d replies checked, %d "
                "wrong, %d missing, %d to no request; %d sends failed\n",
                requests.size(), kShortestCommand, kLargestAnswered, targets[0].first.c_str(), targets[1].first.c_str(),
                sending, checked, wrong, missing, unexpected, sendFailures);
    return wrong == 0 && missing == 0 && unexpected == 0 && sendFailures == 0 ? 0 : 1;
}
