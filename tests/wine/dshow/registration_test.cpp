// The test filter library registers through regsvr32, is found by friendly name in its categories, is
// created by moniker into Wine's graph, and is gone after unregistering.
#include <string>

#include "device_lookup.h"
#include "dshow_test_support.h"

namespace {

using vqx_test::ComPtr;
using vqx_test::FindMoniker;

// Reads the ThreadingModel value under HKCR\CLSID\{id}\InprocServer32. It returns an empty string
// when the key or value is absent, which is how an unregistered class shows up.
std::wstring ThreadingModel(const CLSID& clsid) {
    // A braced GUID string is 38 characters plus its terminator, so 40 characters fit.
    wchar_t guid[40] = {};
    StringFromGUID2(clsid, guid, 40);
    const std::wstring key = std::wstring(L"CLSID\\") + guid + L"\\InprocServer32";
    wchar_t value[32] = {};
    // RegGetValueW takes the size in bytes, not in characters.
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), L"ThreadingModel", RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return L"";
    return value;
}

// One registered filter: a label naming the test instance, the category it is listed in, its
// friendly name and its class id.
struct Registered {
    const char* label;
    const CLSID* category;
    const wchar_t* name;
    const CLSID* clsid;
};

class Registration : public vqx_test::ComTest, public ::testing::WithParamInterface<Registered> {};

// Registers the library, finds the filter by name in its category, and binds and adds it to Wine's
// graph under that name. It then unregisters and checks that the moniker and registry key are
// gone.
TEST_P(Registration, RegisteredFoundCreatedAddedAndUnregistered) {
    const Registered& c = GetParam();
    ASSERT_EQ(dshow_test::RunRegsvr32(false), 0u);
    EXPECT_EQ(ThreadingModel(*c.clsid), L"Both");
    // Registering also writes the property page's class, with the same threading model.
    EXPECT_EQ(ThreadingModel(CLSID_vqxTestPage), L"Both");

    ComPtr<IMoniker> moniker;
    ASSERT_TRUE(FindMoniker(*c.category, c.name, moniker.Out()));
    {
        ComPtr<IBaseFilter> filter;
        ASSERT_EQ(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, filter.OutVoid()), S_OK);
        CLSID clsid;
        ASSERT_EQ(filter->GetClassID(&clsid), S_OK);
        EXPECT_TRUE(IsEqualCLSID(clsid, *c.clsid));
        ComPtr<IGraphBuilder> graph;
        ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                   graph.OutVoid()),
                  S_OK);
        EXPECT_EQ(graph->AddFilter(filter.Get(), c.name), S_OK);
        FILTER_INFO info{};
        ASSERT_EQ(filter->QueryFilterInfo(&info), S_OK);
        EXPECT_EQ(std::wstring(info.achName), c.name);
        EXPECT_EQ(info.pGraph != nullptr, true);
        // QueryFilterInfo returns the graph with a reference that the caller must release.
        if (info.pGraph) info.pGraph->Release();
        EXPECT_EQ(graph->RemoveFilter(filter.Get()), S_OK);
    }
    // Every object bound from the library is released before the library is unregistered.
    moniker.Reset();

    ASSERT_EQ(dshow_test::RunRegsvr32(true), 0u);
    ComPtr<IMoniker> gone;
    EXPECT_FALSE(FindMoniker(*c.category, c.name, gone.Out()));
    EXPECT_EQ(ThreadingModel(*c.clsid), L"");
}

// The lambda names each instance after its label, so the runs read as Transform, Renderer and
// Source.
INSTANTIATE_TEST_SUITE_P(
    Categories, Registration,
    ::testing::Values(Registered{"Transform", &CLSID_LegacyAmFilterCategory, VQX_TEST_TRANSFORM_NAME, &CLSID_vqxTestTransform},
                      Registered{"Renderer", &CLSID_LegacyAmFilterCategory, VQX_TEST_RENDERER_NAME, &CLSID_vqxTestRenderer},
                      Registered{"Source", &CLSID_VideoInputDeviceCategory, VQX_TEST_SOURCE_NAME, &CLSID_vqxTestSource}),
    [](const ::testing::TestParamInfo<Registered>& p) { return std::string(p.param.label); });

}  // namespace
