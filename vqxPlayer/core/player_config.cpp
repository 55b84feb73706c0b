#include "core/player_config.h"

#include <cwchar>

#include "core/number_scan.h"

namespace vqx {
namespace {

constexpr wchar_t kRecvSection[] = L"vqxRecv";
constexpr wchar_t kAppSection[] = L"vqxApp";
constexpr wchar_t kHotKeySection[] = L"HotKey";

// One key of the file; exactly one of the two members is set.
struct ConfigKey {
    const wchar_t* section;
    const wchar_t* key;
    std::uint16_t PlayerConfig::*shortField;
    std::int32_t PlayerConfig::*field;
};

// File order.
constexpr ConfigKey kConfigKeys[] = {
    {kRecvSection, L"Group", &PlayerConfig::Group, nullptr},
    {kRecvSection, L"Port", &PlayerConfig::Port, nullptr},
    {kAppSection, L"InitX", nullptr, &PlayerConfig::InitX},
    {kAppSection, L"InitY", nullptr, &PlayerConfig::InitY},
    {kAppSection, L"InitWidth", nullptr, &PlayerConfig::InitWidth},
    {kAppSection, L"InitHeight", nullptr, &PlayerConfig::InitHeight},
    {kAppSection, L"AutoScale", nullptr, &PlayerConfig::AutoScale},
    {kAppSection, L"FullScreen", nullptr, &PlayerConfig::FullScreen},
    {kAppSection, L"CropTop", nullptr, &PlayerConfig::CropTop},
    {kAppSection, L"CropBottom", nullptr, &PlayerConfig::CropBottom},
    {kAppSection, L"CropLeft", nullptr, &PlayerConfig::CropLeft},
    {kAppSection, L"CropRight", nullptr, &PlayerConfig::CropRight},
    {kHotKeySection, L"Escape", nullptr, &PlayerConfig::Escape},
    {kHotKeySection, L"Full", nullptr, &PlayerConfig::Full},
};

int DefaultedKey(std::int32_t key, int defaultKey) { return key != 0 ? key : defaultKey; }

}  // namespace

PlayerConfig DefaultPlayerConfig() {
    PlayerConfig config{};
    config.Port = 20487;
    config.InitWidth = 800;
    config.InitHeight = 600;
    config.AutoScale = 1;
    config.Escape = kDefaultEscapeKey;
    config.Full = kDefaultFullKey;
    return config;
}

void ReadPlayerConfigKeys(IniReader& reader, PlayerConfig& config) {
    for (const ConfigKey& k : kConfigKeys) {
        const unsigned int value = reader.ReadInt(k.section, k.key, 0);
        if (k.shortField)
            config.*k.shortField = static_cast<std::uint16_t>(value);
        else
            config.*k.field = static_cast<std::int32_t>(value);
    }
}

void WritePlayerConfigKeys(const PlayerConfig& config, IniWriter& writer) {
    for (const ConfigKey& k : kConfigKeys) {
        const long value = k.shortField ? long{config.*k.shortField} : long{config.*k.field};
        wchar_t text[16];
        std::swprintf(text, sizeof text / sizeof text[0], L"%ld", value);
        writer.WriteText(k.section, k.key, text);
    }
}

DisplaySettings DisplaySettingsAsRead(const PlayerConfig& config) {
    return DisplaySettings{config.AutoScale, config.FullScreen, config.Escape,   config.Full,
                           config.CropLeft,  config.CropTop,    config.CropRight, config.CropBottom};
}

DisplaySettings DisplaySettingsAtStart(const PlayerConfig& config) {
    DisplaySettings settings = DisplaySettingsAsRead(config);
    settings.escapeKey = DefaultedKey(config.Escape, kDefaultEscapeKey);
    settings.fullKey = DefaultedKey(config.Full, kDefaultFullKey);
    return settings;
}

void StoreForSave(const DisplaySettings& settings, int windowLeft, int windowTop, int windowRight,
                  int windowBottom, PlayerConfig& config) {
    config.InitX = windowLeft;
    config.InitY = windowTop;
    config.InitWidth = windowRight - windowLeft;
    config.InitHeight = windowBottom - windowTop;
    config.CropLeft = settings.cropLeft;
    config.CropTop = settings.cropTop;
    config.CropRight = settings.cropRight;
    config.CropBottom = settings.cropBottom;
    config.AutoScale = settings.autoScale;
    config.FullScreen = settings.fullScreen;
    config.Escape = settings.escapeKey;
    config.Full = settings.fullKey;
}

std::uint16_t PortFromText(const wchar_t* text) {
    std::uint32_t value = 0;
    if (!ScanNumber(text, kAtoiDecimal, &value)) value = 0;
    return static_cast<std::uint16_t>(value);
}

}  // namespace vqx
