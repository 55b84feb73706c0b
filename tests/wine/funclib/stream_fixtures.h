#pragma once
// Contexts of a fresh vqxOpen on a graph record of the test's own, and a sender of stream headers, for the
// tests of the stream exports.
#include "socket/simple_socket.h"  // winsock2.h before windows.h

#include <atomic>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <thread>

#include "graph_helpers_fixture.h"
#include "popup_window.h"
#include "vqxFuncLib.h"

namespace funclib_test {

// The context of a fresh vqxOpen, on the fixture's graph record.
class StreamFailures : public GraphHelpers {
protected:
    void SetUp() override {
        GraphHelpers::SetUp();
        const char anyAddress[16] = "0.0.0.0";
        context_.config = vqx::ConfigStore::Defaults(anyAddress);
    }
    vqxHandle Handle() { return &context_; }
    void ExpectEntries(std::initializer_list<const wchar_t*> names) {
        ASSERT_EQ(Record()->entryCount, static_cast<int>(names.size()));
        int i = 0;
        for (const wchar_t* name : names) EXPECT_STREQ(Record()->entries[i++]->name, name);
    }
};

// Sends a stream header (display 800 x 600) to a group every 20 ms while it lives.
class GroupTalker {
public:
    GroupTalker(const char* group, std::uint16_t port) {
        m_socket.Create();
        m_socket.SetDestination(group, port);
        m_thread = std::thread([this] {
            std::uint8_t header[132] = {};
            header[84] = 800 & 0xFF;
            header[85] = 800 >> 8;
            header[86] = 600 & 0xFF;
            header[87] = 600 >> 8;
            while (!m_stop) {
                m_socket.SendAll(header, sizeof header);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~GroupTalker() {
        m_stop = true;
        m_thread.join();
        m_socket.Close();
    }

private:
    CSimpleMulticastSocket m_socket;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class RecvFailures : public StreamFailures {
protected:
    void SetUp() override {
        StreamFailures::SetUp();
        m_owner = MakePopupWindow(L"vqxFailureOwner", DefWindowProcW,
                                  static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 0, 0, 320, 240);
    }
    void TearDown() override {
        StreamFailures::TearDown();
        DestroyWindow(m_owner);
    }
    // Listens on group `channel` (239.192.19.(100 + channel)) at `port`.
    void Listen(std::uint16_t channel, std::uint16_t port) { context_.config.recvChannel = {channel, port}; }
    HWND m_owner = nullptr;
};

}  // namespace funclib_test
