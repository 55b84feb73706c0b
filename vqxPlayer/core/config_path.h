#pragma once
// The configuration file used when none is named: the program's own path with the extension of its file
// name replaced by ".ini".

#include <cstddef>

namespace vqx {

constexpr std::size_t kPathCapacity = 260;

// False when the result would not fit `kPathCapacity` units (`out` is then empty).
bool IniPathBesideProgram(const wchar_t* programPath, wchar_t (&out)[kPathCapacity]);

}  // namespace vqx
