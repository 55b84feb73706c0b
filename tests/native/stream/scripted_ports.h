#pragma once
// Test helpers: a reassembly surrounding that plays a script of datagrams against a fake millisecond clock.

#include "core/frame_reassembly.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

namespace vqx::stream::test {

struct ScriptStep {
    std::vector<std::uint8_t> bytes;  // what the receive keeps (up to its capacity)
    std::uint32_t elapsedMs = 0;      // clock advance before the datagram arrives
    int reportedLength = -1;          // the full length the receive reports; -1: bytes.size()
};

class ScriptedPorts : public ReassemblyPorts {
public:
    explicit ScriptedPorts(std::uint32_t startMs = 1000) : clock(startMs) {}

    int ReceiveDatagram(std::uint8_t* buffer, int capacity, std::uint32_t timeoutMs) override {
        ++receives;
        if (script.empty()) {
            clock += timeoutMs;
            return 0;
        }
        const ScriptStep step = std::move(script.front());
        script.pop_front();
        clock += step.elapsedMs;
        const std::size_t kept = std::min(step.bytes.size(), static_cast<std::size_t>(capacity));
        if (kept > 0) {
            std::memcpy(buffer, step.bytes.data(), kept);
        }
        return step.reportedLength >= 0 ? step.reportedLength : static_cast<int>(step.bytes.size());
    }
    void ReplyToSender(const std::uint8_t* reply, int length) override { replies.emplace_back(reply, reply + length); }
    void SetDataLength(std::uint32_t length) override { dataLength = length; }
    std::uint32_t NowMs() override { return clock; }

    void Add(std::vector<std::uint8_t> bytes, std::uint32_t elapsedMs = 0, int reportedLength = -1) {
        script.push_back({std::move(bytes), elapsedMs, reportedLength});
    }

    std::deque<ScriptStep> script;
    std::uint32_t clock;
    int receives = 0;
    std::vector<std::vector<std::uint8_t>> replies;
    std::optional<std::uint32_t> dataLength;
};

}  // namespace vqx::stream::test
