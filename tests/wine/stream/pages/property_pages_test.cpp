// The property pages of the two network filters, driven as a property frame drives them, with the real filters
// behind them: what the controls show, and what reaches the filter when.
#include "pages/page_driver.h"  // gtest before the platform headers

#include <cstring>
#include <memory>
#include <string>

#include "graph_support.h"
#include "recv/data_recv_prop_ids.h"
#include "send/data_send_prop_ids.h"
#include "vqxDataFilters.h"

namespace stream_test {
namespace {

// Drives each network filter's property page the way a property frame does, against a real filter,
// and reads the outcome back through the filter's IKsPropertySet record. PropertyPageTest runs
// once per PageKind row, so the send and receive pages share every case, and RecvPageTest covers
// the controls only the receive page has. A case connects a PageDriver to the filter, activates
// it, edits controls, may apply, then disconnects and reads the record. The cases show that Apply
// leaves the filter untouched: the page writes its values at disconnection, after an activation,
// while the filter is stopped.
constexpr DWORD kFirstGroup = 0xEFC01364;  // 239.192.19.100

// The destination or group address and the port of a filter, as its property set gives them.
struct Target {
    std::string address;
    unsigned port;
};

// Fetches the whole record of `set`, property id 0, into a zero-initialised value; a missing
// interface or a refused Get is reported as a test failure and the record is still returned.
template <class Record>
Record ReadRecord(IUnknown* filter, const GUID& set) {
    Record record{};
    ComPtr<IKsPropertySet> properties;
    EXPECT_EQ(filter->QueryInterface(IID_IKsPropertySet, properties.OutVoid()), S_OK);
    if (properties) {
        EXPECT_EQ(properties->Get(set, 0, nullptr, 0, &record, sizeof record, nullptr), S_OK);
    }
    return record;
}

// The record arrives by value and its bytes go to Set; a failed QueryInterface is returned as is,
// without calling Set.
template <class Record>
HRESULT WriteRecord(IUnknown* filter, const GUID& set, Record record) {
    ComPtr<IKsPropertySet> properties;
    const HRESULT hr = filter->QueryInterface(IID_IKsPropertySet, properties.OutVoid());
    return FAILED(hr) ? hr : properties->Set(set, 0, nullptr, 0, &record, sizeof record);
}

// The address field and the port of a filter's record, through the filter's property set.
template <class Record, const GUID& Set, char (Record::*Address)[16]>
struct TargetOf {
    // The address is copied up to its terminating NUL into a std::string.
    static Target Read(IUnknown* filter) {
        const auto record = ReadRecord<Record>(filter, Set);
        return {record.*Address, record.port};
    }
    // Read-modify-write, so every other field keeps the filter's current value.
    static HRESULT Write(IUnknown* filter, const char* address, unsigned short port) {
        auto record = ReadRecord<Record>(filter, Set);
        // strncpy copies at most 15 characters and zero-pads shorter ones, so the last byte keeps
        // what the read returned.
        std::strncpy(record.*Address, address, sizeof(record.*Address) - 1);
        record.port = port;
        return WriteRecord(filter, Set, record);
    }
};
using SendTarget = TargetOf<SendSettings, vqxDataSendPropSet, &SendSettings::destinationAddress>;
using RecvTarget = TargetOf<RecvSettings, vqxDataRecvPropSet, &RecvSettings::address>;

// What the two pages have alike: the filter behind the page, and the controls of its address and port.
struct PageKind {
    const char* name;
    const CLSID* page;
    const CLSID* filter;
    const CLSID* otherFilter;  // a filter without the page's interface
    int addressId;
    int portId;
    // SendTarget or RecvTarget, so a case reaches the right record type without naming it.
    Target (*read)(IUnknown* filter);
    HRESULT (*write)(IUnknown* filter, const char* address, unsigned short port);
};

// Lets gtest print the parameter by its name in failure messages.
void PrintTo(const PageKind& kind, std::ostream* out) { *out << kind.name; }

// Each row names the other filter as otherFilter, so a page can be offered a real filter that
// lacks its interface.
const PageKind kPageKinds[] = {
    {"SendPage", &CLSID_vqxDataSendProp, &CLSID_vqxDataSend, &CLSID_vqxDataRecv, IDC_SEND_ADDRESS, IDC_SEND_PORT,
     SendTarget::Read, SendTarget::Write},
    {"RecvPage", &CLSID_vqxDataRecvProp, &CLSID_vqxDataRecv, &CLSID_vqxDataSend, IDC_RECV_ADDRESS, IDC_RECV_PORT,
     RecvTarget::Read, RecvTarget::Write},
};

class PropertyPageTest : public vqx_test::ComTest, public ::testing::WithParamInterface<PageKind> {
protected:
    // A fresh filter and an unconnected page for every case; the ASSERT keeps the case body from
    // running when the driver is not ready.
    void SetUp() override {
        ComTest::SetUp();
        ASSERT_EQ(CreateFilter(*GetParam().filter, filter.Out()), S_OK);
        page = std::make_unique<PageDriver>(*GetParam().page);
        ASSERT_TRUE(page->Ready());
    }
    // The page goes first, then the filter, both before the base teardown.
    void TearDown() override {
        page.reset();
        filter.Reset();
        ComTest::TearDown();
    }
    // Connected and activated, as a frame shows the page.
    void Show(PageDriver& driver) {
        ASSERT_EQ(driver.Connect(filter.Get()), S_OK);
        ASSERT_EQ(driver.Activate(), S_OK);
    }
    // Reads through the filter's property set, not through the page, so it sees what reached the
    // filter.
    void ExpectTarget(const char* address, unsigned port) {
        const Target now = GetParam().read(filter.Get());
        EXPECT_EQ(now.address, address);
        EXPECT_EQ(now.port, port);
    }

