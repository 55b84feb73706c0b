/*
 * Wraps a filter graph for the tests. The constructor creates the graph and asks it for the
 * control and event interfaces that Run, Pause, Stop and Completed use. If creation fails, the
 * builder stays empty, Ready reports false, and neither interface is queried.
 */
#include "graph_support.h"
#include "test_graph.h"

namespace stream_test {

HRESULT CreateFilter(const CLSID& clsid, IBaseFilter** filter) {
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(filter));
}

TestGraph::TestGraph() {
    if (FAILED(vqx_test::CreateTestGraph(m_builder.Out()))) return;
    m_builder->QueryInterface(IID_IMediaControl, m_control.OutVoid());
    m_builder->QueryInterface(IID_IMediaEvent, m_events.OutVoid());
}

HRESULT TestGraph::Add(IBaseFilter* filter, const wchar_t* name) { return vqx_test::AddTestFilter(m_builder.Get(), filter, name); }

HRESULT TestGraph::Connect(IBaseFilter* from, IBaseFilter* to) {
    ComPtr<IPin> out, in;
    HRESULT hr = FirstPin(from, PINDIR_OUTPUT, out.Out());
    if (FAILED(hr)) return hr;
    hr = FirstPin(to, PINDIR_INPUT, in.Out());
    if (FAILED(hr)) return hr;
    // A null media type lets the two pins agree on a type themselves.
    return m_builder->ConnectDirect(out.Get(), in.Get(), nullptr);
}

HRESULT TestGraph::NoClock() {
    ComPtr<IMediaFilter> filter;
    HRESULT hr = m_builder->QueryInterface(IID_IMediaFilter, filter.OutVoid());
    return FAILED(hr) ? hr : filter->SetSyncSource(nullptr);
}

HRESULT TestGraph::Run() { return m_control->Run(); }
HRESULT TestGraph::Pause() { return m_control->Pause(); }
HRESULT TestGraph::Stop() { return m_control->Stop(); }

bool TestGraph::Completed(DWORD waitMs) {
    long code = 0;
    // A timeout, or completion with any event code other than EC_COMPLETE, gives false.
    return m_events->WaitForCompletion(static_cast<long>(waitMs), &code) == S_OK && code == EC_COMPLETE;
}

}  // namespace stream_test
