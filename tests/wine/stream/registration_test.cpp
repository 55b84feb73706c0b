// The two filter libraries as the function library finds them: by friendly name among the DirectShow filters.
#include <gtest/gtest.h>

#include "graph_support.h"
#include "vqxDataFilters.h"

namespace stream_test {
namespace {

// The class id registered under a friendly name in the category of DirectShow filters.
bool FindFilterByName(const wchar_t* name, CLSID* clsid) {
    ComPtr<IMoniker> moniker;
    if (!vqx_test::FindMoniker(CLSID_LegacyAmFilterCategory, name, moniker.Out())) return false;
    ComPtr<IPropertyBag> bag;
    if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.OutVoid()))) return false;
    VARIANT value;
    VariantInit(&value);
    const bool found = SUCCEEDED(bag->Read(L"CLSID", &value, nullptr)) && value.vt == VT_BSTR &&
                       SUCCEEDED(CLSIDFromString(value.bstrVal, clsid));
    VariantClear(&value);
    return found;
}

class FilterRegistrationTest : public vqx_test::ComTest {};

TEST_F(FilterRegistrationTest, BothFiltersAreFoundByTheirFriendlyNames) {
    const struct {
        const wchar_t* name;
        const CLSID* clsid;
    } filters[] = {{L"vqxDataSend", &CLSID_vqxDataSend}, {L"vqxDataRecv", &CLSID_vqxDataRecv}};
    for (const auto& f : filters) {
        CLSID clsid{};
        ASSERT_TRUE(FindFilterByName(f.name, &clsid)) << static_cast<const void*>(f.name);
        EXPECT_TRUE(IsEqualCLSID(clsid, *f.clsid));
    }
}

}  // namespace
}  // namespace stream_test
