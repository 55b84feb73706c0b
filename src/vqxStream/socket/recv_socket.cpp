/*
 * Multicast receive socket: binds a port on every interface and joins a 239 group, recorded in
 * BoundGroup so that Close leaves it.
 */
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
    // With loopback off, datagrams this host sends to the group are not looped back.
    SetByteOption(IP_MULTICAST_LOOP, 0);
    return ChangeGroup(BoundGroup, parsed);
}

int CRecvSocket::Close() { return CloseLeaving(BoundGroup); }
