#pragma once
// Finds registered filters by their "FriendlyName" through the system device enumerator, and their pins.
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

// The filter of `category` named exactly `name`, created through its moniker.
inline HRESULT CreateByFriendlyName(const CLSID& category, const wchar_t* name, IBaseFilter** filter) {
    ComPtr<IMoniker> moniker;
    if (!FindMoniker(category, name, moniker.Out())) return VFW_E_NOT_FOUND;
    return moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(filter));
}

// The first pin of `filter` in `direction`, with one reference.
inline HRESULT FirstPin(IBaseFilter* filter, PIN_DIRECTION direction, IPin** pin) {
    ComPtr<IEnumPins> pins;
    HRESULT hr = filter->EnumPins(pins.Out());
    if (FAILED(hr)) return hr;
    IPin* candidate = nullptr;
    while (pins->Next(1, &candidate, nullptr) == S_OK) {
        PIN_DIRECTION d;
        candidate->QueryDirection(&d);
        if (d == direction) {
            *pin = candidate;
            return S_OK;
        }
        candidate->Release();
    }
    return VFW_E_NOT_FOUND;
}

inline bool IsRegistered(const CLSID& category, const wchar_t* name) {
    ComPtr<IMoniker> moniker;
    return FindMoniker(category, name, moniker.Out());
}

}  // namespace vqx_test
