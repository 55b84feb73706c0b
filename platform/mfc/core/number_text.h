#pragma once
// The number texts that dialog data exchange accepts: decimal digits with an optional sign (signed only),
// blanks allowed around them; nothing else, and nothing out of the type's range.
#include <cstdint>
#include <string_view>

namespace mfc_core {

bool ParseSigned(std::u16string_view text, int32_t* value);
bool ParseUnsigned(std::u16string_view text, uint32_t* value);

}  // namespace mfc_core
