/*
 * Forwards each ini file call to the matching private-profile function on the stored path, passing
 * the UTF-16 texts as wide pointers.
 */
#include "profile_file.h"

#include "wide_text.h"

std::uint32_t ProfileFile::ReadInt(const char16_t* section, const char16_t* key, int missingValue) {
    return GetPrivateProfileIntW(AsWide(section), AsWide(key), missingValue, path_);
}

void ProfileFile::ReadText(const char16_t* section, const char16_t* key, const char16_t* missingText,
                           char16_t* buffer, std::size_t size) {
    // The platform cuts a long text to fit `size` units with its terminator.
    GetPrivateProfileStringW(AsWide(section), AsWide(key), AsWide(missingText), AsWide(buffer),
                             static_cast<DWORD>(size), path_);
}

bool ProfileFile::WriteText(const char16_t* section, const char16_t* key, const char16_t* value) {
    return WritePrivateProfileStringW(AsWide(section), AsWide(key), AsWide(value), path_) != FALSE;
}
