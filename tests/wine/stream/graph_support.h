#pragma once
// Filter graphs for the stream tests: creation, connection, state, and the network filters.
#include "com_test_support.h"  // gtest before the platform headers

#include <streams.h>

#include "device_lookup.h"

namespace stream_test {

using vqx_test::ComPtr;
using vqx_test::FirstPin;

// A registered filter by class id.
HRESULT CreateFilter(const CLSID& clsid, IBaseFilter** filter);

class TestGraph {
public:
    TestGraph();
    bool Ready() const { return static_cast<bool>(m_builder); }
    // Adds a filter; the graph keeps a reference.
    HRESULT Add(IBaseFilter* filter, const wchar_t* name);
    // Connects the first output pin of `from` to the first input pin of `to`.
    HRESULT Connect(IBaseFilter* from, IBaseFilter* to);
    HRESULT NoClock();  // samples are presented as they come
    HRESULT Run();
    HRESULT Pause();
    HRESULT Stop();
    // TRUE when an EC_COMPLETE came within waitMs.
    bool Completed(DWORD waitMs);
    IGraphBuilder* Builder() const { return m_builder.Get(); }

private:
    ComPtr<IGraphBuilder> m_builder;
    ComPtr<IMediaControl> m_control;
    ComPtr<IMediaEvent> m_events;
};

// Holds a test filter made with new: one reference for the test.
template <class Filter>
class Held {
public:
    template <class... Args>
    explicit Held(Args... args) {
        HRESULT hr = S_OK;
        m_filter = new Filter(args..., &hr);
        m_filter->NonDelegatingAddRef();
    }
    ~Held() { m_filter->NonDelegatingRelease(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Filter* operator->() const { return m_filter; }
    IBaseFilter* Base() const { return static_cast<IBaseFilter*>(m_filter); }

private:
    Filter* m_filter;
};

}  // namespace stream_test
