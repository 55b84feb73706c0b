#include "coded_frames.h"
#include "test_filters.h"

#include <mmsystem.h>

namespace stream_test {

HRESULT MakeCodedType(CMediaType* type, LONG width, LONG height, REFERENCE_TIME frameTime) {
    type->InitMediaType();
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (!info) return E_OUTOFMEMORY;
    info->AvgTimePerFrame = frameTime;
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 32;
    info->bmiHeader.biCompression = MAKEFOURCC('M', 'P', '4', 'V');
    info->bmiHeader.biSizeImage = kMaxTestFrame;
    const FOURCCMap subtype(MAKEFOURCC('M', 'P', '4', 'V'));
    type->SetType(&MEDIATYPE_Video);
    type->SetSubtype(&subtype);
    type->SetFormatType(&FORMAT_VideoInfo);
    type->SetTemporalCompression(FALSE);
    type->SetSampleSize(kMaxTestFrame);
    return S_OK;
}

class CodedFrameSource::Stream : public CSourceStream {
public:
    Stream(HRESULT* phr, CSource* filter, LONG width, LONG height, REFERENCE_TIME frameTime, LONG frames)
        : CSourceStream(NAME("Coded frames"), phr, filter, L"Out"),
          m_width(width),
          m_height(height),
          m_frameTime(frameTime),
          m_frames(frames) {}

    HRESULT GetMediaType(CMediaType* type) override { return MakeCodedType(type, m_width, m_height, m_frameTime); }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override {
        request->cBuffers = 2;
        request->cbBuffer = kMaxTestFrame;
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
        if (m_next >= m_frames) return S_FALSE;
        BYTE* data = nullptr;
        if (FAILED(sample->GetPointer(&data)) || sample->GetSize() < static_cast<LONG>(kMaxTestFrame)) return E_FAIL;
        sample->SetActualDataLength(static_cast<LONG>(WriteTestFrame(static_cast<std::uint32_t>(m_next), data)));
        REFERENCE_TIME start = m_next * m_frameTime, stop = start + m_frameTime;
        sample->SetTime(&start, &stop);
        sample->SetSyncPoint(TRUE);
        ++m_next;
        return S_OK;
    }

private:
    LONG m_width, m_height;
    REFERENCE_TIME m_frameTime;
    LONG m_frames, m_next = 0;
};

CodedFrameSource::CodedFrameSource(LONG width, LONG height, REFERENCE_TIME frameTime, LONG frames, HRESULT* phr)
    : CSource(NAME("Coded frame source"), nullptr, GUID_NULL),
      m_stream(new Stream(phr, this, width, height, frameTime, frames)) {}

IPin* CodedFrameSource::OutputPin() { return m_stream; }

RecordingRenderer::RecordingRenderer(HRESULT* phr)
    : CBaseVideoRenderer(GUID_NULL, NAME("Recording renderer"), nullptr, phr) {
    m_records.reserve(1 << 16);
}

HRESULT RecordingRenderer::CheckMediaType(const CMediaType* pmt) {
    if (!IsEqualGUID(*pmt->Type(), MEDIATYPE_Video) || !IsEqualGUID(*pmt->FormatType(), FORMAT_VideoInfo) ||
        pmt->FormatLength() < sizeof(VIDEOINFOHEADER))
        return E_FAIL;
    return S_OK;
}

HRESULT RecordingRenderer::DoRenderSample(IMediaSample* sample) {
    SampleRecord record;
    record.arrivedMs = timeGetTime();
    if (FAILED(sample->GetTime(&record.start, &record.stop))) record.start = record.stop = -1;
    record.length = sample->GetActualDataLength();
    BYTE* data = nullptr;
    if (SUCCEEDED(sample->GetPointer(&data)) && record.length > 0) {
        std::uint32_t k = 0;
        record.isFrame = IsTestFrame(data, static_cast<std::uint32_t>(record.length), &k);
        record.frameNumber = k;
    }
    sample->SetActualDataLength(kMarkLength);
    CAutoLock lock(&m_recordsLock);
    if (m_records.size() < m_records.capacity()) m_records.push_back(record);
    return S_OK;
}

std::vector<SampleRecord> RecordingRenderer::Records() {
    CAutoLock lock(&m_recordsLock);
    return m_records;
}

LONG RecordingRenderer::Count() {
    CAutoLock lock(&m_recordsLock);
    return static_cast<LONG>(m_records.size());
}

}  // namespace stream_test
