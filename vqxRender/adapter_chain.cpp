#include "adapter_chain.h"

AdapterChain::AdapterChain() {
    ULONG size = 0;
    GetAdaptersInfo(nullptr, &size);
    if (size == 0)
        return;
    auto* buffer = static_cast<IP_ADAPTER_INFO*>(HeapAlloc(GetProcessHeap(), 0, size));
    if (!buffer)
        return;
    if (GetAdaptersInfo(buffer, &size) != NO_ERROR) {
        HeapFree(GetProcessHeap(), 0, buffer);
        return;
    }
    m_first = buffer;
}

AdapterChain::~AdapterChain() {
    if (m_first)
        HeapFree(GetProcessHeap(), 0, m_first);
}

std::wstring AnsiToWide(const char* text) {
    const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (units <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], units);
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
