#pragma once
// A graph of the test source, a converter and the test renderer, without a reference clock (samples are
// rendered as they come). The converter comes from the derived fixture.
#include "colorconv_test_support.h"

namespace colorconv_test {

class ConverterGraph : public vqx_test::ComTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds the converter and finds its pins.
    void AddConverter(IBaseFilter* converter);

    HRESULT ConnectInput() { return graph->ConnectDirect(sourceOut.Get(), converterIn.Get(), nullptr); }
    HRESULT ConnectOutput() { return graph->ConnectDirect(converterOut.Get(), rendererIn.Get(), nullptr); }
    // Runs until the renderer reports the end of the stream, then stops.
    void RunToEnd();
    // The media type of the renderer's connection.
    CMediaType OutputType();

    vqx_test::ComPtr<IGraphBuilder> graph;
    vqx_test::ComPtr<IMediaControl> control;
    vqx_test::ComPtr<IMediaEvent> events;
    TestSource* source = nullptr;      // owned through sourceFilter
    TestRenderer* renderer = nullptr;  // owned through rendererFilter
    vqx_test::ComPtr<IBaseFilter> sourceFilter, rendererFilter, converterFilter;
    vqx_test::ComPtr<IPin> sourceOut, converterIn, converterOut, rendererIn;
};

}  // namespace colorconv_test
