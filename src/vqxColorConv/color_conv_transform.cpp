// The stream path of the colour space converter: one conversion per sample, times, sync point and length.
#include "color_conv_filter.h"

#include "core/pixel_conversions.h"
#include "media_subtypes.h"

namespace cc = vqx::colorconv;

bool CvqxColorConv::Convert(BYTE* in, long inBytes, BYTE* out, long outBytes) {
    const CMediaType& inType = m_pInput->CurrentMediaType();
    const CMediaType& outType = m_pOutput->CurrentMediaType();
    const cc::FrameGeometry frame{m_inputFormat.bmiHeader.biWidth, m_inputFormat.bmiHeader.biHeight};
    const std::size_t inSize = inBytes > 0 ? static_cast<std::size_t>(inBytes) : 0;
    const std::size_t outSize = outBytes > 0 ? static_cast<std::size_t>(outBytes) : 0;
    if (IsEqualGUID(inType.majortype, outType.majortype) && IsEqualGUID(inType.subtype, outType.subtype))
        return cc::ConvertRgb32ToPackedYuv(frame, in, inSize, out, outSize) == cc::kConverted;
    vqx::kit::BgrLayout layout;
    if (cc::RgbLayoutOfSubtype(inType.subtype, &layout))
        return cc::ConvertRgbToYuv420(layout, frame, in, inSize, out, outSize) == cc::kConverted;
    if (cc::IsYuvSubtype(inType.subtype)) return cc::ConvertYuvToRgb32(frame, in, inSize, out, outSize) == cc::kConverted;
    return false;
}

// Runs on the upstream streaming thread under the receive lock; takes no lock of its own.
HRESULT CvqxColorConv::Transform(IMediaSample* pIn, IMediaSample* pOut) {
    const long length = pIn->GetActualDataLength();
    BYTE* in = nullptr;
    BYTE* out = nullptr;
    // A frame that does not fit its buffers is not converted; the sample goes on all the same.
    if (SUCCEEDED(pIn->GetPointer(&in)) && SUCCEEDED(pOut->GetPointer(&out)) && in && out)
        Convert(in, length, out, pOut->GetSize());

    REFERENCE_TIME start = 0, stop = 0;
    if (SUCCEEDED(pIn->GetTime(&start, &stop))) {
        pOut->SetTime(&start, &stop);
        pOut->SetMediaTime(&start, &stop);
    } else {
        pOut->SetTime(nullptr, nullptr);
        pOut->SetMediaTime(nullptr, nullptr);
    }
    pOut->SetSyncPoint(TRUE);
    // The input's length, within the output buffer.
    const long size = pOut->GetSize();
    pOut->SetActualDataLength(length < 0 ? 0 : (length > size ? size : length));
    return S_OK;
}