    ComPtr<IBaseFilter> filter;
    std::unique_ptr<PageDriver> page;
};

TEST_P(PropertyPageTest, NamesItselfPropertyAndHasTheSizeOfItsDialog) {
    PROPPAGEINFO info{};
    // GetPageInfo allocates pszTitle, which the caller frees below.
    ASSERT_EQ(page->Page()->GetPageInfo(&info), S_OK);
    EXPECT_EQ(std::wstring(info.pszTitle), L"Property");
    EXPECT_GT(info.size.cx, info.size.cy);  // 316 x 180 dialog units
    EXPECT_GT(info.size.cy, 0);
    CoTaskMemFree(info.pszTitle);
}

TEST_P(PropertyPageTest, ShowsTheFiltersAddressAndPortAndIsDirtyRightAfterActivation) {
    Show(*page);
    // `fields` counts the filled fields of the address control: 4 here, 0 for a blank control in
    // later cases.
    int fields = 0;
    EXPECT_EQ(page->Address(GetParam().addressId, &fields), kFirstGroup);
    EXPECT_EQ(fields, 4);
    EXPECT_EQ(page->Text(GetParam().portId), L"20487");
    EXPECT_TRUE(page->Dirty());  // filling the port edit notified the page
    EXPECT_GE(page->Site().dirtyChanges, 1);
}

TEST_P(PropertyPageTest, ApplyChangesNothingInTheFilterAndTheDisconnectionHandsTheValuesOver) {
    Show(*page);
    page->SetAddress(GetParam().addressId, 0x0A010203);
    page->Type(GetParam().portId, L"20600");
    // Apply succeeds and clears the dirty flag, but the next check shows the filter still holds
    // its defaults.
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_FALSE(page->Dirty());
    ExpectTarget("239.192.19.100", 20487);
    // The disconnection is what writes the applied values into the filter.
    EXPECT_EQ(page->Disconnect(), S_OK);
    ExpectTarget("10.1.2.3", 20600);
    EXPECT_EQ(page->Deactivate(), S_OK);
    EXPECT_EQ(page->Site().refs, 2);  // the page still holds its site until the frame takes it away
}

TEST_P(PropertyPageTest, ClosingWithoutApplyHandsBackTheValuesReadAtActivation) {
    Show(*page);
    ASSERT_EQ(GetParam().write(filter.Get(), "127.0.0.1", 21000), S_OK);
    page->SetAddress(GetParam().addressId, 0x0A010203);
    page->Type(GetParam().portId, L"20600");
    EXPECT_EQ(page->Disconnect(), S_OK);
    ExpectTarget("239.192.19.100", 20487);
}

TEST_P(PropertyPageTest, TheWriteBackIsDroppedWhileTheFilterIsPausedOrRunning) {
    // Paused first, then running; each pass uses a fresh driver and stops the filter at its end,
    // so the next pass and TearDown start from a stopped filter.
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "paused");
        ASSERT_TRUE(SUCCEEDED(running ? filter->Run(0) : filter->Pause()));
        PageDriver driver(*GetParam().page);
        Show(driver);
        driver.SetAddress(GetParam().addressId, 0x0A010203);
        driver.Type(GetParam().portId, L"20600");
        EXPECT_EQ(driver.Apply(), S_OK);
        EXPECT_EQ(driver.Disconnect(), S_OK);
        // Apply and Disconnect both report S_OK, yet the stored target is unchanged.
        ExpectTarget("239.192.19.100", 20487);
        ASSERT_EQ(filter->Stop(), S_OK);
    }
}

