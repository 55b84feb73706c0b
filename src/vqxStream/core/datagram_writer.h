#pragma once
// Cuts one coded frame into stream datagrams and hands each to a send function.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/frame_rules.h"

namespace vqx::stream {

// Results of SendFrame, as the send filter returns them to its renderer base.
constexpr std::int32_t kFrameSent = 0;       // S_OK: at least one datagram went to the send function
constexpr std::int32_t kNothingToSend = 1;   // S_FALSE: empty frame, or one too long for the format

// A non-owning reference to "send these bytes as one datagram"; its result is not used.
class DatagramSend {
public:
    template <typename Function,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<Function>, DatagramSend>>>
    DatagramSend(Function&& function)  // NOLINT: implicit, so that a lambda can be passed directly
        : context_(const_cast<void*>(static_cast<const void*>(&function))), call_(&Call<Function>) {}

    void operator()(const std::uint8_t* data, int length) const { call_(context_, data, length); }

private:
    template <typename Function>
    static void Call(void* context, const std::uint8_t* data, int length) {
        (*static_cast<std::remove_reference_t<Function>*>(context))(data, length);
    }

    void* context_;
    void (*call_)(void*, const std::uint8_t*, int);
};

// Header builders; each calls the one before it. `datagram` holds at least kDatagramBufferSize bytes.
void BuildBaseHeader(std::uint8_t* datagram);
void BuildCommandHeader(std::uint8_t* datagram);  // takes the next process-wide sequence number
void BuildVideoSubHeader(std::uint8_t* datagram);
// Fragment `index` of `frame`: its fields and payload. Returns the datagram's length.
std::size_t BuildFragment(std::uint8_t* datagram, const std::uint8_t* frame, std::uint32_t frameLength,
                          std::uint32_t index, std::uint16_t fragmentCount);

// What every handled frame advances, sent or not: `frameCounter` by one and the process-wide time-stamp
// accumulator by the whole frames per second of `avgTimePerFrame`.
void AdvanceFrame(std::uint16_t& frameCounter, std::int64_t avgTimePerFrame);

// Sends `frame` as ceil(frameLength / 1200) datagrams in fragment order, then advances `frameCounter` and the
// process-wide time-stamp accumulator. A frame of 0 bytes, or longer than kMaxFrameLength, sends nothing,
// changes no counter and gives kNothingToSend.
std::int32_t SendFrame(const std::uint8_t* frame, std::uint32_t frameLength, std::int32_t codedWidth,
                       std::int32_t codedHeight, std::int64_t avgTimePerFrame, std::uint16_t& frameCounter,
                       DatagramSend send);

}  // namespace vqx::stream
