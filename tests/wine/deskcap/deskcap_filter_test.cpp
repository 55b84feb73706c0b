// The capture filter as the function library meets it: the settings record through IKsPropertySet, and the
// media type it offers for each picture size (its registration, pins and COM plumbing: tests/wine/conformance).
#include <cstring>

#include "core/desk_cap_settings.h"
#include "core/picture_sizes.h"
#include "deskcap_test_support.h"
#include "vqxDeskCapIds.h"

namespace {

using deskcap_test::CaptureGraph;
using deskcap_test::FirstPin;
using deskcap_test::SettingsFor;
using vqx_test::ComPtr;

// Adds nothing to vqx_test::ComTest; it only groups the filter tests.
class DeskCapFilter : public vqx_test::ComTest {};

TEST_F(DeskCapFilter, SupportsGetAndSetOfThePinPropertySet) {
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(deskcap_test::CreateDeskCapByMoniker(filter.Out()), S_OK);
    ComPtr<IKsPropertySet> props;
    ASSERT_EQ(filter->QueryInterface(IID_IKsPropertySet, props.OutVoid()), S_OK);
    DWORD support = 0;
    // Property id 0 of AMPROPSETID_Pin must report exactly the get and set bits, nothing more.
    EXPECT_EQ(props->QuerySupported(AMPROPSETID_Pin, 0, &support), S_OK);
    EXPECT_EQ(support, static_cast<DWORD>(KSPROPERTY_SUPPORT_GET | KSPROPERTY_SUPPORT_SET));
}

// --- the property set ---------------------------------------------------------------------------

enum class Mutation { None, OtherSet, OtherId, Size71, Size73, Size0, InstanceData, NoData, FrameRate0,
                      // Each value spoils one argument or one field of an otherwise valid Set
                      // call; None keeps it valid.
                      DisplayWiderThanCoded, NegativeTrim, CodedHeight0 };

struct SetCase {
    const char* label;
    Mutation mutation;
    // The HRESULT Set must return for that mutation.
    HRESULT expected;
};

class DeskCapPropertySet : public vqx_test::ComTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(DeskCapPropertySet, SetAnswersAndARefusedRecordChangesNothing) {
    const SetCase& c = GetParam();
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(deskcap_test::CreateDeskCapByMoniker(filter.Out()), S_OK);
    ComPtr<IKsPropertySet> props;
    ASSERT_EQ(filter->QueryInterface(IID_IKsPropertySet, props.OutVoid()), S_OK);

    // The record sits at the start of a larger zeroed buffer, so the Size73 case reads a real
    // spare byte past the record, not past the object.
    struct {
        vqx::DeskCapSettings record;
        BYTE spare[8];
    } buffer{};
    // A valid record whose coded height 608 holds a display height of 600.
    buffer.record = SettingsFor(GetDesktopWindow(), 25, 800, 608, 800, 600);
    vqx::DeskCapSettings before{};
    DWORD returned = 0;
    // Captures the record before Set, which every refused case must leave unchanged.
    ASSERT_EQ(props->Get(AMPROPSETID_Pin, 0, nullptr, 0, &before, sizeof(before), &returned), S_OK);
    // The record is 72 bytes, which is why both 71 and 73 are refused.
    EXPECT_EQ(returned, 72u);

