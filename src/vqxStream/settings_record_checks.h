#pragma once
// Checks that the two network filters make of a settings record they are handed.
#include "vqxDataFilters.h"

// TRUE when an address field holds its NUL within its bytes.
inline bool AddressTextTerminated(const char (&text)[16]) {
    for (char c : text)
        if (c == '\0') return true;
    return false;
}

// The checks of a property-set Set or Get that moves one record of `recordSize` bytes under `ownSet`, in their
// order: another set, a larger record, (Get: the size reported), no data, a smaller record. S_OK lets it go on.
inline HRESULT CheckRecordCall(REFGUID set, REFGUID ownSet, const void* data, DWORD dataLength, DWORD recordSize,
                               DWORD* returned = nullptr) {
    if (!IsEqualGUID(set, ownSet)) return E_PROP_SET_UNSUPPORTED;
    if (dataLength > recordSize) return E_PROP_ID_UNSUPPORTED;
    if (returned) *returned = recordSize;
    if (!data) return E_POINTER;
    if (dataLength < recordSize) return E_INVALIDARG;
    return S_OK;
}
