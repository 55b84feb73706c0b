// The checklist that every filter of the system and the capture filter pass before anything specific: the
// interfaces present and absent on the filter and on each pin, aggregation, pin enumeration and lookup,
// state changes while unconnected, the registration data that the filter mapper holds, and a reference count
// of zero after the last release. Each filter is one row of the table below.
#include <dshow.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "vqxCodec.h"
#include "vqxColorConv.h"
#include "com_test_support.h"
#include "device_lookup.h"
#include "filter_data.h"
#include "vqxDataFilters.h"
#include "vqxDeskCapIds.h"

namespace {

using conformance_test::RegisteredFilter;
using vqx_test::ComPtr;

// Pairs an interface id with its name so failures say which interface failed; VQX_IID builds one
// from the IID_ name.
struct Iid {
    const IID* iid;
    const char* name;
};
// clang-format off
#define VQX_IID(name) Iid{&IID_##name, #name}
// clang-format on

struct PinRow {
    // The pin name that FindPin, QueryPinInfo and QueryId must all report.
    const wchar_t* name;
    PIN_DIRECTION direction;
    std::vector<Iid> present;
    std::vector<Iid> absent;
};

// One pin as the filter data must list it: its flags and its single major/minor type pair.
struct RegisteredPinRow {
    DWORD flags;
    const GUID* major;
    const GUID* minor;
};

struct FilterRow {
    const char* label;
    const CLSID* clsid;
    const wchar_t* friendlyName;
    const CLSID* category;
    std::vector<Iid> present;  // besides IUnknown, IPersist, IMediaFilter and IBaseFilter
    std::vector<Iid> absent;
    std::vector<PinRow> pins;  // in the order EnumPins gives them
    std::vector<RegisteredPinRow> registeredPins;
    HRESULT pausedState;  // GetState's answer while paused: a live source cannot cue
};

// Lets gtest print a row by its label instead of its bytes.
void PrintTo(const FilterRow& row, std::ostream* out) { *out << row.label; }

const std::vector<Iid> kInputPin = {VQX_IID(IPin), VQX_IID(IMemInputPin), VQX_IID(IQualityControl)};
const std::vector<Iid> kOutputPin = {VQX_IID(IPin), VQX_IID(IQualityControl)};
// Interfaces refused by every pin in the table; each pin row adds its own refusals through Join.
const std::vector<Iid> kNotOnAPin = {VQX_IID(IBaseFilter), VQX_IID(IvqxDataSend), VQX_IID(IAMFilterMiscFlags)};

// Takes `a` by value, so the shared lists above are never changed.
std::vector<Iid> Join(std::vector<Iid> a, const std::vector<Iid>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The transform filters' run-time pins.
std::vector<PinRow> TransformPins() {
    // Both transform pins refuse IKsPropertySet, and only the input answers IMemInputPin.
    return {
        {L"XForm In", PINDIR_INPUT, kInputPin, Join(kNotOnAPin, {VQX_IID(IKsPropertySet)})},
        {L"XForm Out", PINDIR_OUTPUT, kOutputPin, Join(kNotOnAPin, {VQX_IID(IMemInputPin), VQX_IID(IKsPropertySet)})}};
}

// One row a filter.
// clang-format off
const std::vector<FilterRow>& Filters() {
    // Built once and kept for the whole run; the pointers refer to global GUIDs. Only the capture
    // filter sits in the video input device category and answers VFW_S_CANT_CUE while paused. The
    // color converter is the only transform whose REG_PINFLAG_B_RENDERER pin names RGB32 rather
    // than GUID_NULL.
    static const std::vector<FilterRow> rows = {
        {"vqxDataSend", &CLSID_vqxDataSend, L"vqxDataSend", &CLSID_LegacyAmFilterCategory,
         {VQX_IID(IQualProp), VQX_IID(IQualityControl), VQX_IID(IKsPropertySet), VQX_IID(ISpecifyPropertyPages),
          VQX_IID(IvqxDataSend)},
         {VQX_IID(IvqxDataRecv), VQX_IID(IAMStreamConfig), VQX_IID(IPin), VQX_IID(IMemInputPin),
          VQX_IID(IVideoWindow), VQX_IID(IBasicVideo)},
         {{L"Input", PINDIR_INPUT, kInputPin,
           {VQX_IID(IBaseFilter), VQX_IID(IKsPropertySet), VQX_IID(IvqxDataSend), VQX_IID(IAMStreamConfig)}}},
         {{0, &MEDIATYPE_Video, &GUID_NULL}}, S_OK},
        {"vqxDataRecv", &CLSID_vqxDataRecv, L"vqxDataRecv", &CLSID_LegacyAmFilterCategory,
         {VQX_IID(IAMStreamConfig), VQX_IID(IKsPropertySet), VQX_IID(ISpecifyPropertyPages), VQX_IID(IvqxDataRecv)},
         {VQX_IID(IvqxDataSend), VQX_IID(IQualProp), VQX_IID(IPin), VQX_IID(IMemInputPin), VQX_IID(IVideoWindow),
          VQX_IID(IAMFilterMiscFlags)},
         {{L"Capture", PINDIR_OUTPUT,
           Join(kOutputPin, {VQX_IID(IAMStreamConfig), VQX_IID(IKsPropertySet), VQX_IID(ISpecifyPropertyPages),
                             VQX_IID(IvqxDataRecv)}),
           Join(kNotOnAPin, {VQX_IID(IMemInputPin)})}},
         {{REG_PINFLAG_B_OUTPUT, &MEDIATYPE_Video, &GUID_NULL}}, S_OK},
        {"vqxEncoder", &CLSID_vqxEncoder, VQX_ENCODER_NAME, &CLSID_LegacyAmFilterCategory,
         {VQX_IID(IKsPropertySet)},
         {VQX_IID(ISpecifyPropertyPages), VQX_IID(IQualProp), VQX_IID(IvqxDataSend), VQX_IID(IAMStreamConfig),
          VQX_IID(IPin)},
         TransformPins(),
         {{REG_PINFLAG_B_OUTPUT, &MEDIATYPE_Video, &MEDIASUBTYPE_RGB32},
          {REG_PINFLAG_B_RENDERER, &MEDIATYPE_Video, &GUID_NULL}},
         S_OK},
        {"vqxDecoder", &CLSID_vqxDecoder, VQX_DECODER_NAME, &CLSID_LegacyAmFilterCategory,
         {},
         {VQX_IID(IKsPropertySet), VQX_IID(ISpecifyPropertyPages), VQX_IID(IQualProp), VQX_IID(IvqxDataRecv),
          VQX_IID(IAMStreamConfig), VQX_IID(IPin)},
         TransformPins(),
         {{REG_PINFLAG_B_OUTPUT, &MEDIATYPE_Video, &MEDIASUBTYPE_RGB32},
          {REG_PINFLAG_B_RENDERER, &MEDIATYPE_Video, &GUID_NULL}},
         S_OK},
        {"vqxColorSpaceConverter", &CLSID_vqxColorConv, VQX_COLOR_CONV_NAME, &CLSID_LegacyAmFilterCategory,
         {},
         {VQX_IID(IKsPropertySet), VQX_IID(ISpecifyPropertyPages), VQX_IID(IQualProp), VQX_IID(IAMStreamConfig),
          VQX_IID(IPin)},
         TransformPins(),
         {{REG_PINFLAG_B_OUTPUT, &MEDIATYPE_Video, &MEDIASUBTYPE_RGB32},
          {REG_PINFLAG_B_RENDERER, &MEDIATYPE_Video, &MEDIASUBTYPE_RGB32}},
         S_OK},
        {"vqxDeskCap", &CLSID_vqxDeskCap, VQX_DESKCAP_NAME, &CLSID_VideoInputDeviceCategory,
         {VQX_IID(IKsPropertySet)},
         {VQX_IID(IvqxDataSend), VQX_IID(IvqxDataRecv), VQX_IID(IQualProp), VQX_IID(IPin), VQX_IID(IMemInputPin)},
         {{L"Capture", PINDIR_OUTPUT, kOutputPin, Join(kNotOnAPin, {VQX_IID(IMemInputPin)})}},
         {{REG_PINFLAG_B_OUTPUT, &MEDIATYPE_Video, &MEDIASUBTYPE_RGB32}},
         VFW_S_CANT_CUE},
    };
    return rows;
}
// clang-format on

ULONG RefCount(IUnknown* object) {
    // AddRef followed by Release returns the count as it stood before the call and leaves it
    // unchanged.
    object->AddRef();
    return object->Release();
}

// Checks that QueryInterface answers `expected` for `iid` and hands out an interface exactly when it succeeds.
void CheckInterface(IUnknown* object, const Iid& iid, HRESULT expected, const char* where) {
    // Starts as a non-null marker, so a refusing QueryInterface must actively write null; the
    // marker is never dereferenced.
    IUnknown* out = reinterpret_cast<IUnknown*>(static_cast<uintptr_t>(0xdeadbeef));
    const HRESULT hr = object->QueryInterface(*iid.iid, reinterpret_cast<void**>(&out));
    EXPECT_EQ(hr, expected) << where << ": " << iid.name;
    if (hr == S_OK) {
        ASSERT_NE(out, nullptr) << where << ": " << iid.name;
        // Releases the reference that the successful query added.
        out->Release();
    } else {
        EXPECT_EQ(out, nullptr) << where << ": " << iid.name;
    }
}

// Every interface of `present` answers on `object`; every one of `absent` is refused.
void CheckInterfaces(IUnknown* object, const std::vector<Iid>& present, const std::vector<Iid>& absent,
                     const char* where) {
    // Pairs each list with the answer its members must give: S_OK for present, E_NOINTERFACE for
    // absent.
    const struct {
        const std::vector<Iid>& iids;
        HRESULT expected;
    } expectations[] = {{present, S_OK}, {absent, E_NOINTERFACE}};
    for (const auto& expectation : expectations)
        for (const Iid& iid : expectation.iids) CheckInterface(object, iid, expectation.expected, where);
}

// Converts each wide character by plain narrowing, which is enough for the ASCII names in the
// table and is used only for messages.
std::string Narrow(const wchar_t* text) { return std::string(text, text + wcslen(text)); }

// An outer object for aggregation: counts its references and answers only IUnknown itself.
class Outer : public IUnknown {
public:
    // Answers only IUnknown, which is where the aggregated filter's delegating interfaces route.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown)) {
            *ppv = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    // Starts at 1 for the test that owns the object on its stack; Release never frees it.
    ULONG refs = 1;
};

class FilterConformance : public vqx_test::ComTest, public ::testing::WithParamInterface<FilterRow> {
protected:
    void SetUp() override {
        vqx_test::ComTest::SetUp();
        // Each test gets a new instance, created through COM from the row's class id.
        ASSERT_EQ(
            CoCreateInstance(*GetParam().clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter_.OutVoid()),
            S_OK);
    }
    void TearDown() override {
        // The filter is released before the base TearDown runs, so no reference outlives it.
        filter_.Reset();
        vqx_test::ComTest::TearDown();
    }
    ComPtr<IBaseFilter> filter_;
};

TEST_P(FilterConformance, AnswersForItsInterfacesAndRefusesOthers) {
    const FilterRow& row = GetParam();
    for (const Iid& iid : {VQX_IID(IUnknown), VQX_IID(IPersist), VQX_IID(IMediaFilter), VQX_IID(IBaseFilter)})
        CheckInterface(filter_.Get(), iid, S_OK, "filter");
    CheckInterfaces(filter_.Get(), row.present, row.absent, "filter");
    // A null out pointer must give E_POINTER.
    EXPECT_EQ(filter_->QueryInterface(IID_IBaseFilter, nullptr), E_POINTER);

    for (const PinRow& pinRow : row.pins) {
        ComPtr<IPin> pin;
        // Pins are looked up by name, not by enumeration order, and each must also answer
        // IUnknown.
        ASSERT_EQ(filter_->FindPin(pinRow.name, pin.Out()), S_OK) << Narrow(pinRow.name);
        const std::string where = "pin " + Narrow(pinRow.name);
        CheckInterface(pin.Get(), VQX_IID(IUnknown), S_OK, where.c_str());
        CheckInterfaces(pin.Get(), pinRow.present, pinRow.absent, where.c_str());
    }
}

TEST_P(FilterConformance, AggregatesUnderAnOuterObject) {
    const FilterRow& row = GetParam();
    Outer outer;
    IUnknown* refused = nullptr;
    // Under an outer object only IUnknown may be requested, so asking for IBaseFilter must fail
    // and leave the pointer null.
    EXPECT_EQ(
        CoCreateInstance(*row.clsid, &outer, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(&refused)),
        E_NOINTERFACE);
    EXPECT_EQ(refused, nullptr);

    IUnknown* inner = nullptr;
    ASSERT_EQ(
        CoCreateInstance(*row.clsid, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&inner)),
        S_OK);
    ASSERT_NE(inner, nullptr);
    // The inner, non-delegating IUnknown is a separate object from the outer one, and creating it
    // adds no reference to the outer object.
    EXPECT_NE(inner, static_cast<IUnknown*>(&outer));
    EXPECT_EQ(outer.refs, 1u);
    EXPECT_EQ(RefCount(inner), 1u);

    // The inner IUnknown does not delegate; every other interface does.
    IUnknown* again = nullptr;
    ASSERT_EQ(inner->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&again)), S_OK);
    EXPECT_EQ(again, inner);
    EXPECT_EQ(again->Release(), 1u);

    IBaseFilter* filter = nullptr;
    // Every other interface delegates: getting IBaseFilter takes the outer count from 1 to 2,
    // while the inner count stays at 1.
    ASSERT_EQ(inner->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter)), S_OK);
    EXPECT_EQ(outer.refs, 2u);
    EXPECT_EQ(RefCount(inner), 1u);
    IUnknown* viaFilter = nullptr;
    // IUnknown asked through the filter interface comes back as the outer object itself, taking
    // the outer count to 3.
    ASSERT_EQ(filter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&viaFilter)), S_OK);
    EXPECT_EQ(viaFilter, static_cast<IUnknown*>(&outer));
    EXPECT_EQ(outer.refs, 3u);
    viaFilter->Release();
    // The outer count goes from 3 to 2 after viaFilter is released, then to 1 here.
    EXPECT_EQ(filter->Release(), 1u);  // the outer object's count
    EXPECT_EQ(outer.refs, 1u);
    // This drops the inner object's last reference, so it is destroyed and the outer object is
    // left untouched.
    EXPECT_EQ(inner->Release(), 0u);
}

