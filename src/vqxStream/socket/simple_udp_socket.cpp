/*
 * Base of the three socket classes. Each object starts Winsock, Parse reads dotted IPv4 text, and
 * the membership helpers join and leave groups on INADDR_ANY for the multicast subclasses. Data
 * goes out through SendAll to Destination, which SetDestination sets. Data comes in through
 * RecvDatagram, which records the sender so that ReplyToPeer can answer it once. Open,
 * SetMulticastInterface and SetMulticastTTL do nothing at this level and return 0.
 */
#include "socket/simple_socket.h"

#include "core/multicast_rules.h"
#include "core/receive_wait.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxSendChunk = 1500;
// A datagram longer than this buffer makes recvfrom fail, so RecvDatagram returns 0 for it.
constexpr int kReceiveBufferSize = 1500;

sockaddr* AsAddress(sockaddr_in& address) { return reinterpret_cast<sockaddr*>(&address); }

}  // namespace

CSimpleUDPSocket::CSimpleUDPSocket() {
    WSADATA unused;
    // WSAStartup is reference-counted, so each object adds one reference and its destructor drops
    // it; several objects can live at once.
    WSAStartup(MAKEWORD(2, 2), &unused);
}

CSimpleUDPSocket::~CSimpleUDPSocket() { WSACleanup(); }

bool CSimpleUDPSocket::Parse(const char* address, in_addr& parsed) {
    parsed.s_addr = inet_addr(address);
    return parsed.s_addr != INADDR_NONE;
}

bool CSimpleUDPSocket::HoldsGroup(const ip_mreq& membership) {
    // Zero is the state of a value-initialized ip_mreq that never joined a group.
    return membership.imr_multiaddr.s_addr != 0 && membership.imr_multiaddr.s_addr != INADDR_NONE;
}

bool CSimpleUDPSocket::IsStreamGroup(const in_addr& address) {
    return vqx::stream::IsStreamGroup(vqx::stream::FirstOctet(address.s_addr));
}

ip_mreq CSimpleUDPSocket::MembershipOf(const in_addr& group) {
    ip_mreq membership{};
    membership.imr_multiaddr = group;
    // htonl of INADDR_ANY is 0 in any byte order; the system chooses the interface.
    membership.imr_interface.s_addr = htonl(INADDR_ANY);
    return membership;
}

int CSimpleUDPSocket::BindAnyInterface(unsigned short port) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // Returns bind's own result, 0 or SOCKET_ERROR.
    return bind(SocketHandle, AsAddress(local), sizeof local);
}

int CSimpleUDPSocket::SetByteOption(int option, unsigned char value) {
    // These IP options are set from a one-byte value.
    const char optionValue = static_cast<char>(value);
    return setsockopt(SocketHandle, IPPROTO_IP, option, &optionValue, 1) == 0 ? 0 : WSAGetLastError();
}

int CSimpleUDPSocket::SetMembership(int option, const ip_mreq& membership) {
    return setsockopt(SocketHandle, IPPROTO_IP, option, reinterpret_cast<const char*>(&membership),
                      sizeof membership) == 0
               ? 0
               : WSAGetLastError();
}

int CSimpleUDPSocket::LeaveHeldGroup(const ip_mreq& held) {
    return HoldsGroup(held) ? SetMembership(IP_DROP_MEMBERSHIP, held) : 0;
}

int CSimpleUDPSocket::ChangeGroup(ip_mreq& held, const in_addr& group) {
    // The leave's result is not checked; only the join's result decides whether held changes.
    LeaveHeldGroup(held);
    const ip_mreq membership = MembershipOf(group);
    const int joined = SetMembership(IP_ADD_MEMBERSHIP, membership);
    if (joined == 0) {
        held = membership;
    }
    return joined;
}

int CSimpleUDPSocket::CloseLeaving(const ip_mreq& held) {
    const int dropped = LeaveHeldGroup(held);
    // The socket is closed even when the leave fails.
    closesocket(SocketHandle);
    return dropped;
}

int CSimpleUDPSocket::Open(const char*, unsigned short) { return 0; }

int CSimpleUDPSocket::Create() {
    SocketHandle = socket(AF_INET, SOCK_DGRAM, 0);
    return SocketHandle == INVALID_SOCKET ? -1 : 0;
}

