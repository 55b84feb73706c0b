#pragma once
// The keys of the sender's configuration file, in the order in which they are written and read, each bound
// to its field of SenderConfig.

#include <cstddef>

#include "core/ini_keys.h"
#include "core/sender_config.h"

namespace vqx {

using ConfigKey = IniKey<SenderConfig>;

constexpr std::size_t kConfigKeyCount = 20;
extern const ConfigKey kConfigKeys[kConfigKeyCount];

}  // namespace vqx
