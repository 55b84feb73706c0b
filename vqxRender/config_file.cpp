#include "config_file.h"

#include <windows.h>

#include <cstdio>

#include "core/config_keys.h"
#include "wide_text.h"

int WriteConfigFile(const wchar_t* path, const vqx::SenderConfig& config) {
    for (const vqx::ConfigKey& key : vqx::kConfigKeys) {
        wchar_t number[16];
        const wchar_t* value = number;
        if (key.IsText())
            value = AsWide(key.Text(config));
        else
            swprintf(number, 16, L"%d", key.integer(config));
        if (!WritePrivateProfileStringW(AsWide(key.section), AsWide(key.name), value, path))
            return -1;
    }
    return 0;
}

int ReadConfigFile(const wchar_t* path, vqx::SenderConfig& config) {
    for (const vqx::ConfigKey& key : vqx::kConfigKeys) {
        if (key.IsText()) {
            GetPrivateProfileStringW(AsWide(key.section), AsWide(key.name), AsWide(key.missingText), AsWide(key.text(config)),
                                     static_cast<DWORD>(key.textSize), path);
        } else {
            key.setInteger(config, static_cast<std::int32_t>(GetPrivateProfileIntW(AsWide(key.section),
                                                                                   AsWide(key.name), 0, path)));
        }
    }
    return 0;
}
