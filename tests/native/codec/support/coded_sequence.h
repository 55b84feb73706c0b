#pragma once
// Codes frames of the moving test picture through the kit, one coded frame per input frame.

#include <cstdint>
#include <vector>

#include "test_picture.h"
#include "umc_mpeg4_video_encoder.h"

namespace vqx::test {

struct CodedFrame {
    UMC::Status status = UMC::UMC_OK;
    std::vector<std::uint8_t> bytes;
};

class CodedSequence {
public:
    // Starts the encoder; Status() holds the Init status.
    explicit CodedSequence(const UMC::MPEG4EncoderParams& params);

    // Codes the next frame of the picture into a buffer of one raw frame's size.
    const CodedFrame& CodeNext();

    UMC::Status InitStatus() const { return m_initStatus; }
    const MovingPicture& Picture() const { return m_picture; }
    // The raw frame last coded.
    const std::vector<std::uint8_t>& LastRawFrame() const { return m_raw; }
    UMC::MPEG4VideoEncoder& Encoder() { return m_encoder; }

private:
    MovingPicture m_picture;
    UMC::MPEG4VideoEncoder m_encoder;
    UMC::Status m_initStatus;
    UMC::VideoData m_frame;
    std::vector<std::uint8_t> m_raw;
    CodedFrame m_coded;
    int m_index = 0;
};

// The settings the encoder filter gives the kit: rate control at bitRate, repeat headers, the kit's threads.
UMC::MPEG4EncoderParams FilterLikeParams(int width, int height, std::uint32_t bitRate, int iVopDistance,
                                         double frameRate);

}  // namespace vqx::test
