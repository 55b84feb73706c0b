/*
 * Pieces shared by the encoder and decoder filters, all read from the input pin's current media
 * type. DecideBufferSize asks the allocator for one buffer of the input's fixed sample size,
 * CopyInputHeader takes the first bytes of its format block, and AcceptNewInputSize lets a size
 * change through only while stopped and once the output pin accepts it, with a flag that answers
 * the output pin's nested check.
 */
#include "codec_transform.h"

#include <cstring>

namespace vqx::codec {

HRESULT CvqxCodecTransform::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pprop) {
    // Without an input type there is no sample size to ask for.
    if (!m_pInput->IsConnected()) return E_FAIL;
    const CMediaType& input = m_pInput->CurrentMediaType();
    pprop->cBuffers = 1;
    // E.g. RGB32 at 640 x 480 asks for 1228800 bytes; variable-size input asks for 0.
    pprop->cbBuffer = input.IsFixedSize() ? static_cast<LONG>(input.GetSampleSize()) : 0;
    ALLOCATOR_PROPERTIES actual = {};
    const HRESULT hr = pAllocator->SetProperties(pprop, &actual);
    if (FAILED(hr)) return hr;
    // The allocator may grant less than asked; either shortfall fails the negotiation.
    if (actual.cBuffers < pprop->cBuffers || actual.cbBuffer < pprop->cbBuffer) return E_FAIL;
    return S_OK;
}

void CvqxCodecTransform::CopyInputHeader(VIDEOINFOHEADER* header) {
    // Zeroed first, so a short or missing format block yields an all-zero header.
    std::memset(header, 0, sizeof(*header));
    const CMediaType& input = m_pInput->CurrentMediaType();
    // Only the VIDEOINFOHEADER part is copied; any palette or masks past it are left out.
    if (input.FormatLength() >= kVideoInfoHeaderBytes && input.Format())
        std::memcpy(header, input.Format(), kVideoInfoHeaderBytes);
}

bool CvqxCodecTransform::IsStoppedNow() {
    // Starts as running, so a failed call is never read as stopped.
    FILTER_STATE state = State_Running;
    // Any result other than S_OK counts as not stopped.
    return GetState(100, &state) == S_OK && state == State_Stopped;
}

HRESULT CvqxCodecTransform::AcceptNewInputSize(const CMediaType* mtIn) {
    if (!IsStoppedNow()) return VFW_E_TYPE_NOT_ACCEPTED;
    // The output pin checks the type against the current input type, which comes back here: that
    // inner check has passed the state test already.
    if (m_queryingOutput) return S_OK;
    m_queryingOutput = true;
    // The flag stays set only for this call, so the nested check returns S_OK at once.
    const HRESULT hr = m_pOutput->QueryAccept(mtIn);
    m_queryingOutput = false;
    // S_FALSE and failures alike become VFW_E_TYPE_NOT_ACCEPTED.
    return hr == S_OK ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

}  // namespace vqx::codec
