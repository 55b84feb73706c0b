#pragma once
// CvqxDecoder: one MPEG-4 Part 2 coded frame per sample in, a bottom-up RGB picture in the display's
// pixel format (fixed at construction) out.
#include "codec_transform.h"
#include "core/decoder_output.h"
#include "kit/codec/umc_media_data.h"
#include "kit/codec/umc_mpeg4_video_decoder.h"
#include "kit/codec/umc_video_data.h"

namespace vqx::codec {

class CvqxDecoder : public CvqxCodecTransform {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CvqxDecoder() override = default;

    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;
    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* pReceivePin) override;

private:
    explicit CvqxDecoder(LPUNKNOWN pUnk);

    VIDEOINFOHEADER m_inputHeader;
    OutputPixelFormat m_outputFormat;
    INT32 m_frameBytes = 0;
    UMC::VideoDecoderParams m_decoderParams;
    UMC::MPEG4VideoDecoder m_decoder;
    UMC::MediaData m_codedData;
    UMC::VideoData m_outputFrame;
};

}  // namespace vqx::codec
