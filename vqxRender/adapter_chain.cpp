/*
 * Copies the system's adapter list into AdapterRecord values and converts texts between the ANSI
 * code page and UTF-16. ReadAdapterChain asks GetAdaptersInfo for the size it needs and allocates
 * that much from the process heap. It then reads the chain, copies each node's description, first
 * address text and context, and frees the block before returning.
 */
#include "adapter_chain.h"

#include <winsock2.h>
#include <iphlpapi.h>

bool ReadAdapterChain(std::vector<AdapterRecord>& adapters) {
    adapters.clear();
    ULONG size = 0;
    GetAdaptersInfo(nullptr, &size);
    if (size == 0)
        return false;
    HANDLE heap = GetProcessHeap();
    auto* chain = static_cast<IP_ADAPTER_INFO*>(HeapAlloc(heap, 0, size));
    if (!chain)
        return false;
    const bool read = GetAdaptersInfo(chain, &size) == NO_ERROR;
    // When the second call fails, the loop starts at null and adds nothing, so the vector stays
    // empty and false is returned.
    for (const IP_ADAPTER_INFO* adapter = read ? chain : nullptr; adapter; adapter = adapter->Next) {
        adapters.push_back({AnsiToWide(adapter->Description), adapter->IpAddressList.IpAddress.String,
                            static_cast<std::uint32_t>(adapter->IpAddressList.Context)});
    }
    HeapFree(heap, 0, chain);
    return read;
}

std::wstring AnsiToWide(const char* text) {
    const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (units <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], units);
    // The measured count includes the terminating zero, which resize drops: "abc" measures 4 units
    // and ends with length 3.
    wide.resize(static_cast<size_t>(units) - 1);
    return wide;
}

std::string WideToAnsi(const wchar_t* text) {
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return std::string();
    std::string narrow(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &narrow[0], bytes, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(bytes) - 1);
    return narrow;
}
