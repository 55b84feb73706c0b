#include "core/config_keys.h"

#include <cstring>

#include "vqxStreamDefaults.h"

namespace vqx {

namespace {

constexpr char16_t kDeskCap[] = u"vqxDeskCap";
constexpr char16_t kEncoder[] = u"vqxEncoder";
constexpr char16_t kDataSend[] = u"vqxDataSend";
constexpr char16_t kUtility[] = u"vqxUtility";

#define VQX_INTEGER_KEY(section, field)                                                                    \
    ConfigKey{section, u## #field,                                                                         \
              [](const SenderConfig& c) { return static_cast<std::int32_t>(c.field); },                    \
              [](SenderConfig& c, std::int32_t v) { c.field = static_cast<decltype(c.field)>(v); },        \
              nullptr, 0, nullptr}
#define VQX_TEXT_KEY(section, field, missing)                                                              \
    ConfigKey{section, u## #field, nullptr, nullptr, [](SenderConfig& c) -> char16_t* { return c.field; }, \
              sizeof(SenderConfig::field) / sizeof(char16_t), missing}

}  // namespace

const ConfigKey kConfigKeys[kConfigKeyCount] = {
    VQX_INTEGER_KEY(kDeskCap, FPS),
    VQX_INTEGER_KEY(kDeskCap, Width),
    VQX_INTEGER_KEY(kDeskCap, Height),
    VQX_INTEGER_KEY(kDeskCap, Mouse),
    VQX_TEXT_KEY(kDeskCap, WinTitle, u""),
    VQX_TEXT_KEY(kDeskCap, WinFile, u""),
    VQX_INTEGER_KEY(kDeskCap, TrimT),
    VQX_INTEGER_KEY(kDeskCap, TrimL),
    VQX_INTEGER_KEY(kDeskCap, TrimB),
    VQX_INTEGER_KEY(kDeskCap, TrimR),
    VQX_INTEGER_KEY(kDeskCap, Select),
    VQX_INTEGER_KEY(kEncoder, Bitrate),
    VQX_INTEGER_KEY(kDataSend, Port),
    VQX_TEXT_KEY(kDataSend, IP, u""),
    VQX_INTEGER_KEY(kDataSend, TTL),
    VQX_TEXT_KEY(kDataSend, LocalIP, u"127.0.0.1"),
    VQX_INTEGER_KEY(kDataSend, MulticastEnable),
    VQX_TEXT_KEY(kDataSend, MultiIP, u""),
    VQX_TEXT_KEY(kUtility, NIC, u""),
    VQX_INTEGER_KEY(kUtility, RSW),
};

SenderConfig MissingFileConfig() {
    SenderConfig config;
    std::memset(&config, 0, sizeof config);
    config.Port = vqx::kDefaultStreamPort;
    config.TTL = 1;
    config.FPS = 15;
    config.Bitrate = 10000000;
    config.Height = 480;
    config.Width = 640;
    config.Mouse = 1;
    return config;
}

}  // namespace vqx
