#pragma once
// Shared pieces of the converter's Windows tests: the frame pictures, the video types, the test filters'
// records and the filter found by its registered name.
#include <cstdint>
#include <vector>

#include "com_test_support.h"
#include "device_lookup.h"
#include "push_source.h"
#include "sample_recorder.h"

namespace colorconv_test {

// A video type as the test source offers it.
struct SourceFormat {
    const GUID* subtype;
    WORD bitCount;
    DWORD compression;
    LONG width;
    LONG height;      // positive: bottom-up
    LONG sampleSize;  // lSampleSize; 0 makes the type variable-size
    LONG frameBytes;  // what the source writes into every sample
};

// An RGB format of the given layout with a fixed sample size of one frame.
SourceFormat RgbFormat(const GUID* subtype, WORD bitCount, LONG width, LONG height);

vqx_test::VideoTypeSpec VideoTypeOf(const SourceFormat& fmt);
HRESULT MakeVideoType(const SourceFormat& fmt, CMediaType* type);

// Byte i of frame n of the test source.
inline BYTE PictureByte(LONG n, std::size_t i) {
    const std::uint32_t x = static_cast<std::uint32_t>(i) * 2654435761u + static_cast<std::uint32_t>(n) * 40503u;
    return static_cast<BYTE>((x ^ (x >> 15)) >> 7);
}
std::vector<BYTE> Picture(LONG n, std::size_t bytes);

// How the test source marks its frames: frame n has a time unless n % 4 == 3, is a sync point when even, and
// is cut to half its length when shortEvery > 0 and n % shortEvery == shortEvery - 1.
bool SourceFrameHasTime(LONG n);
bool SourceFrameIsSyncPoint(LONG n);
REFERENCE_TIME SourceFrameStart(LONG n);
constexpr REFERENCE_TIME kFrameTime = 400000;

// One sample as the test renderer received it.
struct RenderedSample {
    std::vector<BYTE> buffer;  // the whole buffer, not only the data length
    long length;
    bool hasTime;
    REFERENCE_TIME start, stop;
    bool hasMediaTime;
    LONGLONG mediaStart, mediaStop;
    bool syncPoint;
};

struct SourceControl {
    SourceFormat fmt;
    LONG frames;
    LONG shortEvery;  // 0: every frame whole
};

// The test source: frames of its control's format; the control changes only while the filter is stopped,
// and Reconnect then renegotiates a connected output.
class TestSource : public vqx_test::PushSource {
public:
    explicit TestSource(HRESULT* phr);
    SourceControl control;
    vqx_test::VideoTypeSpec Type() override { return VideoTypeOf(control.fmt); }

protected:
    void MarkFrame(LONG n, IMediaSample* sample) override;

private:
    LONG FillFrame(LONG n, BYTE* data, LONG capacity) const;
};

// The test renderer: takes every video type with a VIDEOINFOHEADER and records every sample.
class TestRenderer : public vqx_test::SampleRecorder<RenderedSample> {
public:
    explicit TestRenderer(HRESULT* phr);

protected:
    RenderedSample Describe(IMediaSample* sample) override;
};

using vqx_test::FirstPin;

}  // namespace colorconv_test
