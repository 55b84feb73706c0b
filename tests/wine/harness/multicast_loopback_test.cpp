// A multicast datagram sent on the namespace's loopback comes back to a socket that joined the group.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Starts Winsock 2.2 before each test and cleans it up after it; a failed start stops the test in
// SetUp.
class Winsock : public ::testing::Test {
protected:
    void SetUp() override {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    }
    void TearDown() override { WSACleanup(); }
};

// Parses dotted IPv4 text; the parse result is not checked, so text that does not parse leaves the
// zeroed address.
in_addr Ipv4(const char* text) {
    in_addr a{};
    inet_pton(AF_INET, text, &a);
    return a;
}

TEST_F(Winsock, MulticastDatagramCrossesLoopback) {
    const u_short port = 20487;
    const in_addr group = Ipv4("239.192.19.100");
    const in_addr loop = Ipv4("127.0.0.1");

    SOCKET rx = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    ASSERT_NE(rx, INVALID_SOCKET);
    BOOL reuse = TRUE;
    // Lets another socket bind the same port; the result of this call is not checked.
    setsockopt(rx, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof reuse);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(port);
    // Binds to every address so that datagrams sent to the group can arrive; the membership below
    // picks the loopback interface.
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(bind(rx, reinterpret_cast<sockaddr*>(&any), sizeof any), 0) << WSAGetLastError();
    ip_mreq join{};
    join.imr_multiaddr = group;
    join.imr_interface = loop;
    ASSERT_EQ(setsockopt(rx, IPPROTO_IP, IP_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&join), sizeof join), 0)
        << WSAGetLastError();

    SOCKET tx = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    ASSERT_NE(tx, INVALID_SOCKET);
    // A time-to-live of 1 keeps the datagram on the local link.
    DWORD ttl = 1;
    ASSERT_EQ(setsockopt(tx, IPPROTO_IP, IP_MULTICAST_TTL, reinterpret_cast<const char*>(&ttl), sizeof ttl), 0);
    // Sends out through loopback, the interface the receiver joined the group on.
    ASSERT_EQ(setsockopt(tx, IPPROTO_IP, IP_MULTICAST_IF, reinterpret_cast<const char*>(&loop), sizeof loop), 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr = group;
    // sizeof includes the terminating zero, so 21 bytes are sent and the same 21 must arrive.
    const char message[] = "vqx harness datagram";
    ASSERT_EQ(sendto(tx, message, sizeof message, 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<int>(sizeof message))
        << WSAGetLastError();

    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(rx, &readable);
    timeval wait{2, 0};
    // Winsock ignores select's first argument; a result of 1 means the one socket became readable
    // within 2 seconds.
    ASSERT_EQ(select(0, &readable, nullptr, nullptr, &wait), 1) << "no datagram within 2 s";
    char buffer[1500];
    sockaddr_in from{};
    int fromLength = sizeof from;
    const int got = recvfrom(rx, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    ASSERT_EQ(got, static_cast<int>(sizeof message));
    EXPECT_EQ(std::memcmp(buffer, message, sizeof message), 0);
    // The source address is loopback because IP_MULTICAST_IF chose that interface for sending.
    EXPECT_EQ(from.sin_addr.s_addr, loop.s_addr);

    closesocket(tx);
    closesocket(rx);
}

}  // namespace
