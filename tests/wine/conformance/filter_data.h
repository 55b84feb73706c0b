#pragma once
// The "FilterData" value that the filter mapper keeps for a registered filter, read back.
#include <dshow.h>

#include <vector>

namespace conformance_test {

struct RegisteredPin {
    DWORD flags;  // REG_PINFLAG_B_* bits
    DWORD instances;
    std::vector<GUID> types;  // major, minor, major, minor, ...
};

struct RegisteredFilter {
    DWORD version;
    DWORD merit;
    std::vector<RegisteredPin> pins;
};

// Reads the blob of a filter registered through IFilterMapper2 (version 2 layout: a 16-byte filter record,
// then per pin a 24-byte record, its category offset when it has one, its 16-byte type records and its
// medium offsets; GUIDs are stored after the records and named by offset). False when the blob is cut short.
bool ParseFilterData(const std::vector<BYTE>& blob, RegisteredFilter* out);

// The "FilterData" of the first filter of `category` named `name`, read through the device enumerator.
HRESULT ReadFilterData(const CLSID& category, const wchar_t* name, std::vector<BYTE>* blob);

}  // namespace conformance_test
