// The socket classes on a real loopback network: parse and group rules, memberships, receives and replies.
#include "socket_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace vqx::stream::test {
namespace {

// Both groups have first octet 239, the only first octet the multicast classes accept (see
// GroupOutside239). kWaitMs bounds a receive that should succeed; kQuietMs bounds one that should
// time out, so it is shorter because each expected absence costs its full wait.
constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kGroupA = "239.192.19.110";
constexpr const char* kGroupB = "239.192.19.111";
constexpr unsigned kWaitMs = 1000;
constexpr unsigned kQuietMs = 300;

// Sends `length` pattern bytes and reports whether `receiver` got exactly them.
template <typename Receiver>
bool Arrives(CSimpleUDPSocket& sender, Receiver& receiver, std::size_t length = 64, unsigned waitMs = kWaitMs) {
    // Seed 3 gives bytes 3, 10, 17, ... (seed + 7·i), so a shifted or truncated copy fails the
    // memcmp below.
    const auto sent = Bytes(length, 3);
    sender.SendAll(sent.data(), static_cast<int>(sent.size()));
    // Room for 1500 bytes, more than any datagram here, so a longer arrival shows up as a length
    // mismatch instead of being cut to fit.
    std::vector<std::uint8_t> got(1500, 0);
    const int n = receiver.RecvDatagram(got.data(), static_cast<int>(got.size()), waitMs);
    return n == static_cast<int>(length) && std::memcmp(got.data(), sent.data(), length) == 0;
}

class ParseFailure : public ::testing::TestWithParam<const char*> {};

TEST_P(ParseFailure, RefusedByEveryKind) {
    Reachable<CSimpleUDPSocket> unicast;
    Reachable<CSimpleMulticastSocket> multicast;
    Reachable<CRecvSocket> receiver;
    ASSERT_EQ(unicast.Create(), 0);
    ASSERT_EQ(multicast.Create(), 0);
    ASSERT_EQ(receiver.Create(), 0);
    EXPECT_EQ(unicast.SetDestination(GetParam(), 20500), -1);
    EXPECT_EQ(multicast.SetDestination(GetParam(), 20500), -1);
    EXPECT_EQ(receiver.Bind(GetParam(), 20500), -1);
    // SetMulticastInterface reports refusal as 1, while SetDestination and Bind report it as -1.
    EXPECT_EQ(multicast.SetMulticastInterface(GetParam()), 1);
    EXPECT_EQ(multicast.Close(), 0) << "a sender without destination only closes";
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseFailure, ::testing::Values("255.255.255.255", "no address", "1.2.3.256"));

// Addresses that parse but whose first octet is not 239 give -2, a code distinct from the parse
// failure's -1.
class GroupOutside239 : public ::testing::TestWithParam<const char*> {};

TEST_P(GroupOutside239, RefusedWithoutStoringOrBinding) {
    const unsigned short port = 20501;
    Reachable<CSimpleMulticastSocket> multicast;
    Reachable<CRecvSocket> receiver;
    ASSERT_EQ(multicast.Create(), 0);
    ASSERT_EQ(receiver.Create(), 0);
    EXPECT_EQ(multicast.SetDestination(GetParam(), port), -2);
    EXPECT_EQ(receiver.Bind(GetParam(), port), -2);
    EXPECT_EQ(multicast.Close(), 0);
    EXPECT_EQ(receiver.Close(), 0);

    Reachable<CSimpleUDPSocket> other;
    ASSERT_EQ(other.Create(), 0);
    // A plain UDP Bind ignores its address text, so this only succeeds if the refused Bind left
    // port 20501 unbound.
    EXPECT_EQ(other.Bind("ignored", port), 0) << "the refused Bind left the port free";
}

INSTANTIATE_TEST_SUITE_P(FirstOctets, GroupOutside239, ::testing::Values("224.0.0.251", "232.1.2.3", "233.1.2.3"));

// The multicast sender joins its destination group and hears on the port the system gave it.
// Moving to group B must leave group A.
TEST(MulticastSender, SecondDestinationDropsTheFirstGroup) {
    Reachable<CSimpleMulticastSocket> multicast;
    ASSERT_EQ(multicast.Create(), 0);
    ASSERT_EQ(multicast.SetMulticastInterface(kLoopback), 0);
    ASSERT_EQ(multicast.SetDestination(kGroupA, 20502), 0);
    // getsockname reports the system-chosen port; both helper senders aim their group at it.
    const unsigned short port = multicast.LocalPort();
    ASSERT_NE(port, 0);
    auto toA = NewSender(kGroupA, port);
    auto toB = NewSender(kGroupB, port);
    EXPECT_TRUE(Arrives(*toA, multicast));

    ASSERT_EQ(multicast.SetDestination(kGroupB, 20502), 0);
    EXPECT_FALSE(Arrives(*toA, multicast, 64, kQuietMs));
    EXPECT_TRUE(Arrives(*toB, multicast));
    EXPECT_EQ(multicast.Close(), 0);
}

// Group B is joined directly with setsockopt, so the class's own join of B fails. The result must
// be the join's error, neither 0 nor a parse/range code, and group A must already have been left.
TEST(MulticastSender, FailedSecondJoinLeavesNoGroup) {
    Reachable<CSimpleMulticastSocket> multicast;
    ASSERT_EQ(multicast.Create(), 0);
    ASSERT_EQ(multicast.SetDestination(kGroupA, 20508), 0);
    const unsigned short port = multicast.LocalPort();
    ip_mreq already{};
    already.imr_multiaddr.s_addr = inet_addr(kGroupB);
    already.imr_interface.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(setsockopt(multicast.SocketHandle, IPPROTO_IP, IP_ADD_MEMBERSHIP,
                         reinterpret_cast<const char*>(&already), sizeof already),
              0);

    const int joined = multicast.SetDestination(kGroupB, 20508);
    EXPECT_NE(joined, 0) << "a second join of one group fails";
    EXPECT_NE(joined, -1);
    EXPECT_NE(joined, -2);
    auto toA = NewSender(kGroupA, port);
    EXPECT_FALSE(Arrives(*toA, multicast, 64, kQuietMs)) << "the first group was dropped before the join";
}

TEST(MulticastSender, SendsToItsGroupWithTheTimeToLiveGiven) {
    Reachable<CRecvSocket> receiver;
    ASSERT_EQ(receiver.Create(), 0);
    ASSERT_EQ(receiver.Bind(kGroupA, 20503), 0);
    Reachable<CSimpleMulticastSocket> multicast;
    ASSERT_EQ(multicast.Create(), 0);
    ASSERT_EQ(multicast.SetMulticastInterface(kLoopback), 0);
    ASSERT_EQ(multicast.SetDestination(kGroupA, 20503), 0);

    // The option is read back as one byte, so 256 is expected to arrive as 0, its low byte. The
    // loop ends on 1, and the final send still goes over loopback.
    for (const auto& [ttl, expected] : {std::pair{5, 5}, std::pair{256, 0}, std::pair{1, 1}}) {
        EXPECT_EQ(multicast.SetMulticastTTL(ttl), 0);
        unsigned char value = 0xAA;
        int length = sizeof value;
        ASSERT_EQ(getsockopt(multicast.SocketHandle, IPPROTO_IP, IP_MULTICAST_TTL, reinterpret_cast<char*>(&value),
                             &length),
                  0);
        EXPECT_EQ(value, expected) << "ttl " << ttl;
    }
    // 1332 bytes stay under 1500, so SendAll sends them as a single datagram.
    EXPECT_TRUE(Arrives(multicast, receiver, 1332));
}

// After the rebind only B is heard. After Close, a plain socket bound to the same port hears
// nothing from B, so the membership is gone and the port is free.
TEST(RecvSocket, RebindJoinsTheNewGroupAndCloseLeavesIt) {
    const unsigned short port = 20504;
    Reachable<CRecvSocket> receiver;
    ASSERT_EQ(receiver.Create(), 0);
    ASSERT_EQ(receiver.Bind(kGroupA, port), 0);
    auto toA = NewSender(kGroupA, port);
    auto toB = NewSender(kGroupB, port);
    EXPECT_TRUE(Arrives(*toA, receiver));

    EXPECT_EQ(receiver.Bind(kGroupB, port), 0);
    EXPECT_FALSE(Arrives(*toA, receiver, 64, kQuietMs));
    EXPECT_TRUE(Arrives(*toB, receiver));
    EXPECT_EQ(receiver.Close(), 0);

    Reachable<CSimpleUDPSocket> plain;
    ASSERT_EQ(plain.Create(), 0);
    ASSERT_EQ(plain.Bind("any text", port), 0);
    EXPECT_FALSE(Arrives(*toB, plain, 64, kQuietMs)) << "nobody is in the group any more";
}

// Joins kGroupA with `join`, drops the membership behind the socket's back, and expects Close to report the
// drop's error instead of 0: Close drops the group it remembers.
template <typename Socket, typename Join>
void ExpectCloseReportsTheDrop(Join join) {
    ip_mreq membership{};
    membership.imr_multiaddr.s_addr = inet_addr(kGroupA);
    membership.imr_interface.s_addr = htonl(INADDR_ANY);
    Reachable<Socket> socket;
    ASSERT_EQ(socket.Create(), 0);
    ASSERT_EQ(join(socket), 0);
    // The membership is dropped outside the class, so Close's own drop of the remembered group has
    // nothing to drop and fails.
    ASSERT_EQ(socket.LeaveGroup(membership), 0);
    const int closed = socket.Close();
    EXPECT_NE(closed, 0);
    // -1 is the classes' own refusal code elsewhere in these tests, so this nonzero value must be
    // the drop's error passed through.
    EXPECT_NE(closed, -1);
}

TEST(Close, DropsTheRememberedGroupAndReportsTheDropsError) {
    ExpectCloseReportsTheDrop<CRecvSocket>([](CRecvSocket& s) { return s.Bind(kGroupA, 20509); });
    ExpectCloseReportsTheDrop<CSimpleMulticastSocket>(
        [](CSimpleMulticastSocket& s) { return s.SetDestination(kGroupA, 20509); });
}

// The buffer is filled with 0xEE so any byte a receive did not write can be detected.
class Receiving : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(receiver.Create(), 0);
        // A plain UDP socket ignores the address text and binds the port alone.
        ASSERT_EQ(receiver.Bind("text that is not used", kPort), 0);
        sender = NewSender(kLoopback, kPort);
    }
    static constexpr unsigned short kPort = 20505;
    Reachable<CSimpleUDPSocket> receiver;
    std::unique_ptr<Reachable<CSimpleUDPSocket>> sender;
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(2000, 0xEE);
};

