#pragma once
// The property-set errors, under the platform's names.
#include <windows.h>

constexpr HRESULT kPropSetUnsupported = static_cast<HRESULT>(0x80070492);  // E_PROP_SET_UNSUPPORTED
constexpr HRESULT kPropIdUnsupported = static_cast<HRESULT>(0x80070490);   // E_PROP_ID_UNSUPPORTED
