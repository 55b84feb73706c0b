#pragma once
// The language library that takes the place of the program's own resources, chosen by the system default
// locale id.

#include <cstdint>

namespace vqx {

struct LanguageLibraryRow {
    std::uint32_t localeId;     // 0 ends the table
    const wchar_t* libraryName;  // empty: the program's own resources serve
};

// The rows in table order, then the terminating row.
extern const LanguageLibraryRow kLanguageLibraryTable[9];

// The library file name of the first row whose locale id equals `localeId` exactly; nullptr when no row
// matches or the row names no library.
const wchar_t* LanguageLibraryForLocale(std::uint32_t localeId);

}  // namespace vqx