TEST_F(Receiving, TimeOutGivesZero) {
    EXPECT_EQ(receiver.RecvDatagram(buffer.data(), 1472, 0), 0);
    EXPECT_EQ(receiver.RecvDatagram(buffer.data(), 1472, 100), 0);
    // Nothing has been received, so there is no peer to answer and nothing is sent.
    EXPECT_EQ(receiver.ReplyToPeer(buffer.data(), 80), 0) << "no datagram, no peer";
}

TEST_F(Receiving, TimeOutZeroTakesADatagramAlreadyWaiting) {
    const auto sent = Bytes(300, 2);
    ASSERT_EQ(sender->SendAll(sent.data(), 300), 300);
    // select confirms the datagram is queued before timing starts, so the zero-timeout receive
    // does not race its arrival.
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(receiver.SocketHandle, &readable);
    timeval wait{1, 0};
    ASSERT_EQ(select(0, &readable, nullptr, nullptr, &wait), 1) << "the datagram is waiting";
    const DWORD before = GetTickCount();
    EXPECT_EQ(receiver.RecvDatagram(buffer.data(), 1472, 0), 300);
    // No wait of its own: well under the select's second, with room for a loaded machine's scheduling.
    EXPECT_LT(GetTickCount() - before, 500u);
    EXPECT_EQ(std::memcmp(buffer.data(), sent.data(), 300), 0);
    EXPECT_EQ(receiver.ReplyToPeer("ok", 2), 2) << "its sender is remembered";
}

