/*
 * Thin adapters that run vqx::ScanNumber over a UTF-16 view in its unsigned or signed mode.
 */
#include "number_text.h"

#include "core/number_scan.h"

namespace mfc_core {

bool ParseUnsigned(std::u16string_view text, uint32_t* value) {
    return vqx::ScanNumber(text.data(), text.size(), vqx::kExchangeUnsigned, value);
}

bool ParseSigned(std::u16string_view text, int32_t* value) {
    uint32_t read = 0;
    // On failure *value is left untouched.
    if (!vqx::ScanNumber(text.data(), text.size(), vqx::kExchangeSigned, &read)) return false;
    *value = static_cast<int32_t>(read);
    return true;
}

}  // namespace mfc_core
