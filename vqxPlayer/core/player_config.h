#pragma once
// The player's configuration file: the record, its defaults, the fourteen keys in file order with their value
// rules, and the display settings in use that start-up, Open and Save take from and give to the record.

#include <cstdint>

#include "core/ini_keys.h"

namespace vqx {

struct PlayerConfig {
    std::uint16_t Group;
    std::uint16_t Port;
    std::int32_t InitX;
    std::int32_t InitY;
    std::int32_t InitWidth;
    std::int32_t InitHeight;
    std::int32_t CropLeft;
    std::int32_t CropTop;
    std::int32_t CropRight;
    std::int32_t CropBottom;
    std::int32_t AutoScale;
    std::int32_t FullScreen;
    std::int32_t Escape;
    std::int32_t Full;
};

constexpr int kDefaultEscapeKey = 27;  // Esc
constexpr int kDefaultFullKey = 13;    // Enter

// The values written for a new file.
PlayerConfig DefaultPlayerConfig();

// Reads the fourteen keys in file order; a missing key reads 0, Group and Port keep the low 16 bits.
void ReadPlayerConfigKeys(IniFile& file, PlayerConfig& config);

// Writes the fourteen keys in file order (sections vqxRecv, vqxApp, HotKey), each value as "%d"; false at the
// first write that fails.
bool WritePlayerConfigKeys(const PlayerConfig& config, IniFile& file);

// The display settings in use (the dialogs and the hot keys act on these, not on the record).
struct DisplaySettings {
    std::int32_t autoScale;
    std::int32_t fullScreen;
    std::int32_t escapeKey;
    std::int32_t fullKey;
    std::int32_t cropLeft;
    std::int32_t cropTop;
    std::int32_t cropRight;
    std::int32_t cropBottom;
};

// Before any file is read: aspect kept, everything else 0.
constexpr DisplaySettings kInitialDisplaySettings{1, 0, 0, 0, 0, 0, 0, 0};

// At start-up: as read, with a hot key that reads 0 replaced by its default (the record keeps the 0).
DisplaySettings DisplaySettingsAtStart(const PlayerConfig& config);

// On Open: exactly as read (a hot key of 0 then matches no key).
DisplaySettings DisplaySettingsAsRead(const PlayerConfig& config);

// Before a save: the window rectangle (screen coordinates) and the settings in use go into the record;
// Group and Port stay.
void StoreForSave(const DisplaySettings& settings, int windowLeft, int windowTop, int windowRight,
                  int windowBottom, PlayerConfig& config);

// The Network dialog's port text: the run time's decimal conversion (leading blanks, a sign, leading
// digits; 0 when there are none; saturated at the 32-bit range), low 16 bits kept.
std::uint16_t PortFromText(const wchar_t* text);

}  // namespace vqx