TEST_P(PropertyPageTest, ABlankAddressGivesZeros) {
    Show(*page);
    page->ClearAddress(GetParam().addressId);
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(page->Disconnect(), S_OK);
    ExpectTarget("0.0.0.0", 20487);
}

TEST_P(PropertyPageTest, PortTextsKeepTheirLowSixteenBitsAndAnEmptyOneKeepsThePort) {
    // Ports keep the low 16 bits of the number: 65536 gives 0, 70000 − 65536 gives 4464, −1 gives
    // 65535; a non-number gives 0 and an empty text keeps the stored port.
    const struct {
        const wchar_t* text;
        unsigned port;
    } cases[] = {{L"65536", 0}, {L"70000", 4464}, {L"-1", 65535}, {L"port", 0}, {L"", 20487}, {L"20600", 20600}};
    for (const auto& c : cases) {
        // The trace gives the text's length and the expected port rather than the text itself.
        SCOPED_TRACE(testing::Message() << "port text of " << std::wstring(c.text).size() << " characters, "
                                        << c.port);
        // Every case restores 20487 first, so the empty-text case shows the stored port kept, not
        // a value left by the case before.
        ASSERT_EQ(GetParam().write(filter.Get(), "239.192.19.100", 20487), S_OK);
        // A new driver per case, since the previous one has already disconnected.
        PageDriver driver(*GetParam().page);
        Show(driver);
        driver.Type(GetParam().portId, c.text);
        EXPECT_EQ(driver.Apply(), S_OK);
        EXPECT_EQ(driver.Disconnect(), S_OK);
        ExpectTarget("239.192.19.100", c.port);
    }
}

TEST_P(PropertyPageTest, APageNeverActivatedHandsNothingBack) {
    // Connected but never activated, so the page holds no values read from the controls.
    ASSERT_EQ(page->Connect(filter.Get()), S_OK);
    // This write, made after the connection, survives the disconnection.
    ASSERT_EQ(GetParam().write(filter.Get(), "127.0.0.1", 21000), S_OK);
    EXPECT_EQ(page->Disconnect(), S_OK);
    ExpectTarget("127.0.0.1", 21000);
}

TEST_P(PropertyPageTest, AnObjectWithoutTheFiltersInterfaceIsRefusedAndThePageStaysEmpty) {
    IUnknown* none[] = {nullptr};
    // A null object in SetObjects is refused before any interface check.
    EXPECT_EQ(page->Page()->SetObjects(1, none), E_POINTER);
    ComPtr<IBaseFilter> other;
    ASSERT_EQ(CreateFilter(*GetParam().otherFilter, other.Out()), S_OK);
    // The other filter lacks this page's interface, so the page holds no object afterwards.
    EXPECT_EQ(page->Connect(other.Get()), E_NOINTERFACE);
    ASSERT_EQ(page->Activate(), S_OK);
    int fields = -1;
    page->Address(GetParam().addressId, &fields);
    // Activation still succeeds, with no address fields filled and an empty port edit.
    EXPECT_EQ(fields, 0);
    EXPECT_EQ(page->Text(GetParam().portId), L"");
    EXPECT_EQ(page->Apply(), E_UNEXPECTED);  // no object to apply to
    EXPECT_EQ(page->Disconnect(), S_OK);
    EXPECT_EQ(page->Deactivate(), S_OK);
}