    GUID set = AMPROPSETID_Pin;
    DWORD id = 0, size = 72, instanceSize = 0;
    BYTE instance[4] = {};
    void* data = &buffer;
    switch (c.mutation) {
        case Mutation::None: break;
        // Flipping one bit of Data1 gives a GUID that differs from AMPROPSETID_Pin in one place
        // only.
        case Mutation::OtherSet: set = AMPROPSETID_Pin; set.Data1 ^= 1; break;
        case Mutation::OtherId: id = 1; break;
        case Mutation::Size71: size = 71; break;
        case Mutation::Size73: size = 73; break;
        case Mutation::Size0: size = 0; break;
        case Mutation::InstanceData: instanceSize = sizeof(instance); break;
        case Mutation::NoData: data = nullptr; break;
        case Mutation::FrameRate0: buffer.record.frameRate = 0; break;
        // One column wider than the coded width of 800.
        case Mutation::DisplayWiderThanCoded: buffer.record.displayWidth = 801; break;
        case Mutation::NegativeTrim: buffer.record.trimBottom = -1; break;
        case Mutation::CodedHeight0: buffer.record.codedHeight = 0; break;
    }
    // Instance data is passed only in the InstanceData case; otherwise null with length 0.
    EXPECT_EQ(props->Set(set, id, instanceSize ? instance : nullptr, instanceSize, data, size), c.expected);

    vqx::DeskCapSettings after{};
    // Get must also succeed with a null returned-size pointer.
    ASSERT_EQ(props->Get(AMPROPSETID_Pin, 0, nullptr, 0, &after, sizeof(after), nullptr), S_OK);
    // An accepted record reads back byte for byte; after a refusal the record from before Set must
    // remain.
    const vqx::DeskCapSettings& wanted = c.expected == S_OK ? buffer.record : before;
    EXPECT_EQ(std::memcmp(&after, &wanted, sizeof(after)), 0);
}

// Each test's name suffix is its case label.
INSTANTIATE_TEST_SUITE_P(
    Records, DeskCapPropertySet,
    ::testing::Values(SetCase{"Accepted", Mutation::None, S_OK},
                      SetCase{"OtherSet", Mutation::OtherSet, E_PROP_SET_UNSUPPORTED},
                      SetCase{"OtherId", Mutation::OtherId, E_PROP_ID_UNSUPPORTED},
                      SetCase{"Short71", Mutation::Size71, E_INVALIDARG},
                      SetCase{"Long73", Mutation::Size73, E_INVALIDARG},
                      SetCase{"Empty", Mutation::Size0, E_INVALIDARG},
                      SetCase{"InstanceData", Mutation::InstanceData, E_INVALIDARG},
                      SetCase{"NoData", Mutation::NoData, E_POINTER},
                      SetCase{"FrameRate0", Mutation::FrameRate0, E_INVALIDARG},
                      SetCase{"DisplayWiderThanCoded", Mutation::DisplayWiderThanCoded, E_INVALIDARG},
                      SetCase{"NegativeTrim", Mutation::NegativeTrim, E_INVALIDARG},
                      SetCase{"CodedHeight0", Mutation::CodedHeight0, E_INVALIDARG}),
    [](const ::testing::TestParamInfo<SetCase>& p) { return std::string(p.param.label); });

// Built at 10 fps and 640x480. While the pin is connected, trims, cursor and display width may
// change, but frame rate and coded size, the fields the media type is made from, are refused with
// VFW_E_ALREADY_CONNECTED.
TEST_F(DeskCapFilter, WhileConnectedOnlyTheTypeFieldsAreRefused) {
    deskcap_test::TestWindow& window = deskcap_test::TestWindow::Shared();
    CaptureGraph graph;
    ASSERT_EQ(graph.Build(SettingsFor(window.Handle(), 10, 640, 480, 640, 480)), S_OK);

    vqx::DeskCapSettings s = SettingsFor(window.Handle(), 10, 640, 480, 640, 480);
    s.trimLeft = 10;
    s.showCursor = 1;
    s.displayWidth = 600;
    EXPECT_EQ(deskcap_test::SetSettings(graph.Capture(), s), S_OK);
    // 20 differs from the connected 10.
    s.frameRate = 20;
    EXPECT_EQ(deskcap_test::SetSettings(graph.Capture(), s), VFW_E_ALREADY_CONNECTED);
    // The frame rate goes back to 10, so only the coded width differs in the next call.
    s.frameRate = 10;
    s.codedWidth = 800;
    EXPECT_EQ(deskcap_test::SetSettings(graph.Capture(), s), VFW_E_ALREADY_CONNECTED);
}

// --- the media type -----------------------------------------------------------------------------

struct TypeCase {
    // Index into the table that LookupPictureSizes reads.
    int resolutionIndex;
    int frameRate;
};

class DeskCapMediaType : public vqx_test::ComTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(DeskCapMediaType, BottomUpRgb32OfTheCodedSizeWithTheFramePeriod) {
    const TypeCase& c = GetParam();
    vqx::PictureSizes sizes{};
    // An index with no picture sizes fails the test here.
    ASSERT_TRUE(vqx::LookupPictureSizes(c.resolutionIndex, sizes));
    CaptureConfig capture{};
    capture.frameRate = c.frameRate;
    capture.resolutionIndex = c.resolutionIndex;
    // Settings are built as the function library builds them, with the desktop window's handle
    // widened to 64 bits.
    const vqx::DeskCapSettings settings = vqx::BuildDeskCapSettings(
        capture, static_cast<std::uint64_t>(reinterpret_cast<ULONG_PTR>(GetDesktopWindow())), sizes);

