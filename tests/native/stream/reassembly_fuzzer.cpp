// Feeds arbitrary datagram sequences to the reassembly loop. Input: one byte of options (bit 0 accept video),
// two bytes of sample size, then records of two length bytes (11 bits), one clock-step byte and the datagram.
#include "core/frame_reassembly.h"

#include "scripted_ports.h"

#include <cstdlib>
#include <memory>

using vqx::stream::kDatagramBufferSize;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const bool acceptVideo = (data[0] & 1) != 0;
    const std::uint32_t frameSize = static_cast<std::uint32_t>(data[1] | data[2] << 8);
    vqx::stream::test::ScriptedPorts ports(static_cast<std::uint32_t>(data[0]) << 24);
    std::size_t at = 3;
    while (at + 3 <= size) {
        const std::size_t length = static_cast<std::size_t>((data[at] | data[at + 1] << 8) & 0x7FF);
        const std::uint32_t stepMs = data[at + 2] * 8u;
        at += 3;
        const std::size_t taken = std::min(length, size - at);
        const bool reportLonger = (data[at - 2] & 0x80) != 0;
        ports.Add(std::vector<std::uint8_t>(data + at, data + at + taken), stepMs,
                  reportLonger ? static_cast<int>(taken + 100) : -1);
        at += taken;
    }
    // Exact-sized heap buffers, so that any access outside them is caught.
    std::unique_ptr<std::uint8_t[]> frame(new std::uint8_t[frameSize == 0 ? 1 : frameSize]);
    std::unique_ptr<std::uint8_t[][kDatagramBufferSize]> datagram(new std::uint8_t[1][kDatagramBufferSize]);
    while (!ports.script.empty()) {
        ports.dataLength.reset();
        ports.replies.clear();
        vqx::stream::FillFrame(ports, datagram[0], frame.get(), frameSize, acceptVideo);
        if (ports.dataLength && *ports.dataLength > frameSize) {
            std::abort();
        }
        for (const auto& reply : ports.replies) {
            if (reply.size() != vqx::stream::kCommandHeaderSize) {
                std::abort();
            }
        }
    }
    return 0;
}
