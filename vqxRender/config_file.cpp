#include "config_file.h"

#include <windows.h>

#include <cstdio>

#include "core/config_keys.h"

namespace {

const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
wchar_t* Wide(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }

}  // namespace

int WriteConfigFile(const wchar_t* path, const vqx::SenderConfig& config) {
    for (const vqx::ConfigKey& key : vqx::kConfigKeys) {
        wchar_t number[16];
        const wchar_t* value = number;
        if (key.IsText())
            value = Wide(key.Text(config));
        else
            swprintf(number, 16, L"%d", key.integer(config));
        WritePrivateProfileStringW(Wide(key.section), Wide(key.name), value, path);
    }
    return 0;
}

int ReadConfigFile(const wchar_t* path, vqx::SenderConfig& config) {
    for (const vqx::ConfigKey& key : vqx::kConfigKeys) {
        if (key.IsText()) {
            GetPrivateProfileStringW(Wide(key.section), Wide(key.name), Wide(key.missingText), Wide(key.text(config)),
                                     static_cast<DWORD>(key.textSize), path);
        } else {
            key.setInteger(config, static_cast<std::int32_t>(GetPrivateProfileIntW(Wide(key.section),
                                                                                   Wide(key.name), 0, path)));
        }
    }
    return 0;
}
