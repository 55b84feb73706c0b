/*
 * Drives the encoder one frame at a time over the moving test picture, and builds the encoder
 * settings the tests share. Each CodeNext renders the next picture index into the raw buffer that
 * m_frame points at, codes it into m_coded, and trims the coded bytes to what the encoder wrote.
 */
#include "coded_sequence.h"

namespace vqx::test {

// Non-positive sizes fall back to 2x2 for the picture only, while Init still gets params as given.
// The initializers rely on declaration order: m_encoder exists before Init runs, and m_raw is
// sized from m_picture.
CodedSequence::CodedSequence(const UMC::MPEG4EncoderParams& params)
    : m_picture(params.width > 0 ? params.width : 2, params.height > 0 ? params.height : 2),
      m_initStatus(m_encoder.Init(&params)),
      m_raw(m_picture.FrameBytes()) {
    m_frame.Init(m_picture.Width(), m_picture.Height(), UMC::YUV420);
    m_frame.SetBufferPointer(m_raw.data(), m_raw.size());
    m_coded.bytes.reserve(m_raw.size());
}

const CodedFrame& CodedSequence::CodeNext() {
    m_picture.Render(m_index++, m_raw.data());
    // The output buffer is one raw frame long before coding. It is then cut to the encoder's data
    // size, so the frame returned is overwritten by the next call.
    m_coded.bytes.resize(m_raw.size());
    UMC::MediaData out;
    out.SetBufferPointer(m_coded.bytes.data(), m_coded.bytes.size());
    m_coded.status = m_encoder.GetFrame(&m_frame, &out);
    m_coded.bytes.resize(out.GetDataSize());
    return m_coded;
}

UMC::MPEG4EncoderParams FilterLikeParams(int width, int height, std::uint32_t bitRate, int iVopDistance,
                                         double frameRate) {
    UMC::MPEG4EncoderParams params;
    params.width = width;
    params.height = height;
    params.colorFormat = UMC::YUV420;
    params.bitRate = bitRate;
    params.rateControlMode = 0;
    params.numThreads = 0;
    params.repeatHeaders = true;
    params.IVOPdist = iVopDistance;
    params.frameRate = frameRate;
    return params;
}

}  // namespace vqx::test