TEST_P(FilterConformance, EnumeratesFindsAndDescribesItsPins) {
    const FilterRow& row = GetParam();
    const ULONG count = static_cast<ULONG>(row.pins.size());
    ComPtr<IEnumPins> pins;
    ASSERT_EQ(filter_->EnumPins(pins.Out()), S_OK);
    for (const PinRow& pinRow : row.pins) {
        const std::string name = Narrow(pinRow.name);
        ComPtr<IPin> pin;
        ULONG fetched = 0;
        // Pins must come out of EnumPins in the table's order.
        ASSERT_EQ(pins->Next(1, pin.Out(), &fetched), S_OK) << name;
        EXPECT_EQ(fetched, 1u);

        ComPtr<IPin> found;
        ASSERT_EQ(filter_->FindPin(pinRow.name, found.Out()), S_OK) << name;
        // FindPin must return the same object that the enumerator gave.
        EXPECT_EQ(found.Get(), pin.Get()) << name;

        PIN_INFO info{};
        ASSERT_EQ(pin->QueryPinInfo(&info), S_OK) << name;
        EXPECT_STREQ(info.achName, pinRow.name);
        EXPECT_EQ(info.dir, pinRow.direction) << name;
        EXPECT_EQ(info.pFilter, filter_.Get()) << name;
        // QueryPinInfo added a reference to the filter, which is released here.
        if (info.pFilter) info.pFilter->Release();
        PIN_DIRECTION direction;
        ASSERT_EQ(pin->QueryDirection(&direction), S_OK);
        EXPECT_EQ(direction, pinRow.direction) << name;
        LPWSTR id = nullptr;
        ASSERT_EQ(pin->QueryId(&id), S_OK) << name;
        EXPECT_STREQ(id, pinRow.name);
        // QueryId allocates the string with the task allocator, so it is freed with CoTaskMemFree.
        CoTaskMemFree(id);

        ComPtr<IPin> peer;
        EXPECT_EQ(pin->ConnectedTo(peer.Out()), VFW_E_NOT_CONNECTED) << name;
        EXPECT_FALSE(peer);
        AM_MEDIA_TYPE type{};
        EXPECT_EQ(pin->ConnectionMediaType(&type), VFW_E_NOT_CONNECTED) << name;
    }
    ComPtr<IPin> beyond;
    // fetched starts at 5, so the enumerator must write 0 when it runs out.
    ULONG fetched = 5;
    EXPECT_EQ(pins->Next(1, beyond.Out(), &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_FALSE(beyond);

    ASSERT_EQ(pins->Reset(), S_OK);
    // Skipping exactly the pin count succeeds, and one more skip past the end gives S_FALSE.
    EXPECT_EQ(pins->Skip(count), S_OK);
    EXPECT_EQ(pins->Skip(1), S_FALSE);
    ASSERT_EQ(pins->Reset(), S_OK);
    // One slot more than there are pins: asking for count+1 gives S_FALSE with fetched equal to
    // count, and the extra slot stays null.
    std::vector<IPin*> all(count + 1, nullptr);
    EXPECT_EQ(pins->Next(count + 1, all.data(), &fetched), S_FALSE);
    EXPECT_EQ(fetched, count);
    for (IPin* pin : all)
        if (pin) pin->Release();

    ComPtr<IPin> missing;
    // An unknown name gives VFW_E_NOT_FOUND and a null pin.
    EXPECT_EQ(filter_->FindPin(L"none", missing.Out()), VFW_E_NOT_FOUND);
    EXPECT_FALSE(missing);
}

// A fresh filter starts stopped, and pausing or stopping twice in a row is allowed and keeps the
// state.
TEST_P(FilterConformance, ChangesStateWhileUnconnected) {
    const HRESULT paused = GetParam().pausedState;
    FILTER_STATE state = State_Running;
    ASSERT_EQ(filter_->GetState(0, &state), S_OK);
    EXPECT_EQ(state, State_Stopped);
    const struct {
        const char* step;
        HRESULT (IBaseFilter::*change)();
        FILTER_STATE reached;
    } steps[] = {{"pause", &IBaseFilter::Pause, State_Paused}, {"stop", &IBaseFilter::Stop, State_Stopped},
                 {"pause", &IBaseFilter::Pause, State_Paused}, {"pause again", &IBaseFilter::Pause, State_Paused},
                 {"stop", &IBaseFilter::Stop, State_Stopped},  {"stop again", &IBaseFilter::Stop, State_Stopped}};
    for (const auto& s : steps) {
        EXPECT_EQ((filter_.Get()->*s.change)(), S_OK) << s.step;
        // The state is reset before each GetState, so the reached state must actually be written.
        state = State_Running;
        // While paused, GetState answers the row's pausedState: S_OK, or VFW_S_CANT_CUE for the
        // live capture source.
        EXPECT_EQ(filter_->GetState(0, &state), s.reached == State_Paused ? paused : S_OK) << s.step;
        EXPECT_EQ(state, s.reached) << s.step;
    }
    // Run is checked both from stopped and from paused; each pass goes running, paused, running,
    // then stopped.
    for (const FILTER_STATE from : {State_Stopped, State_Paused}) {
        if (from == State_Paused) {
            ASSERT_EQ(filter_->Pause(), S_OK);
        }
        EXPECT_EQ(filter_->Run(0), S_OK);
        ASSERT_EQ(filter_->GetState(0, &state), S_OK);
        EXPECT_EQ(state, State_Running);
        EXPECT_EQ(filter_->Pause(), S_OK);
        ASSERT_EQ(filter_->GetState(0, &state), paused);
        EXPECT_EQ(state, State_Paused);
        EXPECT_EQ(filter_->Run(0), S_OK);
        EXPECT_EQ(filter_->Stop(), S_OK);
        ASSERT_EQ(filter_->GetState(0, &state), S_OK);
        EXPECT_EQ(state, State_Stopped);
    }
    // A null state pointer gives E_POINTER.
    EXPECT_EQ(filter_->GetState(0, nullptr), E_POINTER);
}

TEST_P(FilterConformance, IsRegisteredWithItsMeritPinsAndTypes) {
    const FilterRow& row = GetParam();
    ComPtr<IMoniker> moniker;
    // The moniker is looked up by friendly name in the row's category, and its CLSID entry must
    // parse to the row's class.
    ASSERT_TRUE(vqx_test::FindMoniker(*row.category, row.friendlyName, moniker.Out()));
    ComPtr<IPropertyBag> bag;
    ASSERT_EQ(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.OutVoid()), S_OK);
    VARIANT value;
    VariantInit(&value);
    ASSERT_EQ(bag->Read(L"CLSID", &value, nullptr), S_OK);
    ASSERT_EQ(value.vt, VT_BSTR);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromString(value.bstrVal, &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, *row.clsid));
    VariantClear(&value);

    std::vector<BYTE> blob;
    // The raw filter data of the same entry must parse with version 2, a fixed merit, and one
    // entry for each registered pin in table order. Each pin entry must have exactly one
    // major/minor pair.
    ASSERT_EQ(conformance_test::ReadFilterData(*row.category, row.friendlyName, &blob), S_OK);
    RegisteredFilter registered{};
    ASSERT_TRUE(conformance_test::ParseFilterData(blob, &registered));
    EXPECT_EQ(registered.version, 2u);
    EXPECT_EQ(registered.merit, 0x200000u);
    ASSERT_EQ(registered.pins.size(), row.registeredPins.size());
    for (size_t i = 0; i < row.registeredPins.size(); ++i) {
        const RegisteredPinRow& expected = row.registeredPins[i];
        const conformance_test::RegisteredPin& pin = registered.pins[i];
        EXPECT_EQ(pin.flags, expected.flags) << "registered pin " << i;
        ASSERT_EQ(pin.types.size(), 2u) << "registered pin " << i;
        EXPECT_TRUE(IsEqualGUID(pin.types[0], *expected.major)) << "registered pin " << i;
        EXPECT_TRUE(IsEqualGUID(pin.types[1], *expected.minor)) << "registered pin " << i;
    }

    // Created through its moniker, it is the filter of that class.
    ComPtr<IBaseFilter> bound;
    // Binding the moniker must create a filter of the row's class.
    ASSERT_EQ(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, bound.OutVoid()), S_OK);
    ASSERT_EQ(bound->GetClassID(&clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, *row.clsid));
}

