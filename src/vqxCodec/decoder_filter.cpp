/*
 * Decodes one MPEG-4 Part 2 coded frame per input sample into a bottom-up RGB picture. The pixel
 * format is read from the display once, at construction. CheckInputType and CheckTransform gate
 * the input. GetMediaType offers four RGB output types built on the input's type. CompleteConnect
 * copies the input header, sizes one picture and initialises the decoder and output frame.
 * Transform then decodes into each output buffer. Until CompleteConnect has run, m_frameBytes
 * stays 0 and Transform refuses every sample.
 */
#include "decoder_filter.h"

#include <cstring>
#include <new>

#include "kit/base/cpu_variant.h"
#include "vqxCodec.h"

namespace vqx::codec {

namespace {

// The zeroed block with dmSize set is what the query needs. If the query fails, the depth handed
// on stays 0.
OutputPixelFormat DisplayPixelFormat() {
    DEVMODEW mode;
    std::memset(&mode, 0, sizeof(mode));
    mode.dmSize = sizeof(mode);
    EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    return OutputPixelFormatFromDisplayDepth(mode.dmBitsPerPel);
}

// RGB32 and any value not listed fall through to UMC::RGB32.
UMC::ColorFormat KitColorFormat(OutputPixelFormat format) {
    switch (format) {
        case OutputPixelFormat::RGB24: return UMC::RGB24;
        case OutputPixelFormat::RGB555: return UMC::RGB555;
        case OutputPixelFormat::RGB565: return UMC::RGB565;
        case OutputPixelFormat::RGB32: break;
    }
    return UMC::RGB32;
}

// One offered output type. The masks are copied only for BI_BITFIELDS rows.
struct OutputTypeRow {
    DWORD compression;
    WORD bitCount;
    DWORD masks[3];
};

// GetMediaType positions 0 to 3 in this order: RGB32, RGB24, then the 5-6-5 and 5-5-5 bit-field
// layouts.
const OutputTypeRow kOutputTypes[] = {
    {BI_RGB, 32, {0, 0, 0}},
    {BI_RGB, 24, {0, 0, 0}},
    {BI_BITFIELDS, 16, {0xF800, 0x07E0, 0x001F}},
    {BI_BITFIELDS, 16, {0x7C00, 0x03E0, 0x001F}},
};

}  // namespace

// On allocation failure this sets *phr and returns null. On success *phr is left as the caller set
// it.
CUnknown* CALLBACK CvqxDecoder::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr) {
    auto* filter = new (std::nothrow) CvqxDecoder(pUnk);
    if (!filter) *phr = E_OUTOFMEMORY;
    return filter;
}

CvqxDecoder::CvqxDecoder(LPUNKNOWN pUnk) : CvqxCodecTransform(pUnk, CLSID_vqxDecoder) {
    vqx::kit::InitCpuVariant();
    std::memset(&m_inputHeader, 0, sizeof(m_inputHeader));
    m_outputFormat = DisplayPixelFormat();
}

// A format block other than VideoInfo gives E_INVALIDARG rather than VFW_E_TYPE_NOT_ACCEPTED. A
// negative (top-down) height is refused.
HRESULT CvqxDecoder::CheckInputType(const CMediaType* mtIn) {
    if (!IsEqualGUID(*mtIn->FormatType(), FORMAT_VideoInfo)) return E_INVALIDARG;
    if (!IsEqualGUID(*mtIn->Type(), MEDIATYPE_Video)) return VFW_E_TYPE_NOT_ACCEPTED;
    const BITMAPINFOHEADER* bitmap = VideoInfoBitmap(mtIn);
    if (!bitmap || bitmap->biHeight < 0 || bitmap->biCompression != kFourccMp4v) return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CvqxDecoder::GetMediaType(int iPosition, CMediaType* pMediaType) {
    if (iPosition < 0) return E_INVALIDARG;
    if (iPosition >= static_cast<int>(sizeof(kOutputTypes) / sizeof(kOutputTypes[0]))) return VFW_S_NO_MORE_ITEMS;
    // Starting from the input's type carries its width and non-negative height into the output, so
    // every offered output is bottom-up.
    HRESULT hr = pMediaType->Set(m_pInput->CurrentMediaType());
    if (FAILED(hr)) return hr;
    auto* info = reinterpret_cast<VIDEOINFO*>(pMediaType->ReallocFormatBuffer(kVideoInfoBytes));
    if (!info) return E_OUTOFMEMORY;
    const OutputTypeRow& row = kOutputTypes[iPosition];
    BITMAPINFOHEADER& bitmap = info->bmiHeader;
    bitmap.biCompression = row.compression;
    bitmap.biBitCount = row.bitCount;
    if (row.compression == BI_BITFIELDS) std::memcpy(info->dwBitMasks, row.masks, sizeof(row.masks));
    bitmap.biSize = sizeof(BITMAPINFOHEADER);
    bitmap.biPlanes = 1;
    bitmap.biSizeImage = DibSize(bitmap);
    SetRectEmpty(&info->rcSource);
    SetRectEmpty(&info->rcTarget);
    pMediaType->SetType(&MEDIATYPE_Video);
    pMediaType->SetFormatType(&FORMAT_VideoInfo);
    const GUID subtype = GetBitmapSubtype(&bitmap);
    pMediaType->SetSubtype(&subtype);
    pMediaType->SetTemporalCompression(FALSE);
    pMediaType->SetSampleSize(bitmap.biSizeImage);
    return S_OK;
}

// Equal width and height are accepted at once; any other size is left to AcceptNewInputSize.
HRESULT CvqxDecoder::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) {
    CAutoLock filterLock(&m_csFilter);
    if (!IsEqualGUID(*mtIn->FormatType(), FORMAT_VideoInfo)) return VFW_E_TYPE_NOT_ACCEPTED;
    if (!IsEqualGUID(*mtOut->Type(), MEDIATYPE_Video)) return VFW_E_TYPE_NOT_ACCEPTED;
    const BITMAPINFOHEADER* in = VideoInfoBitmap(mtIn);
    const BITMAPINFOHEADER* out = VideoInfoBitmap(mtOut);
    if (in && out && in->biWidth == out->biWidth && in->biHeight == out->biHeight) return S_OK;
    return AcceptNewInputSize(mtIn);
}

