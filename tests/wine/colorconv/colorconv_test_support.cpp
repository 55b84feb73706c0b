/*
 * Builds what the converter tests feed in and compare against: RGB source formats and their video
 * types, fixed frame pictures, the source's per-frame times and sync flags, and the renderer's
 * record of each sample. TestSource fills every sample from PictureByte, so Picture(n, bytes)
 * rebuilds exactly what frame n carried. SourceFrameHasTime and SourceFrameStart let tests predict
 * the times MarkFrame set. TestRenderer turns each sample it receives into a RenderedSample, which
 * tests read after the run.
 */
#include "colorconv_test_support.h"

namespace colorconv_test {

SourceFormat RgbFormat(const GUID* subtype, WORD bitCount, LONG width, LONG height) {
    // Tightly packed, with no row padding: 64 x 48 RGB32 gives 64 * 48 * 4 = 12288 bytes, used
    // both as the sample size and as what the source writes; the 16-bit layouts give 2 bytes per
    // pixel.
    const LONG frame = width * height * (bitCount / 8);
    return {subtype, bitCount, BI_RGB, width, height, frame, frame};
}

vqx_test::VideoTypeSpec VideoTypeOf(const SourceFormat& fmt) {
    vqx_test::VideoTypeSpec type;
    type.subtype = *fmt.subtype;
    type.compression = fmt.compression;
    type.bitCount = fmt.bitCount;
    type.width = fmt.width;
    type.height = fmt.height;
    type.frameTime = kFrameTime;
    type.imageBytes = static_cast<DWORD>(fmt.frameBytes);
    // A sample size of zero or below becomes 0, which marks the type as variable-size.
    type.sampleSize = fmt.sampleSize > 0 ? static_cast<ULONG>(fmt.sampleSize) : 0;
    return type;
}

HRESULT MakeVideoType(const SourceFormat& fmt, CMediaType* type) {
    return vqx_test::MakeVideoType(VideoTypeOf(fmt), type);
}

std::vector<BYTE> Picture(LONG n, std::size_t bytes) {
    std::vector<BYTE> picture(bytes);
    for (std::size_t i = 0; i < bytes; ++i) picture[i] = PictureByte(n, i);
    return picture;
}

// Frames 3, 7, 11 and so on carry no time, and only even frames are sync points.
bool SourceFrameHasTime(LONG n) { return n % 4 != 3; }
bool SourceFrameIsSyncPoint(LONG n) { return n % 2 == 0; }
// Frame 2 starts at 1000 + 2 * 400000 = 801000 and stops one frame time later.
REFERENCE_TIME SourceFrameStart(LONG n) { return 1000 + n * kFrameTime; }

// The push source asks FillFrame for each frame's bytes; the default control is RGB32 64 x 48,
// eight frames, none cut.
TestSource::TestSource(HRESULT* phr)
    : vqx_test::PushSource({}, [this](LONG n, BYTE* data, LONG capacity) { return FillFrame(n, data, capacity); },
                           phr),
      control{RgbFormat(&MEDIASUBTYPE_RGB32, 32, 64, 48), 8, 0} {}

LONG TestSource::FillFrame(LONG n, BYTE* data, LONG capacity) const {
    const SourceControl& c = control;
    // Returns -1 for a frame at or past control.frames, or for a buffer smaller than one frame.
    if (n >= c.frames || capacity < c.fmt.frameBytes) return -1;
    for (LONG i = 0; i < c.fmt.frameBytes; ++i) data[i] = PictureByte(n, static_cast<std::size_t>(i));
    // A cut frame is still written whole, and only the returned length shrinks: with shortEvery 2,
    // frames 1, 3 and 5 return 6144 of 12288 bytes.
    const bool cut = c.shortEvery > 0 && n % c.shortEvery == c.shortEvery - 1;
    return cut ? c.fmt.frameBytes / 2 : c.fmt.frameBytes;
}

void TestSource::MarkFrame(LONG n, IMediaSample* sample) {
    if (SourceFrameHasTime(n)) {
        REFERENCE_TIME start = SourceFrameStart(n), stop = start + kFrameTime;
        sample->SetTime(&start, &stop);
    } else {
        sample->SetTime(nullptr, nullptr);
    }
    LONGLONG mediaStart = 7, mediaStop = 8;  // what the converter must replace
    sample->SetMediaTime(&mediaStart, &mediaStop);
    sample->SetSyncPoint(SourceFrameIsSyncPoint(n));
}

TestRenderer::TestRenderer(HRESULT* phr) : vqx_test::SampleRecorder<RenderedSample>(GUID_NULL, 4096, phr) {}

RenderedSample TestRenderer::Describe(IMediaSample* sample) {
    RenderedSample r{};
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    // Copies GetSize bytes, the whole buffer, so bytes past the actual data length can also be
    // compared between samples.
    r.buffer.assign(data, data + sample->GetSize());
    r.length = sample->GetActualDataLength();
    // Any success code counts as having a time, while the media time and the sync point need
    // exactly S_OK.
    r.hasTime = SUCCEEDED(sample->GetTime(&r.start, &r.stop));
    r.hasMediaTime = sample->GetMediaTime(&r.mediaStart, &r.mediaStop) == S_OK;
    r.syncPoint = sample->IsSyncPoint() == S_OK;
    return r;
}

}  // namespace colorconv_test
