/*
 * Builds the pieces the codec filter tests share: test sources with a top-down I420 type or a
 * coded-frame type, a renderer that copies each sample it receives, a filter graph run without a
 * clock, a committed allocator that hands out samples, and lookups of registered filters and of
 * the display's pixel format. A test adds filters to a TestGraph, joins them with Connect, and
 * then either calls RunToCompletion or drives Transform directly with samples from a SamplePool.
 * DecodedPicturePsnr converts the I420 source to RGB and scores it against a bottom-up decoded
 * frame.
 */
#include "codec_test_support.h"

#include <algorithm>
#include <cstring>

#include "device_lookup.h"
#include "test_picture.h"

namespace codec_test {

// The caller receives the pin's reference; a failed lookup gives nullptr rather than an error
// code.
IPin* FirstPin(IBaseFilter* filter, PIN_DIRECTION direction) {
    IPin* pin = nullptr;
    return SUCCEEDED(vqx_test::FirstPin(filter, direction, &pin)) ? pin : nullptr;
}

namespace {
// The buffer is sized at 4 bytes a pixel whatever the subtype, using the height's magnitude so a
// top-down (negative) height gives the same size: 64 x -48 gives 64 * 48 * 4 = 12288 bytes for
// both imageBytes and sampleSize.
vqx_test::VideoTypeSpec VideoOf(const GUID& subtype, DWORD compression, LONG width, LONG height) {
    vqx_test::VideoTypeSpec type;
    type.subtype = subtype;
    type.compression = compression;
    type.width = width;
    type.height = height;
    type.imageBytes = type.sampleSize = static_cast<ULONG>(width * (height < 0 ? -height : height) * 4);
    return type;
}
}  // namespace

// The height is negated so the type describes a top-down picture.
vqx_test::VideoTypeSpec TopDownI420(LONG width, LONG height) {
    return VideoOf(MEDIASUBTYPE_IYUV, BI_RGB, width, -height);
}

vqx_test::VideoTypeSpec CodedFrames(LONG width, LONG height) {
    return VideoOf(FOURCCMap(kFourccMp4v), kFourccMp4v, width, height);
}

IBaseFilter* CreateFrameSource(const vqx_test::VideoTypeSpec& type, vqx_test::FrameFiller filler) {
    HRESULT hr = S_OK;
    auto* source = new vqx_test::PushSource(type, std::move(filler), &hr);
    IBaseFilter* filter = nullptr;
    source->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter));
    return filter;
}

SampleRecorder::SampleRecorder(const GUID& subtype, HRESULT* phr)
    : vqx_test::SampleRecorder<RecordedSample>(subtype, 4096, phr) {}

// Copies only the sample's actual data length, not its whole buffer. IsSyncPoint is compared with
// S_OK because S_FALSE, its answer for a non-sync sample, is still a success code.
RecordedSample SampleRecorder::Describe(IMediaSample* sample) {
    RecordedSample record;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    record.data.assign(data, data + sample->GetActualDataLength());
    record.hasTime = SUCCEEDED(sample->GetTime(&record.start, &record.stop));
    record.syncPoint = sample->IsSyncPoint() == S_OK;
    return record;
}

// Clearing the sync source leaves the graph without a reference clock, so the renderer takes
// samples as they arrive instead of waiting for their times.
TestGraph::TestGraph() {
    CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, m_graph.OutVoid());
    if (!m_graph) return;
    m_graph->QueryInterface(IID_IMediaControl, m_control.OutVoid());
    vqx_test::ComPtr<IMediaFilter> mediaFilter;
    if (SUCCEEDED(m_graph->QueryInterface(IID_IMediaFilter, mediaFilter.OutVoid()))) mediaFilter->SetSyncSource(nullptr);
}

HRESULT TestGraph::Add(IBaseFilter* filter, const wchar_t* name) { return m_graph->AddFilter(filter, name); }

// Joins the first output pin of from to the first input pin of to with no proposed type, so the
// pins negotiate one; E_FAIL when either filter lacks such a pin. Both pin references from
// FirstPin are released whatever the result.
HRESULT TestGraph::Connect(IBaseFilter* from, IBaseFilter* to) {
    IPin* out = FirstPin(from, PINDIR_OUTPUT);
    IPin* in = FirstPin(to, PINDIR_INPUT);
    const HRESULT hr = out && in ? m_graph->ConnectDirect(out, in, nullptr) : E_FAIL;
    if (out) out->Release();
    if (in) in->Release();
    return hr;
}

bool TestGraph::RunToCompletion(long timeoutMs) {
    vqx_test::ComPtr<IMediaEvent> events;
    m_graph->QueryInterface(IID_IMediaEvent, events.OutVoid());
    vqx_test::ComPtr<IMediaFilter> mediaFilter;
    m_graph->QueryInterface(IID_IMediaFilter, mediaFilter.OutVoid());
    // The clock is cleared again just before Run, so the run does not wait on sample times.
    mediaFilter->SetSyncSource(nullptr);
    if (FAILED(m_control->Run())) return false;
    LONG code = 0;
    // Only a completion reporting EC_COMPLETE counts; a time-out or any other event code gives
    // false, and the graph is stopped either way.
    const bool done = events->WaitForCompletion(timeoutMs, &code) == S_OK && code == EC_COMPLETE;
    m_control->Stop();
    return done;
}

