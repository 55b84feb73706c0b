// The registered converter: found by its name, its class id, merit and pins, and no property set.
#include "vqxColorConv.h"
#include "colorconv_test_support.h"

namespace colorconv_test {
namespace {

using vqx_test::ComPtr;

// No graph is needed, because the filter comes from the system's registration.
class Registered : public vqx_test::ComTest {};

TEST_F(Registered, CreatedByFriendlyNameWithTheTransformPinsAndNoPropertySet) {
    ComPtr<IBaseFilter> filter;
    // Creating the filter by friendly name in the legacy filter category goes through the
    // registered entry, not through the class id directly.
    ASSERT_EQ(vqx_test::CreateByFriendlyName(CLSID_LegacyAmFilterCategory, VQX_COLOR_CONV_NAME, filter.Out()), S_OK);
    CLSID clsid;
    ASSERT_EQ(filter->GetClassID(&clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_vqxColorConv));
    ComPtr<IPin> in, out;
    ASSERT_EQ(FirstPin(filter.Get(), PINDIR_INPUT, in.Out()), S_OK);
    ASSERT_EQ(FirstPin(filter.Get(), PINDIR_OUTPUT, out.Out()), S_OK);
    PIN_INFO info{};
    ASSERT_EQ(in->QueryPinInfo(&info), S_OK);
    EXPECT_STREQ(info.achName, L"XForm In");
    // QueryPinInfo adds a reference to pFilter, which is released after each call.
    info.pFilter->Release();
    ASSERT_EQ(out->QueryPinInfo(&info), S_OK);
    EXPECT_STREQ(info.achName, L"XForm Out");
    info.pFilter->Release();
    ComPtr<IKsPropertySet> properties;
    // The converter does not expose IKsPropertySet at all.
    EXPECT_EQ(filter->QueryInterface(IID_IKsPropertySet, properties.OutVoid()), E_NOINTERFACE);
}

// The mapper finds it from an RGB32 input (a rendered pin) to an RGB32 output at merit "do not use", not above.
bool MapperFinds(DWORD merit) {
    // Any failure along the way returns false rather than failing the test, so the caller's
    // expectation decides the outcome.
    ComPtr<IFilterMapper2> mapper;
    if (FAILED(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                mapper.OutVoid())))
        return false;
    const GUID types[] = {MEDIATYPE_Video, MEDIASUBTYPE_RGB32};
    ComPtr<IEnumMoniker> monikers;
    // The same major type and subtype pair is required for both the input and the output pin. The
    // input must be rendered, and only filters whose merit is at least `merit` are listed.
    if (FAILED(mapper->EnumMatchingFilters(monikers.Out(), 0, FALSE, merit, TRUE, 1, types, nullptr, nullptr, TRUE,
                                           TRUE, 1, types, nullptr, nullptr)) ||
        !monikers)
        return false;
    ComPtr<IMoniker> moniker;
    // Monikers without a property bag are skipped. The search ends at the first moniker whose
    // CLSID entry parses to the converter's class.
    while (monikers->Next(1, moniker.Out(), nullptr) == S_OK) {
        ComPtr<IPropertyBag> bag;
        if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.OutVoid()))) continue;
        VARIANT value;
        VariantInit(&value);
        bool match = false;
        if (SUCCEEDED(bag->Read(L"CLSID", &value, nullptr)) && value.vt == VT_BSTR) {
            CLSID clsid;
            match = SUCCEEDED(CLSIDFromString(value.bstrVal, &clsid)) && IsEqualCLSID(clsid, CLSID_vqxColorConv);
        }
        VariantClear(&value);
        if (match) return true;
    }
    return false;
}

TEST_F(Registered, MapperSeesTheMeritAndThePins) {
    // The converter is found at MERIT_DO_NOT_USE and not one above it, so its registered merit is
    // exactly MERIT_DO_NOT_USE.
    EXPECT_TRUE(MapperFinds(MERIT_DO_NOT_USE));
    EXPECT_FALSE(MapperFinds(MERIT_DO_NOT_USE + 1));
}

}  // namespace
}  // namespace colorconv_test
