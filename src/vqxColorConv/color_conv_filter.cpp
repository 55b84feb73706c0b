// Creation, interfaces and type negotiation of the colour space converter.
#include "color_conv_filter.h"

#include <cstring>
#include <new>

#include "kit/base/cpu_variant.h"
#include "kit/pixel/bgr_layout.h"
#include "media_subtypes.h"
#include "output_reconnect.h"

namespace {

constexpr DWORD kFourccUyvy = MAKEFOURCC('U', 'Y', 'V', 'Y');
constexpr DWORD kFourccIyuv = MAKEFOURCC('I', 'Y', 'U', 'V');


// -h without overflow (the most negative height stays itself, which every conversion refuses).
LONG Negated(LONG h) { return static_cast<LONG>(0u - static_cast<ULONG>(h)); }

// The output is the input flipped: the same width and bit count, the opposite height.
bool IsFlippedCopy(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out) {
    return in->biHeight != out->biHeight && in->biBitCount == out->biBitCount && in->biWidth == out->biWidth &&
           out->biHeight == Negated(in->biHeight);
}

}  // namespace

CvqxColorConv::CvqxColorConv(LPUNKNOWN pUnk)
    : CTransformFilter(nullptr, pUnk, CLSID_vqxColorConv), m_inputFormat{}, m_yuvLayout(0), m_bytesPerPixel(4) {
    vqx::kit::InitCpuVariant();
}

CvqxColorConv::~CvqxColorConv() = default;

CUnknown* CALLBACK CvqxColorConv::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr) {
    auto* filter = new (std::nothrow) CvqxColorConv(pUnk);
    if (!filter) *phr = E_OUTOFMEMORY;
    return filter;
}

STDMETHODIMP CvqxColorConv::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    return CTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CvqxColorConv::CheckInputType(const CMediaType* mtIn) {
    if (!IsEqualGUID(*mtIn->FormatType(), FORMAT_VideoInfo)) return E_INVALIDARG;
    const BITMAPINFOHEADER* header = VideoInfoBitmap(mtIn);
    vqx::kit::BgrLayout layout;
    if (!IsEqualGUID(*mtIn->Type(), MEDIATYPE_Video) || !header ||
        !(vqx::colorconv::RgbLayoutOfSubtype(*mtIn->Subtype(), &layout) ||
          vqx::colorconv::IsYuvSubtype(*mtIn->Subtype())))
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (header->biBitCount != 32 && header->biBitCount != 24 && header->biBitCount != 16)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (header->biCompression != BI_RGB && header->biCompression != kFourccUyvy &&
        header->biCompression != kFourccIyuv)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CvqxColorConv::GetMediaType(int iPosition, CMediaType* pMediaType) {
    CAutoLock lock(&m_csFilter);
    if (iPosition < 0) return E_INVALIDARG;
    if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
    if (!m_pInput || !m_pInput->IsConnected()) return E_UNEXPECTED;
    const CMediaType& input = m_pInput->CurrentMediaType();
    HRESULT hr = pMediaType->Set(input);
    if (FAILED(hr)) return hr;
    // A VIDEOINFO block: the input's block at the front, zeros behind it.
    BYTE* format = pMediaType->ReallocFormatBuffer(sizeof(VIDEOINFO));
    if (!format) return E_OUTOFMEMORY;
    BITMAPINFOHEADER* header = HEADER(format);
    header->biHeight = Negated(header->biHeight);
    vqx::kit::BgrLayout layout;
    if (vqx::colorconv::RgbLayoutOfSubtype(input.subtype, &layout)) {
        m_bytesPerPixel = vqx::kit::BytesPerPixel(layout);
        pMediaType->SetSubtype(&MEDIASUBTYPE_IYUV);
    } else if (vqx::colorconv::IsYuvSubtype(input.subtype)) {
        pMediaType->SetSubtype(&MEDIASUBTYPE_RGB32);
    }
    pMediaType->SetTemporalCompression(TRUE);
    return S_OK;
}

HRESULT CvqxColorConv::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) {
    CAutoLock lock(&m_csFilter);
    if (!IsEqualGUID(*mtIn->FormatType(), FORMAT_VideoInfo) || !IsEqualGUID(*mtOut->Type(), MEDIATYPE_Video))
        return VFW_E_TYPE_NOT_ACCEPTED;
    const BITMAPINFOHEADER* in = VideoInfoBitmap(mtIn);
    const BITMAPINFOHEADER* out = VideoInfoBitmap(mtOut);
    if (!in || !out) return VFW_E_TYPE_NOT_ACCEPTED;
    if (in->biHeight == out->biHeight) return VFW_E_TYPE_NOT_ACCEPTED;  // the output must be flipped
    if (IsFlippedCopy(in, out)) return S_OK;

    // Anything else only by reconnecting the output, which needs a stopped filter and a connected output.
    FILTER_STATE state;
    if (GetState(100, &state) != S_OK || state != State_Stopped) return VFW_E_TYPE_NOT_ACCEPTED;
    if (!m_pOutput || !m_pOutput->IsConnected()) return VFW_E_TYPE_NOT_ACCEPTED;
    // Asked while the input connects with the type, the output can follow only once the input holds it
    // (CompleteConnect).
    if (!m_pInput->IsConnected()) return S_OK;
    return vqx::ReconnectOutput(*this, *m_pOutput, mtIn);
}

HRESULT CvqxColorConv::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pprop) {
    CAutoLock lock(&m_csFilter);
    if (!m_pInput || !m_pInput->IsConnected()) return E_FAIL;
    const CMediaType& input = m_pInput->CurrentMediaType();
    const LONG size = input.IsFixedSize() ? static_cast<LONG>(input.GetSampleSize()) : 0;
    // A variable-size input type gives no buffer size to ask for.
    if (size <= 0) return E_FAIL;
    pprop->cBuffers = 1;
    pprop->cbBuffer = size;
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT hr = pAllocator->SetProperties(pprop, &actual);
    if (FAILED(hr)) return hr;
    if (actual.cBuffers < 1 || actual.cbBuffer < size) return E_FAIL;
    return S_OK;
}

HRESULT CvqxColorConv::CompleteConnect(PIN_DIRECTION direction, IPin*) {
    CAutoLock lock(&m_csFilter);
    const CMediaType& input = m_pInput->CurrentMediaType();
    std::memset(&m_inputFormat, 0, sizeof(m_inputFormat));
    if (input.Format()) {
        const ULONG length = input.FormatLength() < sizeof(m_inputFormat) ? input.FormatLength() : sizeof(m_inputFormat);
        std::memcpy(&m_inputFormat, input.Format(), length);
    }
    if (m_inputFormat.bmiHeader.biHeight < 0) m_inputFormat.bmiHeader.biHeight = Negated(m_inputFormat.bmiHeader.biHeight);

    // A new input type while the output is connected: the output follows it.
    if (direction == PINDIR_INPUT && m_pOutput && m_pOutput->IsConnected()) {
        const BITMAPINFOHEADER* in = VideoInfoBitmap(&input);
        const BITMAPINFOHEADER* out = VideoInfoBitmap(&m_pOutput->CurrentMediaType());
        if (!in || !out || !IsFlippedCopy(in, out)) return vqx::ReconnectOutput(*this, *m_pOutput, &input);
    }
    return S_OK;
}
