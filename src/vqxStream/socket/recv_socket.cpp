#include "socket/simple_socket.h"

int CRecvSocket::Create() { return CSimpleUDPSocket::Create(); }

int CRecvSocket::Bind(const char* group, unsigned short port) {
    in_addr parsed{};
    if (!Parse(group, parsed)) {
        return -1;
    }
    if (!IsStreamGroup(parsed)) {
        return -2;
    }
    CSimpleUDPSocket::Bind(group, port);
    SetByteOption(IP_MULTICAST_LOOP, 0);
    if (HoldsGroup(BoundGroup)) {
        LeaveGroup(BoundGroup);
    }
    const ip_mreq membership = MembershipOf(parsed);
    const int joined = SetMembership(IP_ADD_MEMBERSHIP, membership);
    if (joined == 0) {
        BoundGroup = membership;
    }
    return joined;
}

int CRecvSocket::Close() {
    int dropped = 0;
    if (HoldsGroup(BoundGroup)) {
        dropped = SetMembership(IP_DROP_MEMBERSHIP, BoundGroup);
    }
    closesocket(SocketHandle);
    return dropped;
}
