// The video window and frame-rate exports: thin calls on the graph's window and the stream's statistics.
#include "context.h"
#include "vqxFuncLib.h"

namespace {

IVideoWindow* WindowOf(vqxHandle handle) { return handle->graph ? handle->graph->videoWindow : nullptr; }

}  // namespace

extern "C" vqxResult vqxDrawAreaResize(vqxHandle handle, int32_t left, int32_t top, int32_t width, int32_t height) {
    if (!handle) return VQX_ERR_NULL_HANDLE;
    IVideoWindow* window = WindowOf(handle);
    if (!window) return VQX_OK;
    window->SetWindowPosition(left, top, width, height);
    return VQX_ERR_DRAW_AREA;  // callers rely on this code whenever a graph exists
}

extern "C" vqxResult vqxGetDrawAreaSize(vqxHandle handle, int32_t* width, int32_t* height) {
    if (!handle) return VQX_ERR_NULL_HANDLE;
    // The caller's values change only where the window reports a size (a graph without renderer has none).
    if (IVideoWindow* window = WindowOf(handle)) {
        long w = 0;
        long h = 0;
        if (SUCCEEDED(window->get_Width(&w))) *width = w;
        if (SUCCEEDED(window->get_Height(&h))) *height = h;
    }
    return VQX_OK;
}

extern "C" vqxResult vqxGetAvgFrameRate(vqxHandle handle, float* frameRate) {
    if (!handle) return VQX_ERR_NULL_HANDLE;
    if (!handle->qualProp) return VQX_OK;
    int hundredths = 0;  // a rate the statistics fail to report reads as 0
    if (FAILED(handle->qualProp->get_AvgFrameRate(&hundredths))) hundredths = 0;
    *frameRate = static_cast<float>(static_cast<double>(static_cast<float>(hundredths)) / 100.0);
    return VQX_OK;
}

extern "C" vqxResult vqxFullScreenMode(vqxHandle handle, int32_t on) {
    if (!handle) return VQX_ERR_NULL_HANDLE;
    if (IVideoWindow* window = WindowOf(handle)) window->put_FullScreenMode(on ? OATRUE : OAFALSE);
    return VQX_OK;
}

extern "C" vqxResult vqxShowWindow(vqxHandle handle, int32_t showCommand) {
    if (!handle) return VQX_ERR_NULL_HANDLE;
    if (IVideoWindow* window = WindowOf(handle)) window->put_WindowState(showCommand);
    return VQX_OK;
}