// The control stays blank for such a text; left blank it gives the text back, with or without Apply.
TEST_P(PropertyPageTest, AnAddressThatIsNotFourNumbersShowsBlankAndGoesBackAsItWasUnlessOneIsTyped) {
    // Each case stores "host", which is not four numbers, and checks what the page writes back.
    const struct {
        const char* what;
        bool apply;
        DWORD typed;  // 0: the control is left blank
        const char* stored;
    } cases[] = {
        {"closed without Apply", false, 0, "host"},
        {"Apply", true, 0, "host"},
        {"an address typed, then Apply", true, 0x0A010203, "10.1.2.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(GetParam().write(filter.Get(), "host", 20487), S_OK);
        PageDriver driver(*GetParam().page);
        Show(driver);
        int fields = -1;
        driver.Address(GetParam().addressId, &fields);
        EXPECT_EQ(fields, 0);
        EXPECT_EQ(driver.Text(GetParam().portId), L"20487");
        // A typed value of 0 leaves the blank control as it is.
        if (c.typed) driver.SetAddress(GetParam().addressId, c.typed);
        if (c.apply) EXPECT_EQ(driver.Apply(), S_OK);
        EXPECT_EQ(driver.Disconnect(), S_OK);
        // In these cases only an address typed into the control replaces "host"; a blank control,
        // with or without Apply, keeps it.
        ExpectTarget(c.stored, 20487);
    }
}

TEST_P(PropertyPageTest, AnApplyAfterDeactivationReadsNoControls) {
    Show(*page);
    // The port is typed, but Deactivate comes before Apply, so Apply has no controls to read and
    // the disconnection writes the values read at activation.
    page->Type(GetParam().portId, L"20600");
    EXPECT_EQ(page->Deactivate(), S_OK);
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(page->Disconnect(), S_OK);
    ExpectTarget("239.192.19.100", 20487);
}

// The row's name becomes the instance suffix, giving SendPage and RecvPage.
INSTANTIATE_TEST_SUITE_P(BothFilters, PropertyPageTest, ::testing::ValuesIn(kPageKinds),
                         [](const ::testing::TestParamInfo<PageKind>& kind) { return kind.param.name; });

// The fields that only the receive filter's page has.
class RecvPageTest : public vqx_test::ComTest {
protected:
    // The same setup as PropertyPageTest, fixed to the receive filter and its page.
    void SetUp() override {
        ComTest::SetUp();
        ASSERT_EQ(CreateFilter(CLSID_vqxDataRecv, filter.Out()), S_OK);
        page = std::make_unique<PageDriver>(CLSID_vqxDataRecvProp);
        ASSERT_TRUE(page->Ready());
    }
    void TearDown() override {
        page.reset();
        filter.Reset();
        ComTest::TearDown();
    }
    // Reads the receive filter's whole record, including fields the page has no control for.
    RecvSettings Current() { return ReadRecord<RecvSettings>(filter.Get(), vqxDataRecvPropSet); }
    void Show() {
        ASSERT_EQ(page->Connect(filter.Get()), S_OK);
        ASSERT_EQ(page->Activate(), S_OK);
    }
    // Looks up a control by id in the page's dialog window.
    HWND Control(int id) const { return GetDlgItem(page->Dialog(), id); }
    // CB_GETCURSEL returns CB_ERR when nothing is selected.
    LRESULT Selected() const { return SendMessageW(Control(IDC_RECV_DATA_TYPE), CB_GETCURSEL, 0, 0); }
    // Apply, then the frame lets the filter go.
    void ApplyAndClose() {
        EXPECT_EQ(page->Apply(), S_OK);
        EXPECT_EQ(page->Disconnect(), S_OK);
    }

    ComPtr<IBaseFilter> filter;
    std::unique_ptr<PageDriver> page;
};

TEST_F(RecvPageTest, ShowsEveryFieldOfTheFilter) {
    Show();
    // The receive filter's defaults: multicast 1, 1280 x 720 at 30.
    EXPECT_EQ(IsDlgButtonChecked(page->Dialog(), IDC_RECV_MULTICAST), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(page->Text(IDC_RECV_WIDTH), L"1280");
    EXPECT_EQ(page->Text(IDC_RECV_HEIGHT), L"720");
    EXPECT_EQ(page->Text(IDC_RECV_FPS), L"30");
    const HWND combo = Control(IDC_RECV_DATA_TYPE);
    const wchar_t* names[] = {L"RGB", L"XDiv", L"H264", L"MP4V", L"YCbCr420"};
    ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 5);
    for (int i = 0; i < 5; ++i) {
        wchar_t text[32] = {};
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, names[i]);
    }
    // Entry 3 is MP4V, matching the default dataType 3.
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(page->Text(IDC_RECV_DATA_TYPE), L"MP4V");
}

