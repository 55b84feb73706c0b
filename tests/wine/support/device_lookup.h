#pragma once
// Finds a registered filter by its "FriendlyName" through the system device enumerator.
#include <dshow.h>

#include <string>

#include "com_test_support.h"

namespace vqx_test {

// The moniker (one reference, in *found) of the first filter of `category` named exactly `name`.
inline bool FindMoniker(const CLSID& category, const wchar_t* name, IMoniker** found) {
    ComPtr<ICreateDevEnum> devices;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                devices.OutVoid())))
        return false;
    ComPtr<IEnumMoniker> monikers;
    if (devices->CreateClassEnumerator(category, monikers.Out(), 0) != S_OK) return false;
    IMoniker* moniker = nullptr;
    while (monikers->Next(1, &moniker, nullptr) == S_OK) {
        ComPtr<IPropertyBag> bag;
        bool match = false;
        if (SUCCEEDED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.OutVoid()))) {
            VARIANT value;
            VariantInit(&value);
            match = SUCCEEDED(bag->Read(L"FriendlyName", &value, nullptr)) && value.vt == VT_BSTR &&
                    std::wstring(value.bstrVal) == name;
            VariantClear(&value);
        }
        if (match) {
            *found = moniker;
            return true;
        }
        moniker->Release();
    }
    return false;
}

inline bool IsRegistered(const CLSID& category, const wchar_t* name) {
    ComPtr<IMoniker> moniker;
    return FindMoniker(category, name, moniker.Out());
}

}  // namespace vqx_test