TEST_P(FilterConformance, PinsCountOnTheFilterAndTheLastReleaseReachesZero) {
    // A fresh filter holds a single reference, this fixture's.
    EXPECT_EQ(RefCount(filter_.Get()), 1u);
    {
        ComPtr<IPin> pin;
        ASSERT_EQ(filter_->FindPin(GetParam().pins[0].name, pin.Out()), S_OK);
        // Holding a pin adds a reference to the filter, taking it to 2, and the pin reports the
        // same count because its references are counted on the filter.
        EXPECT_EQ(RefCount(filter_.Get()), 2u);
        EXPECT_EQ(RefCount(pin.Get()), 2u);
        ComPtr<IEnumPins> pins;
        ASSERT_EQ(filter_->EnumPins(pins.Out()), S_OK);
        // The enumerator also holds a reference to the filter, taking the count to 3.
        EXPECT_EQ(RefCount(filter_.Get()), 3u);
    }
    // Leaving the block releases the pin and the enumerator, so the count is back to 1.
    EXPECT_EQ(RefCount(filter_.Get()), 1u);
    IBaseFilter* last = filter_.Get();
    // The extra AddRef keeps the filter alive through the ComPtr reset, so the Release below
    // returns the count after the last reference: 0.
    last->AddRef();
    filter_.Reset();
    EXPECT_EQ(last->Release(), 0u);
}

// One instance per row, named by its label.
INSTANTIATE_TEST_SUITE_P(AllFilters, FilterConformance, ::testing::ValuesIn(Filters()),
                         [](const ::testing::TestParamInfo<FilterRow>& p) { return std::string(p.param.label); });

}  // namespace
