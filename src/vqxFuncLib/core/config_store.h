#pragma once
// The four configuration records of a context, with their defaults and the value tests of a write.

#include <cstddef>

#include "vqxFuncLibRecords.h"

namespace vqx {

struct ConfigStore {
    CaptureConfig capture;
    NetworkConfig network;
    BitrateConfig bitRate;
    ChannelConfig recvChannel;

    // The defaults of a new context; `localAddress` is the text of the local interface address.
    static ConfigStore Defaults(const char (&localAddress)[16]);
};

// Tests the record of `id` and stores it only when every test passes. `size` must be the record's size:
// a larger one gives VQX_ERR_CONFIG_SIZE, and so do a smaller one and no data (the record is read whole,
// never beyond `size` bytes).
vqxResult SetConfig(ConfigStore& store, int id, const void* data, std::size_t size);

// Copies the first `size` bytes of the stored record of `id` into `data` (no data with a size above 0 gives
// VQX_ERR_CONFIG_SIZE).
vqxResult GetConfig(const ConfigStore& store, int id, void* data, std::size_t size);

}  // namespace vqx
