#pragma once
// The context behind a vqxOpen handle.

#include <dshow.h>

#include "core/config_store.h"
#include "graph_record.h"

struct FuncLibContext {
    vqx::GraphRecord* graph;
    vqx::ConfigStore config;
    int streaming;
    IQualProp* qualProp;
};

// Keeps the quality interface of `filter` (or none) as the stream's statistics, dropping any earlier one.
inline void StoreQualProp(FuncLibContext* context, IBaseFilter* filter) {
    if (context->qualProp) context->qualProp->Release();
    context->qualProp = nullptr;
    filter->QueryInterface(IID_IQualProp, reinterpret_cast<void**>(&context->qualProp));
}
