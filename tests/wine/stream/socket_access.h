#pragma once
// Test helpers: socket classes with their handle in reach, plain sockets to talk to them, and addresses.

#include "socket/simple_socket.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vqx::stream::test {

template <typename Socket>
class Reachable : public Socket {
public:
    using Socket::SocketHandle;

    int Close() override {
        closed_ = true;
        return Socket::Close();
    }
    ~Reachable() override {
        if (!closed_) {
            Socket::Close();
        }
    }

    unsigned short LocalPort() const {
        sockaddr_in local{};
        int length = sizeof local;
        getsockname(SocketHandle, reinterpret_cast<sockaddr*>(&local), &length);
        return ntohs(local.sin_port);
    }

private:
    bool closed_ = false;
};

// A unicast socket that sends to `address`:`port`; it can also hear replies on the port the system gives it.
inline std::unique_ptr<Reachable<CSimpleUDPSocket>> NewSender(const char* address, unsigned short port) {
    auto sender = std::make_unique<Reachable<CSimpleUDPSocket>>();
    sender->Create();
    sender->SetDestination(address, port);
    return sender;
}

inline std::vector<std::uint8_t> Bytes(std::size_t length, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 8));
    }
    return bytes;
}

}  // namespace vqx::stream::test