int CSimpleUDPSocket::SetDestination(const char* address, unsigned short port) {
    in_addr parsed{};
    if (!Parse(address, parsed)) {
        return -1;
    }
    Destination = sockaddr_in{};
    Destination.sin_family = AF_INET;
    Destination.sin_port = htons(port);
    Destination.sin_addr = parsed;
    return 0;
}

int CSimpleUDPSocket::Close() { return closesocket(SocketHandle); }

int CSimpleUDPSocket::Bind(const char*, unsigned short port) {
    // The address is ignored; the socket is bound on every interface.
    return BindAnyInterface(port) == 0 ? 0 : SOCKET_ERROR;
}

int CSimpleUDPSocket::SetMulticastInterface(const char*) { return 0; }

int CSimpleUDPSocket::SetMulticastTTL(int) { return 0; }

int CSimpleUDPSocket::SendAll(const void* data, int length) {
    const char* bytes = static_cast<const char*>(data);
    int sent = 0;
    while (sent < length) {
        // A 4000-byte buffer goes out as datagrams of 1500, 1500 and 1000 bytes; a failed sendto
        // ends the loop and the count so far is returned.
        const int chunk = std::min(length - sent, kMaxSendChunk);
        const int result = sendto(SocketHandle, bytes + sent, chunk, 0, AsAddress(Destination), sizeof Destination);
        if (result == SOCKET_ERROR) {
            break;
        }
        sent += result;
    }
    return sent;
}

int CSimpleUDPSocket::RecvDatagram(void* buffer, int capacity, unsigned int timeoutMs) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(SocketHandle, &readable);
    const vqx::stream::ReceiveWait split = vqx::stream::SplitReceiveWait(timeoutMs);
    timeval wait{};
    wait.tv_sec = split.seconds;
    wait.tv_usec = split.microseconds;
    // Winsock ignores select's first argument; a result of 0 means time-out and a negative one
    // means error.
    if (select(0, &readable, nullptr, nullptr, &wait) <= 0 || !FD_ISSET(SocketHandle, &readable)) {
        return 0;
    }
    // The datagram lands in a buffer of the call's own, so the caller's bytes change only when one is returned.
    char received[kReceiveBufferSize];
    sockaddr_in source{};
    int sourceLength = sizeof source;
    const int length = recvfrom(SocketHandle, received, kReceiveBufferSize, 0, AsAddress(source), &sourceLength);
    if (length == SOCKET_ERROR) {
        // A failed receive forgets the earlier peer, so ReplyToPeer then sends nothing.
        PeerKnown = false;
        return 0;
    }
    Peer = source;
    PeerLength = sourceLength;
    PeerKnown = true;
    // An empty datagram still records its sender; only the copy is skipped. A 1200-byte datagram
    // into a 1000-byte buffer copies 1000 bytes and returns 1200.
    if (length > 0 && capacity > 0) {
        std::memcpy(buffer, received, static_cast<std::size_t>(std::min(length, capacity)));
    }
    return length;
}

int CSimpleUDPSocket::ReplyToPeer(const void* buffer, int length) {
    if (!PeerKnown) {
        return 0;
    }
    const char* bytes = static_cast<const char*>(buffer);
    int sent = 0;
    while (sent < length) {
        // Each sendto gets the whole remainder, without SendAll's 1500-byte chunks.
        const int result = sendto(SocketHandle, bytes + sent, length - sent, 0, AsAddress(Peer), PeerLength);
        if (result == SOCKET_ERROR) {
            break;
        }
        sent += result;
    }
    // The peer serves one reply only; the next reply needs another datagram to be received.
    PeerKnown = false;
    PeerLength = 0;
    return length;
}

int CSimpleUDPSocket::SetRecvBufferSize(int size) {
    int value = 0;
    int valueLength = sizeof value;
    // The first read only checks that the option can be read; its value is replaced by the read
    // after the set.
    if (getsockopt(SocketHandle, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&value), &valueLength) != 0 ||
        setsockopt(SocketHandle, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size) != 0) {
        return -1;
    }
    valueLength = sizeof value;
    if (getsockopt(SocketHandle, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&value), &valueLength) != 0) {
        return -1;
    }
    // The system may round or cap the requested size; anything but the exact size gives -2.
    return value == size ? 0 : -2;
}
