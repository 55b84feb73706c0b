#include "socket/simple_socket.h"

int CSimpleMulticastSocket::Create() {
    SocketHandle = socket(AF_INET, SOCK_DGRAM, 0);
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
    if (HoldsGroup(JoinedGroup)) {
        LeaveGroup(JoinedGroup);
    }
    const ip_mreq membership = MembershipOf(parsed);
    const int joined = SetMembership(IP_ADD_MEMBERSHIP, membership);
    if (joined == 0) {
        JoinedGroup = membership;
    }
    return joined;
}

int CSimpleMulticastSocket::Open(const char* group, unsigned short port) {
    SocketHandle = socket(AF_INET, SOCK_DGRAM, 0);
    BindAnyInterface(0);
    SetByteOption(IP_MULTICAST_LOOP, 0);
    if (HoldsGroup(JoinedGroup)) {
        SetMembership(IP_DROP_MEMBERSHIP, JoinedGroup);
    }
    in_addr parsed{};
    const bool parses = Parse(group, parsed);
    const int joined = SetMembership(IP_ADD_MEMBERSHIP, MembershipOf(parsed));
    if (parses) {
        CSimpleUDPSocket::SetDestination(group, port);
    }
    return joined;
}

int CSimpleMulticastSocket::Close() {
    int dropped = 0;
    if (Destination.sin_addr.s_addr != 0) {
        dropped = SetMembership(IP_DROP_MEMBERSHIP, MembershipOf(Destination.sin_addr));
    }
    closesocket(SocketHandle);
    return dropped;
}

int CSimpleMulticastSocket::SetMulticastInterface(const char* address) {
    in_addr parsed{};
    if (!Parse(address, parsed)) {
        return 1;
    }
    return setsockopt(SocketHandle, IPPROTO_IP, IP_MULTICAST_IF, reinterpret_cast<const char*>(&parsed),
                      sizeof parsed) == 0
               ? 0
               : WSAGetLastError();
}

int CSimpleMulticastSocket::SetMulticastTTL(int ttl) {
    return SetByteOption(IP_MULTICAST_TTL, static_cast<unsigned char>(ttl & 0xFF));
}

int CSimpleMulticastSocket::LeaveGroup(const ip_mreq& membership) {
    return SetMembership(IP_DROP_MEMBERSHIP, membership);
}
