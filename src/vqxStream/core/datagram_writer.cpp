/*
 * Builds stream datagrams in layers, each builder calling the one before it: fixed header fields,
 * then a sequence number from the process-wide counter, then the video sub-header, then one
 * fragment's position fields and payload. SendFrame works out the fragment count, resolution and
 * time stamp once per frame. It builds every fragment in one stack buffer and adds the per-frame
 * fields after BuildFragment, then passes each datagram to the send function. After the last
 * fragment, the frame counter and the shared time-stamp accumulator advance, so all fragments of a
 * frame carry one frame number and one time stamp, while each datagram takes its own sequence
 * number.
 */
#include "core/datagram_writer.h"

#include "core/datagram_format.h"
#include "core/stream_counters.h"

#include <algorithm>
#include <cstring>

namespace vqx::stream {

void BuildBaseHeader(std::uint8_t* datagram) {
    // Only the header needs clearing: the payload overwrites what follows it, and nothing beyond is sent.
    std::memset(datagram, 0, kHeaderSize);
    const std::uint8_t magic[] = {'K', 'T', 0x02, 'Q'};
    std::memcpy(datagram + offset::kMagic, magic, sizeof magic);
    StoreU16(datagram + offset::kReserved6, 123);
    // 1296 is the length from offset 36 of a full 1332-byte datagram; only the command length at
    // offset 44 is later set from the fragment's payload.
    StoreU16(datagram + offset::kPacketLength, kPacketLengthValue);
    std::memset(datagram + offset::kDestinationId, 0xFF, 6);
    datagram[offset::kReserved36] = 1;
    datagram[offset::kMessageClass] = 3;
    StoreU16(datagram + offset::kReserved38, 10);
}

void BuildCommandHeader(std::uint8_t* datagram) {
    BuildBaseHeader(datagram);
    // One value is taken and written to both sequence fields, so they match within a datagram;
    // taking it twice would give two different numbers.
    const std::uint16_t sequence = TakeDatagramSequence();
    StoreU16(datagram + offset::kSequence, sequence);
    std::memcpy(datagram + offset::kTag, "Q3M", 4);
    StoreU16(datagram + offset::kReserved52, 1);
    StoreU16(datagram + offset::kReserved58, 1);
    StoreU16(datagram + offset::kPayloadKind, kPayloadKindVideo);
    StoreU16(datagram + offset::kBlockLength, kBlockLengthValue);
    StoreU16(datagram + offset::kReserved64, 1);
    StoreU16(datagram + offset::kCommand, CMD_VIDEO);
    StoreU16(datagram + offset::kCommandSequence, sequence);
}

void BuildVideoSubHeader(std::uint8_t* datagram) {
    BuildCommandHeader(datagram);
    StoreU16(datagram + offset::kVideoFlags, VF_VIDEO_DATA);
    datagram[offset::kReserved88] = 1;
    datagram[offset::kReserved90] = 0xFF;
    datagram[offset::kReserved91] = 0;
    datagram[offset::kReserved92] = 1;
    datagram[offset::kReserved93] = 0xFF;
}

std::size_t BuildFragment(std::uint8_t* datagram, const std::uint8_t* frame, std::uint32_t frameLength,
                          std::uint32_t index, std::uint16_t fragmentCount) {
    BuildVideoSubHeader(datagram);
    // Needs index < fragmentCount, so that fragmentOffset stays below frameLength. For a 2500-byte
    // frame: index 1 gives offset 1200, remaining 1300 and payload 1200; index 2 gives offset
    // 2400, remaining 100, payload 100 and the last-fragment flag. A 2400-byte frame's index 1
    // leaves exactly 1200, which is also marked last.
    const std::uint32_t fragmentOffset = index * static_cast<std::uint32_t>(kMaxPayload);
    const std::uint32_t remaining = frameLength - fragmentOffset;
    const auto payloadLength = static_cast<std::uint16_t>(std::min<std::uint32_t>(kMaxPayload, remaining));
    if (remaining <= kMaxPayload) {
        StoreU16(datagram + offset::kVideoFlags, LoadU16(datagram + offset::kVideoFlags) | VF_LAST_FRAGMENT);
    }
    StoreU16(datagram + offset::kPayloadLength, payloadLength);
    StoreU32(datagram + offset::kFragmentOffset, fragmentOffset);
    StoreU32(datagram + offset::kFrameLength, frameLength);
    StoreU16(datagram + offset::kFragmentCount, fragmentCount);
    StoreU16(datagram + offset::kFragmentNumber, static_cast<std::uint16_t>(index + 1));
    StoreU16(datagram + offset::kFragmentTotal, fragmentCount);
    // 84 is the header's 132 bytes less the 48 before the tag, so a full 1200-byte payload gives
    // 1284.
    StoreU16(datagram + offset::kCommandLength, static_cast<std::uint16_t>(payloadLength + kCommandLengthBase));
    std::memcpy(datagram + kHeaderSize, frame + fragmentOffset, payloadLength);
    return kHeaderSize + payloadLength;
}

// For avgTimePerFrame 333333 (about 30 fps), FrameStep gives 30, which is added to the
// accumulator.
void AdvanceFrame(std::uint16_t& frameCounter, std::int64_t avgTimePerFrame) {
    ++frameCounter;
    AdvanceTimeStamp(FrameStep(avgTimePerFrame));
}

std::int32_t SendFrame(const std::uint8_t* frame, std::uint32_t frameLength, std::int32_t codedWidth,
                       std::int32_t codedHeight, std::int64_t avgTimePerFrame, std::uint16_t& frameCounter,
                       DatagramSend send) {
    // The upper bound, 65535 × 1200, keeps the fragment count inside 16 bits, so the cast below
    // never truncates.
    if (frameLength == 0 || frameLength > kMaxFrameLength) {
        return kNothingToSend;
    }
    // A ceiling division: 2500 bytes gives 2 + 1 = 3 fragments, and 2400 bytes gives 2.
    const auto fragmentCount =
        static_cast<std::uint16_t>(frameLength / kMaxPayload + (frameLength % kMaxPayload != 0 ? 1 : 0));
    const Resolution resolution = ResolutionFor(codedWidth, codedHeight);
    const std::uint32_t timeStamp = CurrentTimeStamp();
    // The first-frame flag goes on every fragment while the counter is 0, which includes whenever
    // the 16-bit counter wraps back to 0.
    const std::uint16_t frameFlags = frameCounter == 0 ? VF_FIRST_FRAME : 0;

    std::uint8_t datagram[kDatagramBufferSize];
    for (std::uint32_t index = 0; index < fragmentCount; ++index) {
        const std::size_t length = BuildFragment(datagram, frame, frameLength, index, fragmentCount);
        // These fields are set after BuildFragment because it clears and rebuilds the whole header
        // for each fragment. ORing keeps the video-data and last-fragment bits it wrote.
        const std::uint16_t flags = frameFlags | (index == 0 ? VF_FIRST_FRAGMENT : 0);
        StoreU16(datagram + offset::kVideoFlags, LoadU16(datagram + offset::kVideoFlags) | flags);
        StoreU16(datagram + offset::kFrameNumber, frameCounter);
        StoreU16(datagram + offset::kDisplayWidth, resolution.displayWidth);
        StoreU16(datagram + offset::kDisplayHeight, resolution.displayHeight);
        datagram[offset::kResolutionCode] = resolution.code;
        StoreU32(datagram + offset::kTimeStamp, timeStamp);
        send(datagram, static_cast<int>(length));
    }
    // Runs once after all fragments, so the counter and time stamp advance per frame, not per
    // datagram.
    AdvanceFrame(frameCounter, avgTimePerFrame);
    return kFrameSent;
}

}  // namespace vqx::stream
