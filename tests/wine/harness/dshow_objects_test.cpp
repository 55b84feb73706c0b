// The platform's DirectShow objects that the system builds on can be created.
#include <dshow.h>

#include "com_test_support.h"

namespace {

using vqx_test::ComPtr;
using DirectShowObjects = vqx_test::ComTest;

// Creates the filter graph manager, the system device enumerator and the video renderer, then
// checks that the renderer joins the graph and offers an input pin.
TEST_F(DirectShowObjects, GraphManagerDeviceEnumeratorAndVideoRenderer) {
    ComPtr<IGraphBuilder> graph;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, graph.OutVoid()),
              S_OK);
    ComPtr<IMediaControl> control;
    EXPECT_EQ(graph->QueryInterface(IID_IMediaControl, control.OutVoid()), S_OK);

    ComPtr<ICreateDevEnum> devices;
    ASSERT_EQ(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                               devices.OutVoid()),
              S_OK);

    ComPtr<IBaseFilter> renderer;
    ASSERT_EQ(CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               renderer.OutVoid()),
              S_OK);
    ASSERT_EQ(graph->AddFilter(renderer.Get(), L"Video Render"), S_OK);

    ComPtr<IEnumPins> pins;
    ASSERT_EQ(renderer->EnumPins(pins.Out()), S_OK);
    ComPtr<IPin> pin;
    ASSERT_EQ(pins->Next(1, pin.Out(), nullptr), S_OK);
    // Starts as output, so the check below fails unless QueryDirection really writes an input
    // direction.
    PIN_DIRECTION direction = PINDIR_OUTPUT;
    EXPECT_EQ(pin->QueryDirection(&direction), S_OK);
    EXPECT_EQ(direction, PINDIR_INPUT);

    ComPtr<IVideoWindow> window;
    // The graph manager itself is expected to expose the video window interface once a renderer is
    // in it.
    EXPECT_EQ(graph->QueryInterface(IID_IVideoWindow, window.OutVoid()), S_OK);
    // The pin and its enumerator are released before the renderer leaves the graph.
    pin.Reset();
    pins.Reset();
    EXPECT_EQ(graph->RemoveFilter(renderer.Get()), S_OK);
}

}  // namespace
