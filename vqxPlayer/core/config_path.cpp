/*
 * Scans the program path backwards for the extension's dot, stopping at a separator so dots in
 * folder names are ignored: "C:\a.b\player.exe" gives "C:\a.b\player.ini", while "C:\a.b\player"
 * gives "C:\a.b\player.ini".
 */
#include "core/config_path.h"

#include <cwchar>

namespace vqx {

bool IniPathBesideProgram(const wchar_t* programPath, wchar_t (&out)[kPathCapacity]) {
    constexpr wchar_t kExtension[] = L".ini";
    constexpr std::size_t kExtensionLength = sizeof kExtension / sizeof kExtension[0] - 1;
    const std::size_t length = std::wcslen(programPath);
    std::size_t stem = length;
    for (std::size_t i = length; i > 0; --i) {
        const wchar_t c = programPath[i - 1];
        if (c == L'\\' || c == L'/' || c == L':') break;
        if (c == L'.') {
            stem = i - 1;
            break;
        }
    }
    out[0] = L'\0';
    // The ">=" keeps room for the terminator: stem plus 4 characters plus the null must fit 260.
    if (stem + kExtensionLength >= kPathCapacity) return false;
    std::wmemcpy(out, programPath, stem);
    std::wmemcpy(out + stem, kExtension, kExtensionLength + 1);
    return true;
}

}  // namespace vqx
