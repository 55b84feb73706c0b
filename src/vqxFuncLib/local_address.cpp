#include "local_address.h"

#include <winsock2.h>
#include <iphlpapi.h>

#include <cstring>

namespace vqx {

void ReadDefaultLocalAddress(char (&address)[16]) {
    static const char kAnyInterface[] = "0.0.0.0";
    std::memcpy(address, kAnyInterface, sizeof kAnyInterface);
    ULONG size = 0;
    // The first call only asks for the buffer size; any answer other than ERROR_BUFFER_OVERFLOW
    // keeps the default.
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0) return;
    HANDLE heap = GetProcessHeap();
    auto* adapters = static_cast<IP_ADAPTER_INFO*>(HeapAlloc(heap, 0, size));
    if (!adapters) return;
    if (GetAdaptersInfo(adapters, &size) == NO_ERROR) {
        static_assert(sizeof adapters->IpAddressList.IpAddress.String == sizeof address, "16-byte address text");
        // The adapter's address text field has the same 16 bytes, and the last one is forced to a
        // terminator.
        std::memcpy(address, adapters->IpAddressList.IpAddress.String, sizeof address);
        address[sizeof address - 1] = '\0';
    }
    HeapFree(heap, 0, adapters);
}

}  // namespace vqx