// With capacity 50 and a 200-byte datagram, bytes 0..49 are copied, 200 is returned, and byte 50
// keeps its 0xEE.
TEST_F(Receiving, LongerThanCapacityCopiesCapacityAndReportsFullLength) {
    const auto sent = Bytes(200, 9);
    ASSERT_EQ(sender->SendAll(sent.data(), 200), 200);
    EXPECT_EQ(receiver.RecvDatagram(buffer.data(), 50, kWaitMs), 200);
    EXPECT_EQ(std::memcmp(buffer.data(), sent.data(), 50), 0);
    EXPECT_EQ(buffer[50], 0xEE);
}

// 3100 bytes are sent as 1500 + 1500 + 100, in order, and received one datagram per call.
TEST_F(Receiving, SendAllCutsIntoDatagramsOf1500Bytes) {
    const auto sent = Bytes(3100, 4);
    EXPECT_EQ(sender->SendAll(sent.data(), 3100), 3100);
    for (const auto& [from, length] : {std::pair{0, 1500}, std::pair{1500, 1500}, std::pair{3000, 100}}) {
        ASSERT_EQ(receiver.RecvDatagram(buffer.data(), 1500, kWaitMs), length);
        EXPECT_EQ(std::memcmp(buffer.data(), sent.data() + from, static_cast<std::size_t>(length)), 0);
    }
}

