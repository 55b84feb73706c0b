#pragma once
// IPv4 UDP sockets over Winsock 2: unicast, multicast sender and multicast receiver.
// Results: 0 success; -1 an address text that does not parse or a failed socket, bind or buffer call; -2 a
// group outside 239.x.x.x or a receive buffer sized otherwise; otherwise the Winsock error code of a failed
// option or join. Each object starts Winsock when built and cleans it up when destroyed; owners Close first.

#include <winsock2.h>
#include <ws2tcpip.h>

class CSimpleSocket {
public:
    virtual int Open(const char* address, unsigned short port) = 0;
    virtual int Create() = 0;
    virtual int SetDestination(const char* address, unsigned short port) = 0;
    virtual int Close() = 0;
    virtual int Bind(const char* address, unsigned short port) = 0;
    virtual int SetMulticastInterface(const char* address) = 0;
    virtual int SetMulticastTTL(int ttl) = 0;
    virtual ~CSimpleSocket() = default;
};

class CSimpleUDPSocket : public CSimpleSocket {
public:
    CSimpleUDPSocket();
    ~CSimpleUDPSocket() override;
    CSimpleUDPSocket(const CSimpleUDPSocket&) = delete;
    CSimpleUDPSocket& operator=(const CSimpleUDPSocket&) = delete;

    int Open(const char* address, unsigned short port) override;
    int Create() override;
    int SetDestination(const char* address, unsigned short port) override;
    int Close() override;
    int Bind(const char* address, unsigned short port) override;
    int SetMulticastInterface(const char* address) override;
    int SetMulticastTTL(int ttl) override;

    // Sends `length` bytes to the destination in sendto calls of at most 1500 bytes; returns the bytes sent.
    int SendAll(const void* data, int length);
    // Waits up to timeoutMs for one datagram, copies at most `capacity` bytes of it and returns its full
    // length; 0 on time-out, error, an empty datagram or one longer than 1500 bytes, and then the buffer is as
    // it was.
    int RecvDatagram(void* buffer, int capacity, unsigned int timeoutMs);
    // Sends `length` bytes once to the sender of the last datagram received; 0 when there is none.
    int ReplyToPeer(const void* buffer, int length);
    int SetRecvBufferSize(int size);

protected:
    static bool Parse(const char* address, in_addr& parsed);
    static bool HoldsGroup(const ip_mreq& membership);
    static bool IsStreamGroup(const in_addr& address);  // a group in 239 (core/multicast_rules.h)
    static ip_mreq MembershipOf(const in_addr& group);  // the group on INADDR_ANY
    int BindAnyInterface(unsigned short port);
    int SetByteOption(int option, unsigned char value);
    int SetMembership(int option, const ip_mreq& membership);
    // Leaves `held` when it names a group: the Winsock result, 0 when it names none.
    int LeaveHeldGroup(const ip_mreq& held);
    // Leaves `held` and joins `group` on any interface; `held` names `group` once joined (and is kept as it was
    // when the join fails). The join's result.
    int ChangeGroup(ip_mreq& held, const in_addr& group);
    // Leaves `held` and closes the socket: the leave's result.
    int CloseLeaving(const ip_mreq& held);

    SOCKET SocketHandle = INVALID_SOCKET;
    sockaddr_in Destination{};
    bool PeerKnown = false;
    sockaddr_in Peer{};
    int PeerLength = 0;
};

class CSimpleMulticastSocket : public CSimpleUDPSocket {
public:
    int Open(const char* group, unsigned short port) override;
    int Create() override;
    int SetDestination(const char* group, unsigned short port) override;
    int Close() override;
    int SetMulticastInterface(const char* address) override;
    int SetMulticastTTL(int ttl) override;

    int LeaveGroup(const ip_mreq& membership);

protected:
    ip_mreq JoinedGroup{};
};

class CRecvSocket : public CSimpleMulticastSocket {
public:
    int Create() override;
    int Bind(const char* group, unsigned short port) override;
    int Close() override;

protected:
    ip_mreq BoundGroup{};
};
