#pragma once
// The keys of the sender's configuration file, in the order in which they are written and read, and the
// value rules that move them in and out of SenderConfig.

#include <cstddef>
#include <cstdint>

#include "core/sender_config.h"

namespace vqx {

struct ConfigKey {
    const char16_t* section;
    const char16_t* name;
    // Integer keys: the value as written with "%d", and the store of a value read, cut to the field's width.
    std::int32_t (*integer)(const SenderConfig& config);
    void (*setInteger)(SenderConfig& config, std::int32_t value);
    // Text keys (integer is null): the field, its size in UTF-16 units, and the text of a missing key.
    char16_t* (*text)(SenderConfig& config);
    std::size_t textSize;
    const char16_t* missingText;

    bool IsText() const { return integer == nullptr; }
    const char16_t* Text(const SenderConfig& config) const { return text(const_cast<SenderConfig&>(config)); }
};

constexpr std::size_t kConfigKeyCount = 20;
extern const ConfigKey kConfigKeys[kConfigKeyCount];

}  // namespace vqx
