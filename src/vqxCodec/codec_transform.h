#pragma once
// What the encoder and decoder filters share: the VIDEOINFOHEADER checks, the copy of the input header,
// the output buffer negotiation and the test that a new input size may be taken.
#include "streams.h"

namespace vqx::codec {

constexpr ULONG kVideoInfoHeaderBytes = sizeof(VIDEOINFOHEADER);  // 88
constexpr ULONG kVideoInfoBytes = sizeof(VIDEOINFO);              // 1128
static_assert(kVideoInfoHeaderBytes == 88 && kVideoInfoBytes == 1128, "VIDEOINFO layout");

class CvqxCodecTransform : public CTransformFilter {
protected:
    CvqxCodecTransform(LPUNKNOWN pUnk, REFCLSID clsid) : CTransformFilter(nullptr, pUnk, clsid) {}

    // One buffer of the input connection's sample size (0 for variable-size samples).
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pprop) override;

    // The first 88 bytes of the input connection's format block into header (zeroed when it has fewer).
    void CopyInputHeader(VIDEOINFOHEADER* header);

    // The filter's state, asked with a 100 ms wait, is State_Stopped.
    bool IsStoppedNow();
    // A new input size: S_OK only while the filter is stopped and the output pin accepts the type.
    HRESULT AcceptNewInputSize(const CMediaType* mtIn);
    // True inside the output pin's check that AcceptNewInputSize asked for.
    bool CheckingOutput() const { return m_queryingOutput; }

private:
    bool m_queryingOutput = false;  // the output pin's own check of the input type is running
};

}  // namespace vqx::codec
