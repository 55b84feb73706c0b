#pragma once
// Test filters of the stream tests: a source of coded-frame-like samples and a renderer that records samples.
#include <vector>  // standard headers before the platform's, which hide some C functions

#include <streams.h>

namespace stream_test {

// The source's media type: "MP4V" video of width x height with the given frame time.
HRESULT MakeCodedType(CMediaType* type, LONG width, LONG height, REFERENCE_TIME frameTime);

// A source of test frames 0, 1, ... time-stamped k x frameTime, `frames` of them (then end of stream).
class CodedFrameSource : public CSource {
public:
    CodedFrameSource(LONG width, LONG height, REFERENCE_TIME frameTime, LONG frames, HRESULT* phr);
    IPin* OutputPin();

private:
    class Stream;
    Stream* m_stream;  // owned by CSource
};

// One sample as the renderer saw it.
struct SampleRecord {
    REFERENCE_TIME start = -1;
    REFERENCE_TIME stop = -1;
    LONG length = 0;
    BOOL isFrame = FALSE;  // byte for byte one test frame
    DWORD frameNumber = 0;
    DWORD arrivedMs = 0;  // timeGetTime
};

// A renderer that accepts every video type with a VIDEOINFOHEADER. After recording a sample it leaves
// kMarkLength as the sample's data length, so that a fill that does not set the length shows it.
class RecordingRenderer : public CBaseVideoRenderer {
public:
    static constexpr LONG kMarkLength = 7;
    explicit RecordingRenderer(HRESULT* phr);

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    void OnReceiveFirstSample(IMediaSample*) override {}

    IPin* InputPin() { return GetPin(0); }
    std::vector<SampleRecord> Records();
    LONG Count();

private:
    CCritSec m_recordsLock;
    std::vector<SampleRecord> m_records;
};

}  // namespace stream_test
