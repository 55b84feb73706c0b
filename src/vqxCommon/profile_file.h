/*
 * Binds the ini file interface to one file path, which every read and write of ProfileFile uses.
 */
#pragma once
// One configuration file through the platform's private-profile functions.
#include <windows.h>

#include "core/ini_keys.h"

class ProfileFile final : public vqx::IniFile {
public:
    explicit ProfileFile(const wchar_t* path) : path_(path) {}

    std::uint32_t ReadInt(const char16_t* section, const char16_t* key, int missingValue) override;
    void ReadText(const char16_t* section, const char16_t* key, const char16_t* missingText, char16_t* buffer,
                  std::size_t size) override;
    bool WriteText(const char16_t* section, const char16_t* key, const char16_t* value) override;

private:
    // The path is stored, not copied, so its text must outlive the object.
    const wchar_t* path_;
};
