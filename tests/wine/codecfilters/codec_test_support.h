#pragma once
// Helpers of the codec filter tests: filters created in the test program, the test source's types and the
// renderer's records, graphs, samples and the comparison of a decoded picture with its source.
#include <cstdint>
#include <vector>

#include "vqxCodec.h"
#include "com_test_support.h"
#include "core/decoder_output.h"
#include "decoder_filter.h"
#include "encoder_filter.h"
#include "push_source.h"
#include "sample_recorder.h"
#include "streams.h"

namespace codec_test {

// A filter of the library made directly, holding one reference.
template <class Filter>
class OwnedFilter {
public:
    OwnedFilter() {
        HRESULT hr = S_OK;
        CUnknown* object = Filter::CreateInstance(nullptr, &hr);
        m_filter = static_cast<Filter*>(object);
        object->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&m_base));
    }
    ~OwnedFilter() { m_base->Release(); }
    OwnedFilter(const OwnedFilter&) = delete;
    OwnedFilter& operator=(const OwnedFilter&) = delete;
    Filter* operator->() const { return m_filter; }
    Filter* Get() const { return m_filter; }
    IBaseFilter* Base() const { return m_base; }

private:
    Filter* m_filter = nullptr;
    IBaseFilter* m_base = nullptr;
};

IPin* FirstPin(IBaseFilter* filter, PIN_DIRECTION direction);  // one reference

// The test source's types: what the encoder takes (top-down, 4 bytes a pixel of room) and coded frames.
vqx_test::VideoTypeSpec TopDownI420(LONG width, LONG height);
vqx_test::VideoTypeSpec CodedFrames(LONG width, LONG height);
// A test source of the type and frames, holding one reference.
IBaseFilter* CreateFrameSource(const vqx_test::VideoTypeSpec& type, vqx_test::FrameFiller filler);

struct RecordedSample {
    std::vector<BYTE> data;
    bool hasTime = false;
    REFERENCE_TIME start = 0, stop = 0;
    bool syncPoint = false;
};

// Keeps a copy of every sample, of video of the subtype (GUID_NULL: any).
class SampleRecorder : public vqx_test::SampleRecorder<RecordedSample> {
public:
    SampleRecorder(const GUID& subtype, HRESULT* phr);

protected:
    RecordedSample Describe(IMediaSample* sample) override;
};

// A filter graph without a clock (samples are rendered as they come).
class TestGraph {
public:
    TestGraph();
    HRESULT Add(IBaseFilter* filter, const wchar_t* name);
    HRESULT Connect(IBaseFilter* from, IBaseFilter* to);
    // Runs until the stream ends; false on time-out.
    bool RunToCompletion(long timeoutMs);
    IGraphBuilder* Graph() const { return m_graph.Get(); }
    IMediaControl* Control() const { return m_control.Get(); }

private:
    vqx_test::ComPtr<IGraphBuilder> m_graph;
    vqx_test::ComPtr<IMediaControl> m_control;
};

// A graph in which a source of the given type feeds the filter's input.
template <class Filter>
struct ConnectedInput {
    explicit ConnectedInput(const vqx_test::VideoTypeSpec& format)
        : source(CreateFrameSource(format, [](LONG, BYTE*, LONG) { return -1L; })) {
        graph.Add(source, L"source");
        graph.Add(filter.Base(), L"filter");
        connected = graph.Connect(source, filter.Base());
    }
    ~ConnectedInput() { source->Release(); }
    TestGraph graph;
    OwnedFilter<Filter> filter;
    IBaseFilter* source;
    HRESULT connected;
};

// A committed memory allocator of count buffers of bytes each, and a sample from it.
class SamplePool {
public:
    SamplePool(LONG bytes, LONG count = 1);
    ~SamplePool();
    IMediaSample* Sample();  // one reference; nullptr when none

private:
    vqx_test::ComPtr<IMemAllocator> m_allocator;
};

// The filter library's filter by its friendly name, through the system device enumerator.
IBaseFilter* RegisteredFilter(const wchar_t* name);  // one reference; nullptr when not found

vqx::codec::OutputPixelFormat DisplayPixelFormat();

// PSNR of a decoded bottom-up picture against its top-down 4:2:0 source, in RGB, over the rows that are
// not blanked.
double DecodedPicturePsnr(const std::uint8_t* source, const std::uint8_t* decoded, int width, int height,
                          vqx::codec::OutputPixelFormat format);

}  // namespace codec_test
