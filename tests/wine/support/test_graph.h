#pragma once
// The filter graph manager for tests that run graphs.
//
// Wine's system clock can lose the wake-up that ends its advise thread: when the clock is released while
// that thread is still starting (a graph stopped and released right after its first sample asked the clock
// for a time), the release waits for ever. A graph made here runs on a system clock whose advise thread
// is already up and asleep, so releasing the graph never meets that window. Wine hands a graph's clock to
// the filters only when the clock is set, so filters join a test graph through AddTestFilter.
#include <dshow.h>

#include "com_test_support.h"

namespace vqx_test {

inline HRESULT CreateTestGraph(IGraphBuilder** graph) {
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  reinterpret_cast<void**>(graph));
    if (FAILED(hr)) return hr;
    ComPtr<IReferenceClock> clock;
    if (FAILED(CoCreateInstance(CLSID_SystemClock, nullptr, CLSCTX_INPROC_SERVER, IID_IReferenceClock,
                                clock.OutVoid())))
        return S_OK;  // the graph makes its own clock
    // One advice that is due at once starts the clock's thread; once it has fired, the thread has gone
    // back to its wait.
    HANDLE fired = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    REFERENCE_TIME now = 0;
    DWORD_PTR cookie = 0;
    if (fired && SUCCEEDED(clock->GetTime(&now)) &&
        SUCCEEDED(clock->AdviseTime(now, 1, reinterpret_cast<HEVENT>(fired), &cookie)))
        WaitForSingleObject(fired, 2000);
    if (fired) CloseHandle(fired);
    ComPtr<IMediaFilter> mediaFilter;
    if (SUCCEEDED((*graph)->QueryInterface(IID_IMediaFilter, mediaFilter.OutVoid())))
        mediaFilter->SetSyncSource(clock.Get());
    return S_OK;
}

// Adds a filter to a test graph and gives it the graph's clock.
inline HRESULT AddTestFilter(IGraphBuilder* graph, IBaseFilter* filter, const wchar_t* name) {
    const HRESULT hr = graph->AddFilter(filter, name);
    if (FAILED(hr)) return hr;
    ComPtr<IMediaFilter> mediaFilter;
    ComPtr<IReferenceClock> clock;
    if (SUCCEEDED(graph->QueryInterface(IID_IMediaFilter, mediaFilter.OutVoid())) &&
        SUCCEEDED(mediaFilter->GetSyncSource(clock.Out())) && clock)
        filter->SetSyncSource(clock.Get());
    return hr;
}

}  // namespace vqx_test