TEST_F(RecvPageTest, EachFieldReachesItsOwnPlaceAndTheLastSixBytesStay) {
    RecvSettings start = Current();
    // The page has no control for bitCount and acceptVideo; non-default values show whether the
    // page carries them through.
    start.bitCount = 24;
    start.acceptVideo = 1;
    ASSERT_EQ(WriteRecord(filter.Get(), vqxDataRecvPropSet, start), S_OK);
    Show();
    page->Type(IDC_RECV_WIDTH, L"640");
    page->Type(IDC_RECV_HEIGHT, L"480");
    page->Type(IDC_RECV_FPS, L"25");
    // BM_CLICK toggles the checked multicast box off, so 0 is expected.
    SendMessageW(Control(IDC_RECV_MULTICAST), BM_CLICK, 0, 0);
    // The selected combo index is what gets stored as the data type.
    SendMessageW(Control(IDC_RECV_DATA_TYPE), CB_SETCURSEL, RecvDataYCbCr420, 0);
    ApplyAndClose();
    const RecvSettings now = Current();
    // Address and port, left alone on the page, stay as they were.
    EXPECT_STREQ(now.address, "239.192.19.100");
    EXPECT_EQ(now.port, 20487);
    EXPECT_EQ(now.multicast, 0);
    EXPECT_EQ(now.width, 640);
    EXPECT_EQ(now.height, 480);
    EXPECT_EQ(now.frameRate, 25);
    EXPECT_EQ(now.dataType, RecvDataYCbCr420);
    EXPECT_EQ(now.bitCount, 24);
    EXPECT_EQ(now.acceptVideo, 1);
}

TEST_F(RecvPageTest, PictureFieldsFollowThePortsRuleAndAFrameRateOfZeroIsStored) {
    // Width, height and frame rate follow the port's rule: 70000 gives 4464, −1 gives 65535, an
    // empty text keeps 30; a frame rate of 0 is stored like any other value.
    const struct {
        const char* what;
        const wchar_t* width;
        const wchar_t* height;
        const wchar_t* frameRate;
        unsigned wantWidth, wantHeight, wantFrameRate;
    } cases[] = {
        {"low 16 bits, empty keeps", L"70000", L"-1", L"", 4464, 65535, 30},
        {"frame rate 0 stored with the picture size", L"640", L"480", L"0", 640, 480, 0},
    };
    const RecvSettings start = Current();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same record and a fresh driver, since the previous driver
        // disconnected in ApplyAndClose.
        ASSERT_EQ(WriteRecord(filter.Get(), vqxDataRecvPropSet, start), S_OK);
        page = std::make_unique<PageDriver>(CLSID_vqxDataRecvProp);
        Show();
        page->Type(IDC_RECV_WIDTH, c.width);
        page->Type(IDC_RECV_HEIGHT, c.height);
        page->Type(IDC_RECV_FPS, c.frameRate);
        ApplyAndClose();
        const RecvSettings now = Current();
        EXPECT_EQ(now.width, c.wantWidth);
        EXPECT_EQ(now.height, c.wantHeight);
        EXPECT_EQ(now.frameRate, c.wantFrameRate);
    }
}

TEST_F(RecvPageTest, ADataTypeAboveTheListShowsNothingAndIsStoredAsRGB) {
    RecvSettings start = Current();
    // 7 lies past the five combo entries, indices 0 to 4.
    start.dataType = 7;
    ASSERT_EQ(WriteRecord(filter.Get(), vqxDataRecvPropSet, start), S_OK);
    Show();
    EXPECT_EQ(Selected(), CB_ERR);
    ApplyAndClose();
    // With no selection the page stores RecvDataRGB.
    EXPECT_EQ(Current().dataType, RecvDataRGB);
}

TEST_F(RecvPageTest, ATypedDataTypeIsStoredAsRGB) {
    Show();
    // The combo has an Edit child, so free text can be typed into it.
    const HWND edit = FindWindowExW(Control(IDC_RECV_DATA_TYPE), nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    // Selecting all existing text first makes the typed characters replace it.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    for (wchar_t c : std::wstring(L"xyz")) SendMessageW(edit, WM_CHAR, c, 0);
    EXPECT_EQ(page->Text(IDC_RECV_DATA_TYPE), L"xyz");
    EXPECT_EQ(Selected(), CB_ERR);
    // Free text matching no entry leaves no selection and is stored as RecvDataRGB, as in the case
    // above.
    ApplyAndClose();
    EXPECT_EQ(Current().dataType, RecvDataRGB);
}

}  // namespace
}  // namespace stream_test
