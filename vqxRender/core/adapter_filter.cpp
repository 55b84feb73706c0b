/*
 * Decides from an adapter's first address and that address's context whether the adapter is
 * listed.
 */
#include "core/adapter_filter.h"

#include <cstring>

namespace vqx {

bool IsOfferedAdapter(const char* firstAddress, std::uint32_t firstAddressContext) {
    return firstAddressContext != 0 && std::strcmp(firstAddress, "0.0.0.0") != 0;
}

}  // namespace vqx
