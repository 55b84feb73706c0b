// vqxOpen, vqxClose, vqxSetConfig, vqxGetConfig.
#include <new>

#include "context.h"
#include "local_address.h"
#include "vqxFuncLib.h"

// A failed allocation returns a null handle before COM is touched.
extern "C" vqxHandle vqxOpen(void) {
    FuncLibContext* context = new (std::nothrow) FuncLibContext{};
    if (!context) return nullptr;
    // Each context initialises COM once; vqxClose balances it with CoUninitialize.
    CoInitialize(nullptr);
    // A null record still yields a usable context; vqxClose then reports VQX_ERR_NO_GRAPH.
    context->graph = vqx::CreateGraphRecord();
    char localAddress[16];
    vqx::ReadDefaultLocalAddress(localAddress);
    context->config = vqx::ConfigStore::Defaults(localAddress);
    context->streaming = 0;
    context->qualProp = nullptr;
    return context;
}

extern "C" vqxResult vqxClose(vqxHandle* handle) {
    // `handle` must point at a handle; only the handle it holds is tested for null.
    if (!*handle) return VQX_ERR_NULL_HANDLE;
    FuncLibContext* context = *handle;
    if (context->qualProp) {
        context->qualProp->Release();
        context->qualProp = nullptr;
    }
    // The context is freed and the caller's handle cleared even when no graph existed.
    const vqxResult result = vqx::DestroyGraphRecord(context) == -1 ? VQX_ERR_NO_GRAPH : VQX_OK;
    CoUninitialize();
    delete context;
    *handle = nullptr;
    return result;
}

extern "C" vqxResult vqxSetConfig(vqxHandle handle, int32_t id, const void* data, size_t size) {
    if (!handle) return VQX_ERR_NULL_HANDLE;
    return vqx::SetConfig(handle->config, id, data, size);
}

extern "C" vqxResult vqxGetConfig(vqxHandle handle, int32_t id, void* data, size_t size) {
    if (!handle) return VQX_ERR_NULL_HANDLE;
    return vqx::GetConfig(handle->config, id, data, size);
}
