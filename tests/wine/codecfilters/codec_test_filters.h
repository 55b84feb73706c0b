#pragma once
// Test filters for the codec filters: a source of video frames of a set type and a renderer that keeps
// every sample it is given. Both live in the test program and join a graph through AddFilter.
#include <functional>
#include <vector>

#include "streams.h"

namespace codec_test {

// The type a test source offers.
struct SourceFormat {
    LONG width = 64;
    LONG height = -48;  // negative: top-down
    WORD bitCount = 32;
    DWORD compression = BI_RGB;
    GUID subtype = MEDIASUBTYPE_IYUV;
    REFERENCE_TIME frameTime = 333333;
    ULONG sampleSize = 0;  // 0: width x |height| x 4
};

void MakeSourceType(const SourceFormat& format, CMediaType* type);

// Fills sample number index (its buffer of capacity bytes); returns the data length, or -1 to end.
using FrameFiller = std::function<LONG(LONG index, BYTE* data, LONG capacity)>;

// A source with one output pin of the format's type; its frames are time-stamped index x frameTime.
IBaseFilter* CreateFrameSource(const SourceFormat& format, FrameFiller filler);

struct RecordedSample {
    std::vector<BYTE> data;
    bool hasTime = false;
    REFERENCE_TIME start = 0, stop = 0;
    bool syncPoint = false;
};

class SampleRecorder : public CBaseRenderer {
public:
    // Accepts video of the subtype (GUID_NULL: any video).
    SampleRecorder(const GUID& subtype, HRESULT* phr);
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    void OnReceiveFirstSample(IMediaSample*) override {}
    // The samples received so far (moved out).
    std::vector<RecordedSample> TakeSamples();
    CMediaType ConnectedType();

private:
    GUID m_subtype;
    std::vector<RecordedSample> m_samples;
};

}  // namespace codec_test
