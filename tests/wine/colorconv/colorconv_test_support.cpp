#include "colorconv_test_support.h"

#include <cstring>
#include <new>
#include <string>

namespace colorconv_test {

// {6E0B2D41-93A7-4F1C-B5D2-7C8E9A0B1C01}
static const CLSID kTestSourceClsid = {0x6e0b2d41, 0x93a7, 0x4f1c, {0xb5, 0xd2, 0x7c, 0x8e, 0x9a, 0x0b, 0x1c, 0x01}};
static const CLSID kTestRendererClsid = {0x6e0b2d41, 0x93a7, 0x4f1c, {0xb5, 0xd2, 0x7c, 0x8e, 0x9a, 0x0b, 0x1c, 0x02}};

SourceFormat RgbFormat(const GUID* subtype, WORD bitCount, LONG width, LONG height) {
    const LONG frame = width * height * (bitCount / 8);
    return {subtype, bitCount, BI_RGB, width, height, frame, frame};
}

HRESULT MakeVideoType(const SourceFormat& fmt, CMediaType* type) {
    type->InitMediaType();
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (!info) return E_OUTOFMEMORY;
    info->AvgTimePerFrame = kFrameTime;
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = fmt.width;
    info->bmiHeader.biHeight = fmt.height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = fmt.bitCount;
    info->bmiHeader.biCompression = fmt.compression;
    info->bmiHeader.biSizeImage = static_cast<DWORD>(fmt.frameBytes);
    type->SetType(&MEDIATYPE_Video);
    type->SetSubtype(fmt.subtype);
    type->SetFormatType(&FORMAT_VideoInfo);
    type->SetTemporalCompression(FALSE);
    if (fmt.sampleSize > 0)
        type->SetSampleSize(static_cast<ULONG>(fmt.sampleSize));
    else
        type->SetVariableSize();
    return S_OK;
}

std::vector<BYTE> Picture(LONG n, std::size_t bytes) {
    std::vector<BYTE> picture(bytes);
    for (std::size_t i = 0; i < bytes; ++i) picture[i] = PictureByte(n, i);
    return picture;
}

bool SourceFrameHasTime(LONG n) { return n % 4 != 3; }
bool SourceFrameIsSyncPoint(LONG n) { return n % 2 == 0; }
REFERENCE_TIME SourceFrameStart(LONG n) { return 1000 + n * kFrameTime; }

// --- the test source ---------------------------------------------------------------------------------

class TestSourceStream : public CSourceStream {
public:
    TestSourceStream(HRESULT* phr, TestSource* filter)
        : CSourceStream(NAME("Colour test source pin"), phr, filter, L"Out"), m_source(filter) {}

    HRESULT GetMediaType(CMediaType* type) override { return MakeVideoType(m_source->control.fmt, type); }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override {
        const SourceFormat& fmt = m_source->control.fmt;
        request->cBuffers = 2;
        request->cbBuffer = fmt.sampleSize > fmt.frameBytes ? fmt.sampleSize : fmt.frameBytes;
        ALLOCATOR_PROPERTIES actual;
        const HRESULT hr = allocator->SetProperties(request, &actual);
        if (FAILED(hr)) return hr;
        return actual.cbBuffer < request->cbBuffer ? E_FAIL : S_OK;
    }
    HRESULT OnThreadCreate() override {
        m_next = 0;
        return S_OK;
    }
    HRESULT FillBuffer(IMediaSample* sample) override {
        const SourceControl& c = m_source->control;
        if (m_next >= c.frames) return S_FALSE;
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        if (sample->GetSize() < c.fmt.frameBytes) return E_FAIL;
        for (LONG i = 0; i < c.fmt.frameBytes; ++i) data[i] = PictureByte(m_next, static_cast<std::size_t>(i));
        const bool cut = c.shortEvery > 0 && m_next % c.shortEvery == c.shortEvery - 1;
        sample->SetActualDataLength(cut ? c.fmt.frameBytes / 2 : c.fmt.frameBytes);
        if (SourceFrameHasTime(m_next)) {
            REFERENCE_TIME start = SourceFrameStart(m_next), stop = start + kFrameTime;
            sample->SetTime(&start, &stop);
        } else {
            sample->SetTime(nullptr, nullptr);
        }
        LONGLONG mediaStart = 7, mediaStop = 8;  // what the converter must replace
        sample->SetMediaTime(&mediaStart, &mediaStop);
        sample->SetSyncPoint(SourceFrameIsSyncPoint(m_next));
        ++m_next;
        return S_OK;
    }

private:
    TestSource* m_source;
    LONG m_next = 0;
};

TestSource::TestSource(HRESULT* phr)
    : CSource(NAME("Colour test source"), nullptr, kTestSourceClsid, phr),
      control{RgbFormat(&MEDIASUBTYPE_RGB32, 32, 64, 48), 8, 0} {
    m_stream = new (std::nothrow) TestSourceStream(phr, this);
    if (!m_stream) *phr = E_OUTOFMEMORY;
}

HRESULT TestSource::Reconnect() {
    if (!m_stream->IsConnected()) return S_OK;
    return ReconnectPin(m_stream, nullptr);
}

// --- the test renderer -------------------------------------------------------------------------------

TestRenderer::TestRenderer(HRESULT* phr)
    : CBaseRenderer(kTestRendererClsid, NAME("Colour test renderer"), nullptr, phr) {}

HRESULT TestRenderer::CheckMediaType(const CMediaType* type) {
    if (!IsEqualGUID(*type->Type(), MEDIATYPE_Video) || !IsEqualGUID(*type->FormatType(), FORMAT_VideoInfo) ||
        type->FormatLength() < sizeof(VIDEOINFOHEADER))
        return E_FAIL;
    return S_OK;
}

HRESULT TestRenderer::DoRenderSample(IMediaSample* sample) {
    RenderedSample r{};
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    r.buffer.assign(data, data + sample->GetSize());
    r.length = sample->GetActualDataLength();
    r.hasTime = SUCCEEDED(sample->GetTime(&r.start, &r.stop));
    r.hasMediaTime = sample->GetMediaTime(&r.mediaStart, &r.mediaStop) == S_OK;
    r.syncPoint = sample->IsSyncPoint() == S_OK;
    samples.push_back(std::move(r));
    return S_OK;
}

// --- lookup ------------------------------------------------------------------------------------------

}  // namespace colorconv_test
