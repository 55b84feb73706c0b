/*
 * Holds the player's configuration record: its defaults, the table that ties each member to an INI
 * section and key, and the conversions between the record and the display settings in use. Reading
 * and writing both walk the one key table, so its order is the order keys are handled. Start-up
 * uses DisplaySettingsAtStart, Open uses DisplaySettingsAsRead, and StoreForSave copies the window
 * rectangle and settings back into the record before writing. PortFromText turns the Network
 * dialog's text into a port.
 */
#include "core/player_config.h"

#include "core/number_scan.h"

#include "vqxStreamDefaults.h"

namespace vqx {
namespace {

constexpr char16_t kRecvSection[] = u"vqxRecv";
constexpr char16_t kAppSection[] = u"vqxApp";
constexpr char16_t kHotKeySection[] = u"HotKey";

// File order.
constexpr IniKey<PlayerConfig> kConfigKeys[] = {
    IntegerKey<&PlayerConfig::Group>(kRecvSection, u"Group"),
    IntegerKey<&PlayerConfig::Port>(kRecvSection, u"Port"),
    IntegerKey<&PlayerConfig::InitX>(kAppSection, u"InitX"),
    IntegerKey<&PlayerConfig::InitY>(kAppSection, u"InitY"),
    IntegerKey<&PlayerConfig::InitWidth>(kAppSection, u"InitWidth"),
    IntegerKey<&PlayerConfig::InitHeight>(kAppSection, u"InitHeight"),
    IntegerKey<&PlayerConfig::AutoScale>(kAppSection, u"AutoScale"),
    IntegerKey<&PlayerConfig::FullScreen>(kAppSection, u"FullScreen"),
    IntegerKey<&PlayerConfig::CropTop>(kAppSection, u"CropTop"),
    IntegerKey<&PlayerConfig::CropBottom>(kAppSection, u"CropBottom"),
    IntegerKey<&PlayerConfig::CropLeft>(kAppSection, u"CropLeft"),
    IntegerKey<&PlayerConfig::CropRight>(kAppSection, u"CropRight"),
    IntegerKey<&PlayerConfig::Escape>(kHotKeySection, u"Escape"),
    IntegerKey<&PlayerConfig::Full>(kHotKeySection, u"Full"),
};

// A key of 0 means "not set" and gives way to the default: Escape read as 0 yields 27, while any
// non-zero code is kept as read.
int DefaultedKey(std::int32_t key, int defaultKey) { return key != 0 ? key : defaultKey; }

}  // namespace

// Value-initialised first, so Group, InitX, InitY, FullScreen and the four crops stay 0 and only
// the members set below differ.
PlayerConfig DefaultPlayerConfig() {
    PlayerConfig config{};
    config.Port = vqx::kDefaultStreamPort;
    config.InitWidth = 800;
    config.InitHeight = 600;
    config.AutoScale = 1;
    config.Escape = kDefaultEscapeKey;
    config.Full = kDefaultFullKey;
    return config;
}

void ReadPlayerConfigKeys(IniFile& file, PlayerConfig& config) { ReadIniKeys(file, kConfigKeys, config); }

bool WritePlayerConfigKeys(const PlayerConfig& config, IniFile& file) { return WriteIniKeys(file, kConfigKeys, config); }

// The aggregate follows DisplaySettings' member order (autoScale, fullScreen, escapeKey, fullKey,
// cropLeft, cropTop, cropRight, cropBottom), so reordering either struct silently swaps values.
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

// Width and height come from the edges: a window from (100, 50) to (900, 650) stores InitWidth 800
// and InitHeight 600.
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
    // A failed scan leaves 0 rather than whatever ScanNumber may have written.
    if (!ScanNumber(text, kAtoiDecimal, &value)) value = 0;
    // Only the low 16 bits survive the cast: 70000 becomes 4464.
    return static_cast<std::uint16_t>(value);
}

}  // namespace vqx
