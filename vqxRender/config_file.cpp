/*
 * Writes and reads SenderConfig through a ProfileFile for the given path, using the key table
 * kConfigKeys; ReadConfigFile returns 0 whatever the reads find.
 */
#include "config_file.h"

#include "core/config_keys.h"
#include "profile_file.h"

int WriteConfigFile(const wchar_t* path, const vqx::SenderConfig& config) {
    ProfileFile file(path);
    return vqx::WriteIniKeys(file, vqx::kConfigKeys, config) ? 0 : -1;
}

int ReadConfigFile(const wchar_t* path, vqx::SenderConfig& config) {
    ProfileFile file(path);
    vqx::ReadIniKeys(file, vqx::kConfigKeys, config);
    return 0;
}
