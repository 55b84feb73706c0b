#pragma once
// CvqxEncoder: top-down planar YUV 4:2:0 frames in, one MPEG-4 Part 2 VOP per frame out ("MP4V").
#include "codec_transform.h"
#include "kit/codec/umc_media_data.h"
#include "kit/codec/umc_mpeg4_video_encoder.h"
#include "kit/codec/umc_video_data.h"

namespace vqx::codec {

class CvqxEncoder : public CvqxCodecTransform, public IKsPropertySet {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    ~CvqxEncoder() override;

    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;
    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* pReceivePin) override;
    HRESULT BreakConnect(PIN_DIRECTION direction) override;

    // IKsPropertySet: the bit rate as 4 bytes under vqxEncoderPropSet, any property id.
    STDMETHODIMP Set(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                     LPVOID pPropData, DWORD cbPropData) override;
    STDMETHODIMP Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                     LPVOID pPropData, DWORD cbPropData, DWORD* pcbReturned) override;
    STDMETHODIMP QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport) override;

private:
    explicit CvqxEncoder(LPUNKNOWN pUnk);

    void ConfigureEncoder();
    // The scratch buffer for one coded frame, grown to at least bytes; false when memory runs out.
    bool ReserveCodedBuffer(LONG bytes);

    VIDEOINFOHEADER m_inputHeader;
    UINT32 m_targetBitRate = 8000000;
    UMC::MPEG4EncoderParams m_encoderParams;
    UMC::MPEG4VideoEncoder m_encoder;
    UMC::VideoData m_inputFrame;
    UMC::MediaData m_codedData;
    INT32 m_frameBytes = 0;
    BYTE* m_codedBuffer = nullptr;  // kit aligned buffer
    LONG m_codedBufferBytes = 0;
    bool m_reconnectOutput = false;  // the input connects with a new size while the output is connected
};

}  // namespace vqx::codec