    CaptureGraph graph;
    ASSERT_EQ(graph.Build(settings), S_OK);
    AM_MEDIA_TYPE type{};
    ASSERT_EQ(graph.CapturePin()->ConnectionMediaType(&type), S_OK);
    // Four bytes per RGB32 pixel: a coded 640x480 would make 1,228,800 bytes.
    const ULONG frameBytes = static_cast<ULONG>(sizes.codedWidth) * sizes.codedHeight * 4;
    EXPECT_TRUE(IsEqualGUID(type.majortype, MEDIATYPE_Video));
    EXPECT_TRUE(IsEqualGUID(type.subtype, MEDIASUBTYPE_RGB32));
    EXPECT_TRUE(IsEqualGUID(type.formattype, FORMAT_VideoInfo));
    EXPECT_TRUE(type.bFixedSizeSamples);
    EXPECT_EQ(type.lSampleSize, frameBytes);
    ASSERT_GE(type.cbFormat, sizeof(VIDEOINFOHEADER));
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
    // Frame period in 100 ns units, truncated: 10,000,000 / 7 gives 1,428,571 for the 7 fps case.
    EXPECT_EQ(info->AvgTimePerFrame, 10000000 / c.frameRate);
    EXPECT_EQ(info->bmiHeader.biWidth, sizes.codedWidth);
    EXPECT_EQ(info->bmiHeader.biHeight, sizes.codedHeight);  // positive: bottom-up
    EXPECT_EQ(info->bmiHeader.biBitCount, 32);
    EXPECT_EQ(info->bmiHeader.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(info->bmiHeader.biSizeImage, frameBytes);
    // Frees the format block that ConnectionMediaType allocated into type.
    FreeMediaType(type);

    // Every sample is one whole frame.
    ASSERT_TRUE(SUCCEEDED(graph.Run()));
    ASSERT_TRUE(graph.WaitForFrames(2, 5000));
    // Every sample record the sink kept must carry exactly one frame's bytes.
    for (const auto& record : graph.Sink()->Records()) EXPECT_EQ(record.bytes, static_cast<long>(frameBytes));
}

// Six indices, each with its own frame rate from 1 to 60 fps.
INSTANTIATE_TEST_SUITE_P(SixSizes, DeskCapMediaType,
                         ::testing::Values(TypeCase{1, 30}, TypeCase{2, 15}, TypeCase{3, 7}, TypeCase{4, 24},
                                           TypeCase{5, 1}, TypeCase{6, 60}),
                         [](const ::testing::TestParamInfo<TypeCase>& p) {
                             // Builds names such as Index3At7.
                             return "Index" + std::to_string(p.param.resolutionIndex) + "At" +
                                    std::to_string(p.param.frameRate);
                         });

}  // namespace
