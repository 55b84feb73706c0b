#pragma once
// The system's adapter records (GetAdaptersInfo), in the order the system gives them.

#include <cstdint>
#include <string>
#include <vector>

struct AdapterRecord {
    std::wstring description;       // from the system ANSI code page
    std::string firstAddress;       // dotted IPv4 text of the adapter's first address
    std::uint32_t firstAddressContext;
};

// False when the system gives no adapter information or no memory is left for it.
bool ReadAdapterChain(std::vector<AdapterRecord>& adapters);

// A text of the system ANSI code page as UTF-16.
std::wstring AnsiToWide(const char* text);
// A UTF-16 text in the system ANSI code page.
std::string WideToAnsi(const wchar_t* text);
