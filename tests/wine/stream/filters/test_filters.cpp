/*
 * Builds the coded video type and the two test filters. The source fills each sample through a
 * callback with test frame n. The renderer records each sample it gets and then marks it.
 */
#include "coded_frames.h"
#include "test_filters.h"

#include <mmsystem.h>

namespace stream_test {

vqx_test::VideoTypeSpec CodedType(LONG width, LONG height, REFERENCE_TIME frameTime) {
    vqx_test::VideoTypeSpec type;
    type.subtype = FOURCCMap(MAKEFOURCC('M', 'P', '4', 'V'));
    type.compression = MAKEFOURCC('M', 'P', '4', 'V');
    type.width = width;
    type.height = height;
    type.frameTime = frameTime;
    // Both sizes are set to the largest test frame, so any buffer of this type can hold any frame.
    type.imageBytes = type.sampleSize = kMaxTestFrame;
    return type;
}

HRESULT MakeCodedType(CMediaType* type, LONG width, LONG height, REFERENCE_TIME frameTime) {
    return vqx_test::MakeVideoType(CodedType(width, height, frameTime), type);
}

CodedFrameSource::CodedFrameSource(LONG width, LONG height, REFERENCE_TIME frameTime, LONG frames, HRESULT* phr)
    : vqx_test::PushSource(CodedType(width, height, frameTime),
                           [frames](LONG n, BYTE* data, LONG capacity) -> LONG {
                               // Returning -1 ends the stream, either after `frames` frames or
                               // when a buffer is smaller than the largest frame.
                               if (n >= frames || capacity < static_cast<LONG>(kMaxTestFrame)) return -1;
                               return static_cast<LONG>(WriteTestFrame(static_cast<std::uint32_t>(n), data));
                           },
                           phr) {}

RecordingRenderer::RecordingRenderer(HRESULT* phr) : vqx_test::SampleRecorder<SampleRecord>(GUID_NULL, 1 << 16, phr) {}

HRESULT RecordingRenderer::DoRenderSample(IMediaSample* sample) {
    const HRESULT hr = vqx_test::SampleRecorder<SampleRecord>::DoRenderSample(sample);
    sample->SetActualDataLength(kMarkLength);
    sample->SetSyncPoint(FALSE);
    return hr;
}

SampleRecord RecordingRenderer::Describe(IMediaSample* sample) {
    SampleRecord record;
    record.arrivedMs = timeGetTime();
    if (FAILED(sample->GetTime(&record.start, &record.stop))) record.start = record.stop = -1;
    record.length = sample->GetActualDataLength();
    record.syncPoint = sample->IsSyncPoint() == S_OK;
    BYTE* data = nullptr;
    if (SUCCEEDED(sample->GetPointer(&data)) && record.length > 0) {
        std::uint32_t k = 0;
        // frameNumber holds the first four bytes whenever length is at least 8, even when the rest
        // does not match a test frame.
        record.isFrame = IsTestFrame(data, static_cast<std::uint32_t>(record.length), &k);
        record.frameNumber = k;
    }
    return record;
}

}  // namespace stream_test
