#pragma once
#include "device_lookup.h"
// Access to the test filter library from the tests: loading, class factory, live objects, pins.
#include <dshow.h>

#include <string>

#include "com_test_support.h"
#include "test_filters.h"

namespace dshow_test {

// The full path of the test filter library (beside the test program).
std::wstring TestFiltersPath();
// The library, loaded once; its class factory creates the objects.
HMODULE TestFilters();
// A function exported by the test filter library.
template <class F>
F Export(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(TestFilters(), name)));
}
HRESULT CreateFromFactory(const CLSID& clsid, REFIID iid, void** object);
// Live objects of the library's base classes (class factories included).
LONG ObjectsActive();
using vqx_test::FirstPin;
// Runs regsvr32 on the library (/u when unregistering); its exit code.
DWORD RunRegsvr32(bool unregister);

}  // namespace dshow_test
