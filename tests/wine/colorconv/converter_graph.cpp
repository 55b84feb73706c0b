/*
 * Builds the graph that the converter tests run in, and drives it. SetUp creates the graph with
 * its control and event interfaces, creates the test source and renderer, adds both and finds
 * their pins. A derived fixture then calls AddConverter and connects the pins, and RunToEnd plays
 * the stream until EC_COMPLETE. Pins and filters are held in ComPtrs that TearDown releases after
 * stopping the graph.
 */
#include "converter_graph.h"
#include "test_graph.h"

namespace colorconv_test {

void ConverterGraph::SetUp() {
    ComTest::SetUp();
    ASSERT_EQ(vqx_test::CreateTestGraph(graph.Out()), S_OK);
    ASSERT_EQ(graph->QueryInterface(IID_IMediaControl, control.OutVoid()), S_OK);
    ASSERT_EQ(graph->QueryInterface(IID_IMediaEvent, events.OutVoid()), S_OK);
    HRESULT hr = S_OK;
    // The raw pointer stays usable because the query below gives sourceFilter a counted reference
    // to the same object.
    source = new TestSource(&hr);
    ASSERT_EQ(hr, S_OK);
    ASSERT_EQ(source->NonDelegatingQueryInterface(IID_IBaseFilter, sourceFilter.OutVoid()), S_OK);
    renderer = new TestRenderer(&hr);
    ASSERT_EQ(hr, S_OK);
    ASSERT_EQ(renderer->NonDelegatingQueryInterface(IID_IBaseFilter, rendererFilter.OutVoid()), S_OK);
    ASSERT_EQ(vqx_test::AddTestFilter(graph.Get(), sourceFilter.Get(), L"source"), S_OK);
    ASSERT_EQ(vqx_test::AddTestFilter(graph.Get(), rendererFilter.Get(), L"renderer"), S_OK);
    ASSERT_EQ(FirstPin(sourceFilter.Get(), PINDIR_OUTPUT, sourceOut.Out()), S_OK);
    ASSERT_EQ(FirstPin(rendererFilter.Get(), PINDIR_INPUT, rendererIn.Out()), S_OK);
}

void ConverterGraph::TearDown() {
    // Stops first so no streaming is in progress while pins and filters are released; pins go
    // before filters, and the graph goes last.
    if (control) control->Stop();
    sourceOut.Reset();
    converterIn.Reset();
    converterOut.Reset();
    rendererIn.Reset();
    control.Reset();
    events.Reset();
    sourceFilter.Reset();
    rendererFilter.Reset();
    converterFilter.Reset();
    graph.Reset();
    ComTest::TearDown();
}

void ConverterGraph::AddConverter(IBaseFilter* converter) {
    ASSERT_EQ(vqx_test::AddTestFilter(graph.Get(), converter, L"converter"), S_OK);
    ASSERT_EQ(FirstPin(converter, PINDIR_INPUT, converterIn.Out()), S_OK);
    ASSERT_EQ(FirstPin(converter, PINDIR_OUTPUT, converterOut.Out()), S_OK);
}

void ConverterGraph::RunToEnd() {
    vqx_test::ComPtr<IMediaFilter> timing;
    ASSERT_EQ(graph->QueryInterface(IID_IMediaFilter, timing.OutVoid()), S_OK);
    // With no reference clock, the renderer does not wait for presentation times.
    ASSERT_EQ(timing->SetSyncSource(nullptr), S_OK);
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    bool complete = false;
    // A 20-second limit; the signed difference keeps the comparison correct when GetTickCount
    // wraps.
    const DWORD end = GetTickCount() + 20000;
    while (!complete && static_cast<LONG>(end - GetTickCount()) > 0) {
        long code;
        LONG_PTR p1, p2;
        // Each poll waits up to 50 ms; every event's parameters are freed, and only EC_COMPLETE
        // ends the loop.
        if (events->GetEvent(&code, &p1, &p2, 50) == S_OK) {
            events->FreeEventParams(code, p1, p2);
            complete = code == EC_COMPLETE;
        }
    }
    EXPECT_TRUE(complete);
    EXPECT_EQ(control->Stop(), S_OK);
}

CMediaType ConverterGraph::OutputType() {
    AM_MEDIA_TYPE type{};
    CMediaType result;
    // Returns an empty CMediaType when the renderer input is not connected; otherwise it returns a
    // copy and frees the type block that was returned.
    if (rendererIn->ConnectionMediaType(&type) == S_OK) {
        result = type;
        FreeMediaType(type);
    }
    return result;
}

}  // namespace colorconv_test
