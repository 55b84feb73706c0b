/*
 * Encodes each input frame into one MPEG-4 Part 2 VOP ("MP4V") and exposes the target bit rate
 * through IKsPropertySet. CheckInputType and GetMediaType negotiate a single output type with a
 * positive height. CheckTransform accepts the same size or drives a reconnection of the output.
 * When the input is still connecting, it defers that through m_reconnectOutput until
 * CompleteConnect. ConfigureEncoder builds the encoder from the stored input header and
 * m_targetBitRate. Both CompleteConnect and Set rerun it, and Set does so under the receive lock.
 * Transform codes into a scratch buffer and copies the result out.
 */
#include "encoder_filter.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/decoder_output.h"
#include "core/encoder_timing.h"
#include "kit/base/aligned_buffer.h"
#include "kit/base/cpu_variant.h"
#include "output_reconnect.h"
#include "vqxCodec.h"

namespace vqx::codec {

CUnknown* CALLBACK CvqxEncoder::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr) {
    auto* filter = new (std::nothrow) CvqxEncoder(pUnk);
    if (!filter) *phr = E_OUTOFMEMORY;
    return filter;
}

CvqxEncoder::CvqxEncoder(LPUNKNOWN pUnk) : CvqxCodecTransform(pUnk, CLSID_vqxEncoder) {
    vqx::kit::InitCpuVariant();
    m_targetBitRate = 8000000;
    std::memset(&m_inputHeader, 0, sizeof(m_inputHeader));
}

// Frees the scratch buffer with the kit's aligned free, matching its aligned allocation.
CvqxEncoder::~CvqxEncoder() { vqx::kit::AlignedFree(m_codedBuffer); }