// sendto bypasses SendAll's cutting, so a single 1600-byte datagram arrives. The receiver returns
// 0, writes nothing, and keeps no peer.
TEST_F(Receiving, DatagramLongerThan1500BytesGivesZeroAndNoPeer) {
    const auto sent = Bytes(1600, 1);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    to.sin_addr.s_addr = inet_addr(kLoopback);
    ASSERT_EQ(sendto(sender->SocketHandle, reinterpret_cast<const char*>(sent.data()), 1600, 0,
                     reinterpret_cast<sockaddr*>(&to), sizeof to),
              1600);
    EXPECT_EQ(receiver.RecvDatagram(buffer.data(), 1472, kWaitMs), 0);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0xEE; }))
        << "the caller's buffer is as it was";
    EXPECT_EQ(receiver.ReplyToPeer(buffer.data(), 80), 0);
}

TEST_F(Receiving, EachSenderIsAnsweredOnce) {
    const auto request = Bytes(100, 5);
    ASSERT_EQ(sender->SendAll(request.data(), 100), 100);
    ASSERT_EQ(receiver.RecvDatagram(buffer.data(), 1472, kWaitMs), 100);
    const auto reply = Bytes(80, 6);
    EXPECT_EQ(receiver.ReplyToPeer(reply.data(), 80), 80);
    // The peer is forgotten after one reply, so a second reply sends nothing.
    EXPECT_EQ(receiver.ReplyToPeer(reply.data(), 80), 0);

    std::vector<std::uint8_t> got(1500, 0);
    ASSERT_EQ(sender->RecvDatagram(got.data(), 1500, kWaitMs), 80);
    EXPECT_EQ(std::memcmp(got.data(), reply.data(), 80), 0);
    // The unicast sender also receives on its system-given port, which is where the reply arrives.
    EXPECT_EQ(sender->RecvDatagram(got.data(), 1500, kQuietMs), 0) << "only one reply";
}

TEST_F(Receiving, EmptyDatagramGivesZeroButRemembersItsSender) {
    // SendAll with length 0 reports 0. The raw sendto below is what puts an empty datagram on the
    // wire.
    ASSERT_EQ(sender->SendAll("", 0), 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    to.sin_addr.s_addr = inet_addr(kLoopback);
    ASSERT_EQ(sendto(sender->SocketHandle, "", 0, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    // An empty datagram returns 0, like a timeout, but its sender is remembered and can still be
    // answered.
    EXPECT_EQ(receiver.RecvDatagram(buffer.data(), 1472, kWaitMs), 0);
    EXPECT_EQ(receiver.ReplyToPeer("ok", 2), 2);
    std::vector<std::uint8_t> got(16, 0);
    EXPECT_EQ(sender->RecvDatagram(got.data(), 16, kWaitMs), 2);
}

TEST(ReceiveBuffer, SizeIsSetAndCheckedAgainstWhatTheSystemReports) {
    Reachable<CRecvSocket> receiver;
    // Before Create there is no socket, and -1 is returned.
    EXPECT_EQ(receiver.SetRecvBufferSize(6291456), -1) << "no socket yet";
    ASSERT_EQ(receiver.Create(), 0);
    EXPECT_EQ(receiver.SetRecvBufferSize(6291456), 0);
    int value = 0;
    int length = sizeof value;
    ASSERT_EQ(getsockopt(receiver.SocketHandle, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&value), &length), 0);
    // The size read back must equal the size requested exactly.
    EXPECT_EQ(value, 6291456);
}

// Destroying one socket object while others exist must not stop networking for them.
TEST(Lifetime, WinsockStaysStartedWhileAnySocketObjectExists) {
    auto first = std::make_unique<CSimpleUDPSocket>();
    auto second = NewSender(kLoopback, 20506);
    Reachable<CSimpleUDPSocket> receiver;
    ASSERT_EQ(receiver.Create(), 0);
    // An empty address text is also ignored by a plain Bind.
    ASSERT_EQ(receiver.Bind("", 20506), 0);
    first.reset();
    EXPECT_TRUE(Arrives(*second, receiver));
}

// On a unicast socket, Open and the multicast calls return 0 without creating a socket.
// SetDestination then accepts a group outside 239 as well.
TEST(UnicastSocket, MulticastOperationsDoNothing) {
    Reachable<CSimpleUDPSocket> unicast;
    EXPECT_EQ(unicast.Open("239.192.19.100", 20507), 0);
    EXPECT_EQ(unicast.SetMulticastInterface("not parsed"), 0);
    EXPECT_EQ(unicast.SetMulticastTTL(7), 0);
    EXPECT_EQ(unicast.SocketHandle, INVALID_SOCKET);
    ASSERT_EQ(unicast.Create(), 0);
    EXPECT_EQ(unicast.SetDestination("225.1.2.3", 20507), 0) << "any address is accepted";
}

}  // namespace
}  // namespace vqx::stream::test
