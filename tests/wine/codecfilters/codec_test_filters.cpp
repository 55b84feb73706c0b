/*
 * Provides two test filters that a graph can be built around. CreateFrameSource wraps a
 * FrameSource, whose single FrameStream pin offers the type that MakeSourceType builds from a
 * SourceFormat. The pin asks the caller's FrameFiller for one frame per sample and time-stamps it
 * by index. SampleRecorder is a renderer that accepts video of one subtype and copies each sample
 * it renders. Tests read the copies back with TakeSamples and the negotiated type with
 * ConnectedType, both under the renderer lock.
 */
#include "codec_test_filters.h"

#include <cstring>
#include <new>

namespace codec_test {

namespace {
// {2C7E5D10-4A3B-4F1E-8C2D-6B5A4C3D2E01}, ...02
const CLSID CLSID_CodecTestSource = {0x2c7e5d10, 0x4a3b, 0x4f1e, {0x8c, 0x2d, 0x6b, 0x5a, 0x4c, 0x3d, 0x2e, 0x01}};
const CLSID CLSID_CodecTestRecorder = {0x2c7e5d10, 0x4a3b, 0x4f1e, {0x8c, 0x2d, 0x6b, 0x5a, 0x4c, 0x3d, 0x2e, 0x02}};

class FrameStream : public CSourceStream {
public:
    FrameStream(HRESULT* phr, CSource* filter, const SourceFormat& format, FrameFiller filler)
        : CSourceStream(NAME("Frame source pin"), phr, filter, L"Out"), m_format(format), m_filler(std::move(filler)) {}

    HRESULT GetMediaType(CMediaType* type) override {
        MakeSourceType(m_format, type);
        return S_OK;
    }
    // Asks for two buffers of one sample size each. If the allocator settles on smaller buffers,
    // connecting fails with E_FAIL.
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override {
        CMediaType type;
        MakeSourceType(m_format, &type);
        request->cBuffers = 2;
        request->cbBuffer = static_cast<LONG>(type.GetSampleSize());
        ALLOCATOR_PROPERTIES actual;
        const HRESULT hr = allocator->SetProperties(request, &actual);
        if (FAILED(hr)) return hr;
        return actual.cbBuffer < request->cbBuffer ? E_FAIL : S_OK;
    }
    // Resets the index each time the streaming thread starts, so every run numbers and time-stamps
    // its frames from 0.
    HRESULT OnThreadCreate() override {
        m_next = 0;
        return S_OK;
    }
    // A negative length from the filler returns S_FALSE, which ends the stream without delivering
    // the sample.
    HRESULT FillBuffer(IMediaSample* sample) override {
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        const LONG length = m_filler(m_next, data, sample->GetSize());
        if (length < 0) return S_FALSE;
        sample->SetActualDataLength(length);
        // For example, index 2 with frameTime 333333 is stamped 666666 to 999999.
        REFERENCE_TIME start = m_next * m_format.frameTime, stop = start + m_format.frameTime;
        sample->SetTime(&start, &stop);
        // Every frame is marked as a sync point.
        sample->SetSyncPoint(TRUE);
        ++m_next;
        return S_OK;
    }

private:
    SourceFormat m_format;
    FrameFiller m_filler;
    LONG m_next = 0;
};

class FrameSource : public CSource {
public:
    FrameSource(HRESULT* phr, const SourceFormat& format, FrameFiller filler)
        : CSource(NAME("Frame source"), nullptr, CLSID_CodecTestSource) {
        new (std::nothrow) FrameStream(phr, this, format, std::move(filler));  // owned by CSource
    }
};
}  // namespace

// Builds a VIDEOINFOHEADER type from the format. biHeight keeps its sign, while the sample size
// uses the absolute row count.
void MakeSourceType(const SourceFormat& format, CMediaType* type) {
    type->InitMediaType();
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    const LONG rows = format.height < 0 ? -format.height : format.height;
    // For example, the 64 × −48 default gives 64 × 48 × 4 = 12288 bytes.
    const ULONG sampleSize = format.sampleSize ? format.sampleSize : static_cast<ULONG>(format.width * rows * 4);
    info->AvgTimePerFrame = format.frameTime;
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = format.width;
    info->bmiHeader.biHeight = format.height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = format.bitCount;
    info->bmiHeader.biCompression = format.compression;
    info->bmiHeader.biSizeImage = sampleSize;
    type->SetType(&MEDIATYPE_Video);
    type->SetSubtype(&format.subtype);
    type->SetFormatType(&FORMAT_VideoInfo);
    type->SetSampleSize(sampleSize);
}

// The returned IBaseFilter holds the reference the query adds.
IBaseFilter* CreateFrameSource(const SourceFormat& format, FrameFiller filler) {
    HRESULT hr = S_OK;
    auto* source = new FrameSource(&hr, format, std::move(filler));
    IBaseFilter* filter = nullptr;
    source->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter));
    return filter;
}

SampleRecorder::SampleRecorder(const GUID& subtype, HRESULT* phr)
    : CBaseRenderer(CLSID_CodecTestRecorder, NAME("Sample recorder"), nullptr, phr), m_subtype(subtype) {}

// GUID_NULL as the subtype accepts any video type.
HRESULT SampleRecorder::CheckMediaType(const CMediaType* type) {
    if (!IsEqualGUID(*type->Type(), MEDIATYPE_Video)) return E_FAIL;
    if (!IsEqualGUID(m_subtype, GUID_NULL) && !IsEqualGUID(*type->Subtype(), m_subtype)) return E_FAIL;
    return S_OK;
}

// Copies only the sample's actual data length, not its full buffer. It records whether a time was
// set and whether GetTime returned S_OK for the sync point.
HRESULT SampleRecorder::DoRenderSample(IMediaSample* sample) {
    RecordedSample record;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    record.data.assign(data, data + sample->GetActualDataLength());
    record.hasTime = SUCCEEDED(sample->GetTime(&record.start, &record.stop));
    record.syncPoint = sample->IsSyncPoint() == S_OK;
    m_samples.push_back(std::move(record));
    return S_OK;
}

// Hands the collected samples to the caller by moving them out.
std::vector<RecordedSample> SampleRecorder::TakeSamples() {
    CAutoLock lock(&m_RendererLock);
    return std::move(m_samples);
}

// Returns an empty CMediaType while no input pin exists.
CMediaType SampleRecorder::ConnectedType() {
    CAutoLock lock(&m_RendererLock);
    return m_pInputPin ? m_pInputPin->CurrentMediaType() : CMediaType();
}

}  // namespace codec_test