STDMETHODIMP CvqxEncoder::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    // Hands out IKsPropertySet so callers can reach Set and Get for the bit rate.
    if (IsEqualIID(riid, IID_IKsPropertySet)) return GetInterface(static_cast<IKsPropertySet*>(this), ppv);
    return CTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CvqxEncoder::CheckInputType(const CMediaType* mtIn) {
    if (!IsEqualGUID(*mtIn->FormatType(), FORMAT_VideoInfo)) return E_INVALIDARG;
    if (!IsEqualGUID(*mtIn->Type(), MEDIATYPE_Video)) return VFW_E_TYPE_NOT_ACCEPTED;
    const BITMAPINFOHEADER* bitmap = VideoInfoBitmap(mtIn);
    if (!bitmap) return VFW_E_TYPE_NOT_ACCEPTED;
    // biClrUsed may be at most 2^(bitCount % 32). At 8 bits that is 256, which then needs
    // kVideoInfoHeaderBytes + 1024 format bytes. The % 32 keeps the shift in range, so 32 bits
    // allows 1.
    const unsigned long long colours = bitmap->biClrUsed;
    if (colours > (1ULL << (bitmap->biBitCount % 32))) return VFW_E_TYPE_NOT_ACCEPTED;
    if (mtIn->FormatLength() < kVideoInfoHeaderBytes + 4 * colours) return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CvqxEncoder::GetMediaType(int iPosition, CMediaType* pMediaType) {
    if (iPosition < 0) return E_INVALIDARG;
    // Only position 0 exists.
    if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
    HRESULT hr = pMediaType->Set(m_pInput->CurrentMediaType());
    if (FAILED(hr)) return hr;
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(pMediaType->ReallocFormatBuffer(kVideoInfoBytes));
    if (!info) return E_OUTOFMEMORY;
    BITMAPINFOHEADER& bitmap = info->bmiHeader;
    // The coded output is always described with a positive height, whatever the input's
    // orientation.
    bitmap.biHeight = std::labs(bitmap.biHeight);
    bitmap.biCompression = kFourccMp4v;
    bitmap.biSizeImage = DibSize(bitmap);
    const GUID subtype = GetBitmapSubtype(&bitmap);
    pMediaType->SetSubtype(&subtype);
    SetRectEmpty(&info->rcSource);
    SetRectEmpty(&info->rcTarget);
    pMediaType->SetSampleSize(bitmap.biSizeImage);
    // Temporal compression is set because the VOPs between key frames depend on earlier ones.
    pMediaType->SetTemporalCompression(TRUE);
    return S_OK;
}

HRESULT CvqxEncoder::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) {
    if (!IsEqualGUID(*mtIn->FormatType(), FORMAT_VideoInfo)) return VFW_E_TYPE_NOT_ACCEPTED;
    if (!IsEqualGUID(*mtOut->Type(), MEDIATYPE_Video)) return VFW_E_TYPE_NOT_ACCEPTED;
    // Asked while the input connects: the last type asked about before the input holds one decides.
    const bool inputConnecting = !m_pInput->IsConnected();
    // The flag is cleared on every ask during input connection, so only the last accepted type can
    // set it.
    if (inputConnecting) m_reconnectOutput = false;
    const BITMAPINFOHEADER* in = VideoInfoBitmap(mtIn);
    const BITMAPINFOHEADER* out = VideoInfoBitmap(mtOut);
    // Absolute heights are compared, so a flipped input of the same size passes without
    // reconnecting.
    if (in && out && in->biWidth == out->biWidth && std::labs(in->biHeight) == std::labs(out->biHeight)) return S_OK;
    // Another size only through a reconnection of the output, which needs a downstream pin. While the input
    // connects, the output pin has no input type to check it against and is reconnected once the input holds
    // the type (CompleteConnect); otherwise at once.
    if (!m_pOutput || !m_pOutput->IsConnected()) return VFW_E_TYPE_NOT_ACCEPTED;
    if (inputConnecting) {
        if (!IsStoppedNow()) return VFW_E_TYPE_NOT_ACCEPTED;
        m_reconnectOutput = true;
        return S_OK;
    }
    if (AcceptNewInputSize(mtIn) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    // While CheckingOutput holds, the type is accepted without starting a second reconnection.
    if (CheckingOutput()) return S_OK;
    return vqx::ReconnectOutput(*this, *m_pOutput, mtIn);
}

HRESULT CvqxEncoder::CompleteConnect(PIN_DIRECTION direction, IPin*) {
    CopyInputHeader(&m_inputHeader);
    // The height is made positive to match the output type's orientation rule.
    m_inputHeader.bmiHeader.biHeight = std::labs(m_inputHeader.bmiHeader.biHeight);
    ConfigureEncoder();
    // The flag is cleared before reconnecting, so the pending reconnection runs at most once.
    if (direction == PINDIR_INPUT && m_reconnectOutput) {
        m_reconnectOutput = false;
        if (m_pOutput->IsConnected()) return vqx::ReconnectOutput(*this, *m_pOutput, &m_pInput->CurrentMediaType());
    }
    return S_OK;
}

HRESULT CvqxEncoder::BreakConnect(PIN_DIRECTION direction) {
    // A disconnected input drops any pending output reconnection.
    if (direction == PINDIR_INPUT) m_reconnectOutput = false;
    return CvqxCodecTransform::BreakConnect(direction);
}

void CvqxEncoder::ConfigureEncoder() {
    const BITMAPINFOHEADER& bitmap = m_inputHeader.bmiHeader;
    // For example, AvgTimePerFrame 1000000 gives 10 fps, distance 8 and frame rate 10. A value of
    // 333333 gives 30 fps, distance 1 and frame rate 30.
    const EncoderTiming timing = EncoderTimingFromFrameTime(m_inputHeader.AvgTimePerFrame);
    m_encoderParams.width = bitmap.biWidth;
    m_encoderParams.height = bitmap.biHeight;
    m_encoderParams.colorFormat = UMC::YUV420;
    m_encoderParams.bitRate = m_targetBitRate;
    m_encoderParams.rateControlMode = 0;
    m_encoderParams.numThreads = 0;
    m_encoderParams.repeatHeaders = true;
    m_encoderParams.IVOPdist = timing.iVopDistance;
    // Without a frame rate from the timing, the parameter keeps its previous value.
    if (timing.writesFrameRate) m_encoderParams.frameRate = timing.frameRate;
    m_encoder.Init(&m_encoderParams);

    // Planar 4:2:0 takes 1.5 bytes per pixel. For example, 640x480 gives 640*480*3/2 = 460800.
    const long long frameBytes = static_cast<long long>(bitmap.biWidth) * bitmap.biHeight * 3 / 2;
    // A zero or non-positive product, or one above 0x7FFFFFFF, leaves m_frameBytes at 0, and
    // Transform then codes nothing.
    m_frameBytes = frameBytes > 0 && frameBytes <= 0x7FFFFFFF ? static_cast<INT32>(frameBytes) : 0;
    m_inputFrame.Init(bitmap.biWidth, bitmap.biHeight, UMC::YUV420, 8);
}

// The buffer only grows. The old one is freed first, so a failed allocation leaves no buffer and a
// recorded size of 0.
bool CvqxEncoder::ReserveCodedBuffer(LONG bytes) {
    if (bytes <= m_codedBufferBytes) return true;
    vqx::kit::AlignedFree(m_codedBuffer);
    m_codedBuffer = static_cast<BYTE*>(vqx::kit::AlignedAlloc(bytes));
    m_codedBufferBytes = m_codedBuffer ? bytes : 0;
    return m_codedBuffer != nullptr;
}

HRESULT CvqxEncoder::Transform(IMediaSample* pIn, IMediaSample* pOut) {
    BYTE* input = nullptr;
    BYTE* output = nullptr;
    pIn->GetPointer(&input);
    pOut->GetPointer(&output);
    const LONG inputBytes = pIn->GetActualDataLength();
    // The coded frame may take as many bytes as the input holds, and no more than the output has.
    const LONG capacity = inputBytes < pOut->GetSize() ? inputBytes : pOut->GetSize();

    // A frame that is not coded (a short input, no memory, a VOP that does not fit) leaves empty.
    std::size_t coded = 0;
    if (input && output && m_frameBytes > 0 && inputBytes >= m_frameBytes && capacity > 0 &&
        ReserveCodedBuffer(capacity) &&
        m_inputFrame.SetBufferPointer(input, static_cast<std::size_t>(m_frameBytes)) == UMC::UMC_OK &&
        m_codedData.SetBufferPointer(m_codedBuffer, static_cast<std::size_t>(capacity)) == UMC::UMC_OK) {
        m_encoder.GetFrame(&m_inputFrame, &m_codedData);
        coded = m_codedData.GetDataSize();
        // A size reported beyond the capacity is treated as no coded frame, so the memcpy stays
        // within both buffers.
        if (coded > static_cast<std::size_t>(capacity)) coded = 0;
        std::memcpy(output, m_codedBuffer, coded);
    }

    REFERENCE_TIME start = 0, stop = 0;
    if (SUCCEEDED(pIn->GetTime(&start, &stop))) {
        pOut->SetMediaTime(&start, &stop);
        pOut->SetTime(&start, &stop);
    }
    // An uncoded frame still goes downstream, as an empty sample with the input's times.
    pOut->SetActualDataLength(static_cast<LONG>(coded));
    pOut->SetSyncPoint(TRUE);
    return S_OK;
}

// Any property id is taken. The 4 bytes replace the bit rate, and the encoder is closed and
// rebuilt from the last stored input header under the receive lock.
STDMETHODIMP CvqxEncoder::Set(REFGUID guidPropSet, DWORD, LPVOID, DWORD, LPVOID pPropData, DWORD cbPropData) {
    if (!IsEqualGUID(guidPropSet, vqxEncoderPropSet) || cbPropData != sizeof(UINT32) || !pPropData)
        return E_PROP_SET_UNSUPPORTED;
    UINT32 bitRate = 0;
    std::memcpy(&bitRate, pPropData, sizeof(bitRate));
    CAutoLock receive(&m_csReceive);
    m_targetBitRate = bitRate;
    m_encoder.Close();
    ConfigureEncoder();
    return S_OK;
}

STDMETHODIMP CvqxEncoder::Get(REFGUID guidPropSet, DWORD, LPVOID, DWORD, LPVOID pPropData, DWORD cbPropData,
                              DWORD* pcbReturned) {
    if (!IsEqualGUID(guidPropSet, vqxEncoderPropSet) || cbPropData != sizeof(UINT32) || !pPropData)
        return E_PROP_SET_UNSUPPORTED;
    // Reports the stored target, which is 8000000 until Set changes it.
    const UINT32 bitRate = m_targetBitRate;
    std::memcpy(pPropData, &bitRate, sizeof(bitRate));
    if (pcbReturned) *pcbReturned = sizeof(bitRate);
    return S_OK;
}

// No property id is ever reported as supported, although Set and Get work for any id.
STDMETHODIMP CvqxEncoder::QuerySupported(REFGUID, DWORD, DWORD*) { return E_PROP_ID_UNSUPPORTED; }

}  // namespace vqx::codec
