// Frames of 1 byte to 200 KB go out back to back through a multicast sender and come back, reassembled by the
// loop on a receive socket, byte for byte; a command datagram among them is answered.
#include "core/datagram_format.h"
#include "core/datagram_writer.h"
#include "core/frame_reassembly.h"
#include "socket_access.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

namespace vqx::stream::test {
namespace {

constexpr const char* kGroup = "239.192.19.107";
constexpr unsigned short kPort = 20510;
// 6 MiB: all frames, about 1 MB in total, are sent before any is read, so the receive buffer must
// hold all their datagrams at once.
constexpr int kReceiveBuffer = 6291456;
// Larger than the largest frame (204800 bytes), leaving room after it for the 0xEE guard byte.
constexpr std::uint32_t kSampleSize = 256 * 1024;

// Connects the reassembly loop to the receive socket and keeps the length it reports, so the test
// can check it.
class SocketPorts : public ReassemblyPorts {
public:
    explicit SocketPorts(CSimpleUDPSocket& socket) : socket_(socket) {}
    int ReceiveDatagram(std::uint8_t* buffer, int capacity, std::uint32_t timeoutMs) override {
        return socket_.RecvDatagram(buffer, capacity, timeoutMs);
    }
    void ReplyToSender(const std::uint8_t* reply, int length) override { socket_.ReplyToPeer(reply, length); }
    void SetDataLength(std::uint32_t length) override { dataLength = length; }
    std::uint32_t NowMs() override { return GetTickCount(); }

    std::uint32_t dataLength = 0;

private:
    CSimpleUDPSocket& socket_;
};

std::vector<std::uint8_t> CommandDatagram() {
    std::vector<std::uint8_t> command = Bytes(100, 77);
    command[60] = 2;  // not a payload to copy
    command[61] = 0;
    command[66] = 0x01;  // no CMD_NO_REPLY: an answer is wanted
    command[67] = 0x00;
    command[80] = 0;
    command[81] = 0;
    return command;
}

TEST(LoopbackStream, EveryFrameArrivesByteIdentical) {
    Reachable<CRecvSocket> receiver;
    ASSERT_EQ(receiver.Create(), 0);
    ASSERT_EQ(receiver.SetRecvBufferSize(kReceiveBuffer), 0);
    ASSERT_EQ(receiver.Bind(kGroup, kPort), 0);

    Reachable<CSimpleMulticastSocket> sender;
    ASSERT_EQ(sender.Create(), 0);
    ASSERT_EQ(sender.SetMulticastInterface("127.0.0.1"), 0);
    ASSERT_EQ(sender.SetMulticastTTL(1), 0);
    ASSERT_EQ(sender.SetDestination(kGroup, kPort), 0);
    auto commander = NewSender(kGroup, kPort);

    // The lengths sit on and beside 1200, 2400, 65536 and 131072, and end at 204800, which is 200
    // KB.
    const std::uint32_t lengths[] = {1,     2,     1199,  1200,  1201,  2399,   2400,   2401,   3000,
                                     12345, 40000, 65536, 99999, 100000, 131072, 150001, 199999, 204800};
    // The command goes out after the first nine frames, while more frames are still to come.
    constexpr std::size_t kCommandBefore = 9;
    std::vector<std::vector<std::uint8_t>> frames;
    std::uint16_t frameCounter = 0;
    auto send = [&](const std::uint8_t* data, int length) { sender.SendAll(data, length); };
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        if (i == kCommandBefore) {
            const auto command = CommandDatagram();
            ASSERT_EQ(commander->SendAll(command.data(), static_cast<int>(command.size())), 100);
        }
        frames.push_back(Bytes(lengths[i], static_cast<std::uint8_t>(i)));
        ASSERT_EQ(SendFrame(frames.back().data(), lengths[i], 1920, 1088, 333333, frameCounter, send), kFrameSent);
    }

    SocketPorts ports(receiver);
    std::unique_ptr<std::uint8_t[][kDatagramBufferSize]> datagram(new std::uint8_t[1][kDatagramBufferSize]);
    std::vector<std::uint8_t> sample(kSampleSize);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(lengths[i]);
        // The buffer is refilled with 0xEE before each frame, so any byte written past the frame's
        // end shows at sample[length].
        std::fill(sample.begin(), sample.end(), 0xEE);
        // Each call must end on a frame's last fragment. The command among the frames is answered
        // inside these calls and never comes back as a frame.
        ASSERT_EQ(FillFrame(ports, datagram[0], sample.data(), kSampleSize, true), FillEnd::LastFragment);
        ASSERT_EQ(ports.dataLength, lengths[i]);
        EXPECT_TRUE(std::equal(frames[i].begin(), frames[i].end(), sample.begin()));
        EXPECT_EQ(sample[lengths[i]], 0xEE);
    }

    std::vector<std::uint8_t> reply(1500, 0);
    // The answer is one 80-byte datagram, read within 1000 ms.
    ASSERT_EQ(commander->RecvDatagram(reply.data(), 1500, 1000), 80);
    // The command code 0x0001 comes back with its high bit set, as 0x8001.
    EXPECT_EQ(reply[66] | reply[67] << 8, 0x8001);
    // The expected value is 0x80 | 98, that is, 0xE2.
    EXPECT_EQ(reply[3], 0x80 | (77 + 3 * 7));

    EXPECT_EQ(sender.Close(), 0);
    EXPECT_EQ(receiver.Close(), 0);
}

}  // namespace
}  // namespace vqx::stream::test