SamplePool::SamplePool(LONG bytes, LONG count) {
    CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator, m_allocator.OutVoid());
    // Fields in order: buffer count, buffer size, alignment 1, no prefix. The allocator must be
    // committed before GetBuffer hands out samples.
    ALLOCATOR_PROPERTIES request = {count, bytes, 1, 0}, actual;
    m_allocator->SetProperties(&request, &actual);
    m_allocator->Commit();
}

SamplePool::~SamplePool() { m_allocator->Decommit(); }

IMediaSample* SamplePool::Sample() {
    IMediaSample* sample = nullptr;
    // GetBuffer with no flags waits for a free buffer, so a caller holding every buffer of the
    // pool must release one before asking again.
    return SUCCEEDED(m_allocator->GetBuffer(&sample, nullptr, nullptr, 0)) ? sample : nullptr;
}

IBaseFilter* RegisteredFilter(const wchar_t* name) {
    IBaseFilter* filter = nullptr;
    return SUCCEEDED(vqx_test::CreateByFriendlyName(CLSID_LegacyAmFilterCategory, name, &filter)) ? filter : nullptr;
}

vqx::codec::OutputPixelFormat DisplayPixelFormat() {
    DEVMODEW mode;
    std::memset(&mode, 0, sizeof(mode));
    mode.dmSize = sizeof(mode);
    // dmSize must be set before the call; the current mode's bits per pixel then decide the
    // format.
    EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    return vqx::codec::OutputPixelFormatFromDisplayDepth(mode.dmBitsPerPel);
}

namespace {
// Rounds to nearest by adding 0.5 before the truncating cast, and clamps to 0..255: 254.7 becomes
// 255, and -3.2 becomes 0.
std::uint8_t Clamp(double v) { return static_cast<std::uint8_t>(std::min(255.0, std::max(0.0, v + 0.5))); }

// B, G, R of one decoded pixel.
void DecodedPixel(const std::uint8_t* p, vqx::codec::OutputPixelFormat format, std::uint8_t* bgr) {
    using vqx::codec::OutputPixelFormat;
    // 24- and 32-bit pixels already start with B, G, R bytes; the fourth byte of RGB32 is not
    // read.
    if (format == OutputPixelFormat::RGB32 || format == OutputPixelFormat::RGB24) {
        std::memcpy(bgr, p, 3);
        return;
    }
    // A 16-bit pixel is a little-endian word. Blue is the low 5 bits, green is 6 bits for 565 and
    // 5 bits for 555, and red is the top 5 bits. Each channel is scaled to 0..255, so a 5-bit 16
    // becomes 16 * 255 / 31 = 131.
    const unsigned word = p[0] | (p[1] << 8);
    const bool is565 = format == OutputPixelFormat::RGB565;
    const unsigned r = is565 ? word >> 11 : (word >> 10) & 31;
    const unsigned g = is565 ? (word >> 5) & 63 : (word >> 5) & 31;
    bgr[0] = static_cast<std::uint8_t>((word & 31) * 255 / 31);
    bgr[1] = static_cast<std::uint8_t>(g * 255 / (is565 ? 63 : 31));
    bgr[2] = static_cast<std::uint8_t>(r * 255 / 31);
}
}  // namespace

double DecodedPicturePsnr(const std::uint8_t* source, const std::uint8_t* decoded, int width, int height,
                          vqx::codec::OutputPixelFormat format) {
    const int bpp = vqx::codec::BytesPerPixel(format);
    const long long rowBytes = static_cast<long long>(width) * bpp;
    // The blanked byte count is rounded up to whole rows. If BlankedBottomBytes gave 25600 at 800
    // x 608 in RGB32, rowBytes is 3200 and the last 8 source rows are skipped.
    const long long blankedRows = (vqx::codec::BlankedBottomBytes(width, height) + rowBytes - 1) / rowBytes;
    const std::uint8_t* y = source;
    // The source is planar: width * height luma bytes, then the U plane and the V plane, each a
    // quarter of that size.
    const std::uint8_t* u = source + width * height;
    const std::uint8_t* v = u + (width / 2) * (height / 2);
    std::vector<std::uint8_t> expected, actual;
    // Source row 0 sits in the last row of the decoded buffer, so skipping source rows from the
    // bottom skips the blanked bytes at the start of the buffer.
    for (int row = 0; row < height - blankedRows; ++row) {
        const std::uint8_t* decodedRow = decoded + (height - 1 - row) * rowBytes;  // bottom-up
        for (int x = 0; x < width; ++x) {
            // Limited-range YUV to RGB. Each 2 x 2 block of luma shares one chroma sample, and the
            // three results are pushed in B, G, R order to match DecodedPixel.
            const double c = 1.164 * (y[row * width + x] - 16);
            const int chroma = (row / 2) * (width / 2) + x / 2;
            const double d = u[chroma] - 128, e = v[chroma] - 128;
            expected.push_back(Clamp(c + 2.018 * d));
            expected.push_back(Clamp(c - 0.391 * d - 0.813 * e));
            expected.push_back(Clamp(c + 1.596 * e));
            std::uint8_t bgr[3];
            DecodedPixel(decodedRow + x * bpp, format, bgr);
            actual.insert(actual.end(), bgr, bgr + 3);
        }
    }
    // Both vectors hold three bytes for each compared pixel, so they line up element for element.
    return vqx::test::Psnr(expected.data(), actual.data(), expected.size());
}

}  // namespace codec_test
