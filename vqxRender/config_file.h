#pragma once
// The sender's configuration file: the keys of SenderConfig through the private-profile functions.

#include "core/sender_config.h"

// Writes the 20 keys in their order: 0, or -1 at the first write that fails (the keys after it are not written).
int WriteConfigFile(const wchar_t* path, const vqx::SenderConfig& config);
// Reads the 20 keys in their order into `config`; a missing key gives 0, an empty text or its own default.
int ReadConfigFile(const wchar_t* path, vqx::SenderConfig& config);