HRESULT CvqxDecoder::CompleteConnect(PIN_DIRECTION, IPin*) {
    // Runs for either pin. It refreshes the stored header, the frame size, the decoder and the
    // output frame from the input's current type.
    CopyInputHeader(&m_inputHeader);
    const BITMAPINFOHEADER& bitmap = m_inputHeader.bmiHeader;
    const long long frameBytes = DecodedFrameBytes(bitmap.biWidth, bitmap.biHeight, m_outputFormat);
    // A picture above 0x7FFFFFFF bytes leaves m_frameBytes at 0, which makes Transform skip every
    // sample.
    m_frameBytes = frameBytes <= 0x7FFFFFFF ? static_cast<INT32>(frameBytes) : 0;
    m_decoderParams.width = bitmap.biWidth;
    m_decoderParams.height = bitmap.biHeight;
    m_decoderParams.numThreads = 1;
    m_decoderParams.lFlags = 0;
    m_decoder.Init(&m_decoderParams);
    m_outputFrame.Init(bitmap.biWidth, bitmap.biHeight, KitColorFormat(m_outputFormat));
    // The kit writes the picture bottom row first, as the output type's positive height says.
    m_outputFrame.SetBottomUp(true);
    return S_OK;
}

// S_FALSE skips the sample without delivering it: this happens on missing buffers, a negative
// length, no frame size, a short output buffer, or a failed decode.
HRESULT CvqxDecoder::Transform(IMediaSample* pIn, IMediaSample* pOut) {
    BYTE* input = nullptr;
    BYTE* output = nullptr;
    pIn->GetPointer(&input);
    pOut->GetPointer(&output);
    const LONG inputBytes = pIn->GetActualDataLength();
    // An output buffer that cannot hold a whole picture gets none.
    if (!input || !output || inputBytes < 0 || m_frameBytes <= 0 || pOut->GetSize() < m_frameBytes) return S_FALSE;

    // The coded data is read in place from the input sample; nothing is copied.
    m_codedData.SetBufferPointer(input, static_cast<std::size_t>(inputBytes));
    m_codedData.SetDataSize(static_cast<std::size_t>(inputBytes));
    if (m_outputFrame.SetBufferPointer(output, static_cast<std::size_t>(m_frameBytes)) != UMC::UMC_OK) return S_FALSE;
    if (m_decoder.GetFrame(&m_codedData, &m_outputFrame) != UMC::UMC_OK) return S_FALSE;

    const BITMAPINFOHEADER& bitmap = m_inputHeader.bmiHeader;
    REFERENCE_TIME start = 0, stop = 0;
    // Times are passed on only when the input sample has them.
    if (SUCCEEDED(pIn->GetTime(&start, &stop))) {
        pOut->SetMediaTime(&start, &stop);
        pOut->SetTime(&start, &stop);
    }
    pOut->SetSyncPoint(TRUE);
    // In the bottom-up picture the buffer starts with the bottom rows. These are zeroed after
    // decoding, capped at m_frameBytes so the memset stays inside the buffer.
    const long long blanked = BlankedBottomBytes(bitmap.biWidth, bitmap.biHeight);
    std::memset(output, 0, static_cast<std::size_t>(blanked < m_frameBytes ? blanked : m_frameBytes));
    // The length is always one whole picture, whatever the coded size was.
    pOut->SetActualDataLength(m_frameBytes);
    return S_OK;
}

}  // namespace vqx::codec
