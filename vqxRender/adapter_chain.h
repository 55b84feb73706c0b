#pragma once
// The system's adapter records (GetAdaptersInfo), held in a buffer of the process heap for one use.

#include <winsock2.h>
#include <iphlpapi.h>

#include <string>

class AdapterChain {
public:
    // Reads the chain; First() is null when the system gives no adapter information or no memory is left.
    AdapterChain();
    ~AdapterChain();
    AdapterChain(const AdapterChain&) = delete;
    AdapterChain& operator=(const AdapterChain&) = delete;

    const IP_ADAPTER_INFO* First() const { return m_first; }

private:
    IP_ADAPTER_INFO* m_first = nullptr;
};

// A text of the system ANSI code page as UTF-16.
std::wstring AnsiToWide(const char* text);
// A UTF-16 text in the system ANSI code page.
std::string WideToAnsi(const wchar_t* text);
