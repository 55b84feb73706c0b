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
