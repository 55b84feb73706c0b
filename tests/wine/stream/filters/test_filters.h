#pragma once
// Test filters of the stream tests: a source of coded-frame-like samples and a renderer that records samples.
#include "push_source.h"
#include "sample_recorder.h"

namespace stream_test {

// The source's media type: "MP4V" video of width x height with the given frame time.
vqx_test::VideoTypeSpec CodedType(LONG width, LONG height, REFERENCE_TIME frameTime);
HRESULT MakeCodedType(CMediaType* type, LONG width, LONG height, REFERENCE_TIME frameTime);

// A source of test frames 0, 1, ... time-stamped k x frameTime, `frames` of them (then end of stream).
class CodedFrameSource : public vqx_test::PushSource {
public:
    CodedFrameSource(LONG width, LONG height, REFERENCE_TIME frameTime, LONG frames, HRESULT* phr);
};

// One sample as the renderer saw it.
struct SampleRecord {
    REFERENCE_TIME start = -1;
    REFERENCE_TIME stop = -1;
    LONG length = 0;
    BOOL isFrame = FALSE;  // byte for byte one test frame
    DWORD frameNumber = 0;
    DWORD arrivedMs = 0;  // timeGetTime
    BOOL syncPoint = FALSE;
};

// A renderer that accepts every video type with a VIDEOINFOHEADER. After recording a sample it leaves
// kMarkLength as the sample's data length and clears its sync point, so that a fill that does not set them
// shows it.
class RecordingRenderer : public vqx_test::SampleRecorder<SampleRecord> {
public:
    static constexpr LONG kMarkLength = 7;
    explicit RecordingRenderer(HRESULT* phr);
    HRESULT DoRenderSample(IMediaSample* sample) override;

protected:
    SampleRecord Describe(IMediaSample* sample) override;
};

}  // namespace stream_test
