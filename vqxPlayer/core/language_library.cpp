/*
 * Maps a locale id to a language library name by linear search that stops at the id-0 row. For
 * example, 1041 returns the Japanese library name, while 1033 matches a row with an empty name
 * and, like an unknown id, yields nullptr.
 */
#include "core/language_library.h"

namespace vqx {

const LanguageLibraryRow kLanguageLibraryTable[9] = {
    {1033, L""},                      // English (United States)
    {1041, L"vqxPlayerRes_jpn.dll"},  // Japanese
    {1042, L"vqxPlayerRes_kor.dll"},  // Korean
    {2052, L"vqxPlayerRes_chs.dll"},  // Chinese (PRC)
    {1028, L"vqxPlayerRes_cht.dll"},  // Chinese (Taiwan)
    {1046, L"vqxPlayerRes_por.dll"},  // Portuguese (Brazil)
    {1049, L"vqxPlayerRes_rus.dll"},  // Russian
    {1081, L"vqxPlayerRes_hin.dll"},  // Hindi
    {0, L""},
};

const wchar_t* LanguageLibraryForLocale(std::uint32_t localeId) {
    for (const LanguageLibraryRow* row = kLanguageLibraryTable; row->localeId != 0; ++row) {
        if (row->localeId == localeId) return row->libraryName[0] != L'\0' ? row->libraryName : nullptr;
    }
    return nullptr;
}

}  // namespace vqx
