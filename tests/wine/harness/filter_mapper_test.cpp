// A filter registered with the filter mapper is found again by its friendly name through the system
// device enumerator, in the two categories the system uses.
#include <dshow.h>

#include "com_test_support.h"
#include "device_lookup.h"

namespace {

using vqx_test::ComPtr;

// {6B1E0F0A-5C7D-4E2B-9A3F-0D1C2B3A4E5F}: a class id used only by this test.
const CLSID kProbeClsid = {0x6b1e0f0a, 0x5c7d, 0x4e2b, {0x9a, 0x3f, 0x0d, 0x1c, 0x2b, 0x3a, 0x4e, 0x5f}};
// The friendly name that IsRegistered looks for in the category under test.
const wchar_t kProbeName[] = L"vqxHarnessProbe";

struct CategoryCase {
    const char* label;
    const CLSID* category;
};

class FilterMapper : public vqx_test::ComTest, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(FilterMapper, RegisteredFilterIsFoundByFriendlyName) {
    const CLSID& category = *GetParam().category;
    ComPtr<IFilterMapper2> mapper;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                               mapper.OutVoid()),
              S_OK);

    // Describes one output pin that carries RGB32 video.
    REGPINTYPES type = {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB32};
    REGFILTERPINS2 pin{};
    pin.dwFlags = REG_PINFLAG_B_OUTPUT;
    pin.cInstances = 1;
    pin.nMediaTypes = 1;
    pin.lpMediaType = &type;
    REGFILTER2 filter{};
    // Version 2 makes the mapper read the pins from cPins2 and rgPins2 rather than from the
    // version-1 pin fields.
    filter.dwVersion = 2;
    filter.dwMerit = 0x200000;
    filter.cPins2 = 1;
    filter.rgPins2 = &pin;

    // Removes any registration left from a previous run; the result is ignored because there may
    // be nothing to remove.
    mapper->UnregisterFilter(&category, nullptr, kProbeClsid);
    // Checks that the name is absent first, so that the lookup after registering proves the
    // registration itself.
    ASSERT_FALSE(vqx_test::IsRegistered(category, kProbeName));
    ASSERT_EQ(mapper->RegisterFilter(kProbeClsid, kProbeName, nullptr, &category, nullptr, &filter), S_OK);
    EXPECT_TRUE(vqx_test::IsRegistered(category, kProbeName));
    ASSERT_EQ(mapper->UnregisterFilter(&category, nullptr, kProbeClsid), S_OK);
    EXPECT_FALSE(vqx_test::IsRegistered(category, kProbeName));
}

// Runs the test once per category; each label names its instance, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Categories, FilterMapper,
                         ::testing::Values(CategoryCase{"VideoInputDevice", &CLSID_VideoInputDeviceCategory},
                                           CategoryCase{"LegacyAmFilter", &CLSID_LegacyAmFilterCategory}),
                         [](const ::testing::TestParamInfo<CategoryCase>& param) { return param.param.label; });

}  // namespace
