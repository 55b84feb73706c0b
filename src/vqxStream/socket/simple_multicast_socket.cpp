/*
 * Multicast sender. Create binds to any interface, and SetDestination checks for a 239 group, aims
 * at it and joins it, keeping the group in JoinedGroup. Open joins and aims without the 239 check.
 * Close leaves the destination's group before closing the socket. The interface and TTL setters
 * shape the datagrams sent.
 */
#include "socket/simple_socket.h"

int CSimpleMulticastSocket::Create() {
    SocketHandle = socket(AF_INET, SOCK_DGRAM, 0);
    // Port 0 lets the system pick the source port; the Winsock error is returned when the bind
    // fails.
    return BindAnyInterface(0) == 0 ? 0 : WSAGetLastError();
}

int CSimpleMulticastSocket::SetDestination(const char* group, unsigned short port) {
    in_addr parsed{};
    if (!Parse(group, parsed)) {
        return -1;
    }
    if (!IsStreamGroup(parsed)) {
        return -2;
    }
    CSimpleUDPSocket::SetDestination(group, port);
    // The group held before is left before the new one is joined.
    return ChangeGroup(JoinedGroup, parsed);
}

int CSimpleMulticastSocket::Open(const char* group, unsigned short port) {
    SocketHandle = socket(AF_INET, SOCK_DGRAM, 0);
    BindAnyInterface(0);
    SetByteOption(IP_MULTICAST_LOOP, 0);
    // A group recorded by SetDestination is left before this join.
    LeaveHeldGroup(JoinedGroup);
    in_addr parsed{};
    const bool parses = Parse(group, parsed);
    const int joined = SetMembership(IP_ADD_MEMBERSHIP, MembershipOf(parsed));
    if (parses) {
        CSimpleUDPSocket::SetDestination(group, port);
    }
    return joined;
}

// Leaves the group of the destination, which Open sets without recording a joined group.
int CSimpleMulticastSocket::Close() { return CloseLeaving(MembershipOf(Destination.sin_addr)); }

int CSimpleMulticastSocket::SetMulticastInterface(const char* address) {
    in_addr parsed{};
    if (!Parse(address, parsed)) {
        return 1;
    }
    // IP_MULTICAST_IF takes the interface as an in_addr in network order.
    return setsockopt(SocketHandle, IPPROTO_IP, IP_MULTICAST_IF, reinterpret_cast<const char*>(&parsed),
                      sizeof parsed) == 0
               ? 0
               : WSAGetLastError();
}

int CSimpleMulticastSocket::SetMulticastTTL(int ttl) {
    // Only the low byte of ttl is used, so 256 gives 0 and 300 gives 44.
    return SetByteOption(IP_MULTICAST_TTL, static_cast<unsigned char>(ttl & 0xFF));
}

int CSimpleMulticastSocket::LeaveGroup(const ip_mreq& membership) {
    return SetMembership(IP_DROP_MEMBERSHIP, membership);
}
