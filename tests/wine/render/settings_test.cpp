// The dialog's settings as a user changes them: window list and view styles, capture modes, picture size
// and frame-rate ceiling, bit-rate label, desktop information, receiver modes, address presets, adapters.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <iphlpapi.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/adapter_filter.h"
#include "helper_process.h"
#include "render_test_support.h"
#include "sender_session.h"

namespace {

using render_test::SenderSession;

// Returns true as soon as one recorded call begins with prefix; compare(0, prefix.size(), prefix)
// is zero only for such a start, so a prefix like "set 4 4 bitRate=1000000" also matches a call
// that carries more fields after it.
bool Sent(const SenderSession& sender, const std::string& prefix) {
    for (const std::string& call : sender.Calls())
        if (call.compare(0, prefix.size(), prefix) == 0)
            return true;
    // No recorded call at all, or none with that start, gives false.
    return false;
}

// Reads the window style of control 1053, the list view; the tests mask it with LVS_TYPEMASK to
// tell which view the radios chose.
DWORD ListStyle(const SenderSession& sender) {
    return static_cast<DWORD>(GetWindowLongW(sender.Item(1053), GWL_STYLE));
}

// The helper is launched after the sender, so its windows can appear only through the gathering
// done by the Update button (1020).
TEST(SettingsTest, WindowListShowsTheHelpersWindowsAndUpdateGathersNewOnes) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    // The helper's window must be absent before it runs, so finding it later proves that 1020
    // gathered the list again.
    EXPECT_EQ(sender.ListFind(L"Helper Main"), -1);
    auto helper = std::make_unique<render_test::HelperProcess>(render_test::BinPath(L"render_window_helper.exe"));
    ASSERT_TRUE(helper->Ready());
    sender.Click(1020);
    const int main = sender.ListFind(L"Helper Main");
    ASSERT_GE(main, 0);
    // Columns 0, 2 and 3 of the found row must hold the description text, the executable's name
    // and the 300x200 size.
    EXPECT_EQ(sender.ListText(main, 0), L"Helper second description");
    EXPECT_EQ(sender.ListText(main, 2), L"render_window_helper.exe");
    EXPECT_EQ(sender.ListText(main, 3), L"300x200");
    EXPECT_GE(sender.ListFind(L"Program Manager"), 0);
    EXPECT_GE(sender.ListFind(L"Helper Owned Dialog"), 0);
    // Windows titled "Helper Tool" and "Helper Invisible" must stay out of the list, while the
    // owned dialog above is listed.
    EXPECT_EQ(sender.ListFind(L"Helper Tool"), -1);
    EXPECT_EQ(sender.ListFind(L"Helper Invisible"), -1);
    // Every item has its image in both lists.
    const auto large = reinterpret_cast<HIMAGELIST>(SendMessageW(sender.Item(1053), LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    // Only the presence of both image lists is asserted, not the image of each item.
    const auto small = reinterpret_cast<HIMAGELIST>(SendMessageW(sender.Item(1053), LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    EXPECT_NE(large, nullptr);
    EXPECT_NE(small, nullptr);
}

// With the watch variable set, the program records "image lists watched" once at start; two
// updates must add no further recorded call and must leave both image lists in place.
TEST(SettingsTest, UpdateLetsTheListViewGoOfItsImageListsBeforeFreeingThem) {
    render_test::LaunchOptions options;
    options.environment = {{L"VQX_RECORDER_WATCH_IMAGE_LISTS", L"1"}};
    SenderSession sender(options);
    ASSERT_TRUE(sender.Started());
    ASSERT_EQ(sender.Calls(), std::vector<std::string>{"image lists watched"});
    sender.Click(1020);
    // The second update replaces the lists that the first update installed, so the release path
    // runs on lists the dialog made itself.
    sender.Click(1020);
    // An unchanged call list means the watch recorded nothing during either update.
    EXPECT_EQ(sender.Calls(), std::vector<std::string>{"image lists watched"});
    // Both lists are still attached after the updates, so each update installed new ones.
    EXPECT_NE(SendMessageW(sender.Item(1053), LVM_GETIMAGELIST, LVSIL_NORMAL, 0), 0);
    EXPECT_NE(SendMessageW(sender.Item(1053), LVM_GETIMAGELIST, LVSIL_SMALL, 0), 0);
}

// 1057 gives the icon view, 1058 the report view and the hidden 1056 the list view; each choice
// unchecks the other radios.
TEST(SettingsTest, ViewRadiosSetTheListsViewWithSingleSelection) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    EXPECT_EQ(ListStyle(sender) & LVS_TYPEMASK, static_cast<DWORD>(LVS_ICON));
    sender.Click(1058);
    EXPECT_EQ(ListStyle(sender) & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    EXPECT_TRUE(sender.Checked(1058));
    EXPECT_FALSE(sender.Checked(1057));
    sender.Command(1056);  // the hidden list radio
    // A command to the hidden radio changes the view just as a click on a shown one does.
    EXPECT_EQ(ListStyle(sender) & LVS_TYPEMASK, static_cast<DWORD>(LVS_LIST));
    EXPECT_TRUE(sender.Checked(1056));
    EXPECT_FALSE(sender.Checked(1058));
    sender.Click(1057);
    EXPECT_EQ(ListStyle(sender) & LVS_TYPEMASK, static_cast<DWORD>(LVS_ICON));
    EXPECT_FALSE(sender.Checked(1056));
    // The single-selection bit survives every change of the view bits.
    EXPECT_NE(ListStyle(sender) & LVS_SINGLESEL, 0u);
}

// Choosing mode 1002 disables the Update button, the three view radios and the list; choosing 1000
// again enables them.
TEST(SettingsTest, CaptureModesEnableTheirControls) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    sender.Click(1002);
    EXPECT_TRUE(sender.Checked(1002));
    EXPECT_FALSE(sender.Checked(1000));
    for (int id : {1020, 1057, 1058, 1056, 1053})
        EXPECT_FALSE(sender.Enabled(id)) << "control " << id;
    sender.Click(1000);
    EXPECT_FALSE(sender.Checked(1002));
    // The two mode radios are in the list too: switching modes never disables them.
    for (int id : {1000, 1002, 1020, 1057, 1058, 1056, 1053})
        EXPECT_TRUE(sender.Enabled(id)) << "control " << id;
}

// Item i of combo 1010 is the rate i+1, so index 14 is 15; the ceiling is 10 at slider position 5,
// 24 at positions 3 and 4, and 30 below.
TEST(SettingsTest, ResolutionSliderNamesTheSizeAndCeilsTheFrameRate) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    const wchar_t* labels[] = {L"640x480 (4:3)",   L"720x480 (16:9)",  L"800x600 (4:3)",
                               L"1024x768 (4:3)", L"1280x720 (16:9)", L"1920x1080 (16:9)"};
    for (int p = 0; p < 6; ++p) {
        sender.Slide(1063, p);
        // Each of the six slider positions shows its own label in 1064.
        EXPECT_EQ(sender.Text(1064), labels[p]);
    }
    sender.Slide(1063, 0);
    sender.Select(1010, 14);
    sender.Slide(1063, 5);
    // At position 5 the ceiling is 10, so the selection drops from index 14 to index 9.
    EXPECT_EQ(sender.Selection(1010), 9);  // 15 -> 10
    sender.Slide(1063, 0);
    EXPECT_EQ(sender.Selection(1010), 9);  // stays 10
    sender.Select(1010, 29);
    // Index 29 (30 per second) drops to index 23 (24) at position 3.
    sender.Slide(1063, 3);
    EXPECT_EQ(sender.Selection(1010), 23);
    sender.Select(1010, 29);
    sender.Slide(1063, 4);
    // Position 4 has the same ceiling of 24.
    EXPECT_EQ(sender.Selection(1010), 23);
    // Without a drop-down the list still holds 30 items; choosing one above the ceiling is lowered again.
    sender.Slide(1063, 5);
    ASSERT_EQ(sender.Items(1010).size(), 30u);
    sender.Select(1010, 20);
    // Index 20 stands for 21, above the ceiling of 10 at position 5, so the selection falls to
    // index 9.
    EXPECT_EQ(sender.Selection(1010), 9);
}

// Each drop-down fills 1010 with "1" up to the current ceiling; index 5 (rate 6) lies below every
// ceiling, so it must survive each refill.
TEST(SettingsTest, OpeningTheFrameRateListRefillsItUpToTheCeiling) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    const struct {
        int position;
        size_t items;
    } cases[] = {{4, 24}, {5, 10}, {0, 30}, {1, 30}, {2, 30}, {3, 24}};
    for (const auto& c : cases) {
        sender.Slide(1063, c.position);
        sender.Select(1010, 5);
        sender.DropDown(1010);
        const auto items = sender.Items(1010);
        ASSERT_EQ(items.size(), c.items) << "position " << c.position;
        EXPECT_EQ(items.front(), L"1");
        // The last item is the ceiling itself, for example "10" at position 5.
        EXPECT_EQ(items.back(), std::to_wstring(c.items));
        EXPECT_EQ(sender.Selection(1010), 5);
    }
}

TEST(SettingsTest, BitRateStepsAndDesktopInformation) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    // Mode 1002 is chosen first, since in mode 1000 with no window chosen the start button 1018
    // brings up message boxes.
    sender.Click(1002);
    // The hidden slider moves only by messages: step 1 is 1000000 bits per second.
    SendMessageW(sender.Item(1031), TBM_SETPOS, TRUE, 1);
    // TBM_SETPOS does not notify the parent, so the scroll message the dialog would get from a
    // drag is sent by hand, with the slider's handle as its source.
    SendMessageW(sender.Dialog(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 1), reinterpret_cast<LPARAM>(sender.Item(1031)));
    // The label shows the step times 1000, so step 1 shows 1000 as the default step 8 shows 8000.
    EXPECT_EQ(sender.Text(1032), L"1000 [KB/sec]");
    sender.Click(1018);
    // The start command carries the rate in bits per second.
    EXPECT_TRUE(Sent(sender, "set 4 4 bitRate=1000000"));
    sender.Click(1019);

    // Command 1051, a hidden button, fills the hidden label 1021 with the screen's size and colour
    // depth.
    sender.Command(1051);
    HDC screen = GetDC(nullptr);
    wchar_t expected[64];
    // Built from this process's screen, for example "1920x1080, 32bpp".
    swprintf(expected, 64, L"%dx%d, %dbpp", GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES),
             GetDeviceCaps(screen, BITSPIXEL));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(sender.Text(1021), expected);
    EXPECT_FALSE(sender.Visible(1021));
}

// Mode 1013 enables the address, preset list and port and disables group and adapter; mode 1012
// turns this round, with the port enabled in both.
TEST(SettingsTest, ReceiverModesPresetsPortAndGroup) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    sender.Click(1013);
    for (int id : {1065, 1016, 1017})
        EXPECT_TRUE(sender.Enabled(id)) << "control " << id;
    for (int id : {1015, 1028})
        EXPECT_FALSE(sender.Enabled(id)) << "control " << id;
    // A preset chosen in the (never shown) list goes into the address control.
    SendMessageW(sender.Item(1016), CB_SETCURSEL, 3, 0);  // "4.3.2.1"
    // Setting the selection by message sends no notification, so CBN_SELCHANGE is sent as a
    // command.
    sender.Command(1016, CBN_SELCHANGE);
    DWORD address = 0;
    EXPECT_EQ(sender.Address(&address), 4);
    EXPECT_EQ(address, static_cast<DWORD>(MAKEIPADDRESS(4, 3, 2, 1)));
    sender.Click(1012);
    for (int id : {1015, 1028, 1017})
        EXPECT_TRUE(sender.Enabled(id)) << "control " << id;
    for (int id : {1065, 1016})
        EXPECT_FALSE(sender.Enabled(id)) << "control " << id;

    sender.Click(1002);
    // Index 15 of the group list is "F", sent as channel=15.
    sender.Select(1015, 15);  // "F"
    // 70000 does not fit in 16 bits; 70000 - 65536 = 4464 is the port expected in the call below.
    sender.SetText(1017, L"70000");
    sender.Click(1018);
    // The trailing space shows the channel ends at 15; the next prefix shows the local address
    // follows it.
    EXPECT_TRUE(Sent(sender, "set 2 36 destinationAddress=239.192.19.100 channel=15 "));
    EXPECT_TRUE(Sent(sender, "set 2 36 destinationAddress=239.192.19.100 channel=15 localAddress="));
    bool port = false;
    // The port is looked for anywhere in any recorded call, not at a fixed place.
    for (const std::string& call : sender.Calls())
        port = port || call.find("port=4464") != std::string::npos;
    EXPECT_TRUE(port);
}

TEST(SettingsTest, ChoosingAnAdapterShowsAndSendsItsAddress) {
    render_test::LaunchOptions options;
    // The variable gives the program two adapters in place of the station's own.
    options.environment = {{L"VQX_RECORDER_ADAPTERS", L"Zeta LAN=10.1.0.5/1;Alpha LAN=10.2.0.5/3"}};
    SenderSession sender(options);
    ASSERT_TRUE(sender.Started());
    ASSERT_EQ(sender.Items(1028).size(), 2u);
    // At start the first adapter is chosen and its address shown in 1036.
    EXPECT_EQ(sender.Text(1036), L"10.1.0.5");
    sender.Select(1028, 1);
    EXPECT_EQ(sender.Text(1036), L"10.2.0.5");
    sender.Click(1002);
    sender.Click(1018);
    // channel=0 is the default group and 20487 the default port; the chosen adapter's address goes
    // as localAddress.
    EXPECT_TRUE(Sent(sender, "set 2 36 destinationAddress=239.192.19.100 channel=0 localAddress=10.2.0.5 port=20487"));
}

// One adapter as the system reports it: the description widened, the first address and that
// address's context.
struct SystemAdapter {
    std::wstring description;
    std::string address;
    unsigned long context;
};

// The system's adapter list as this process sees it (the program shares the station).
std::vector<SystemAdapter> SystemAdapters() {
    std::vector<SystemAdapter> found;
    ULONG size = 0;
    // A call with no buffer only reports the size needed; a zero size is taken as no adapters.
    GetAdaptersInfo(nullptr, &size);
    if (size == 0)
        return found;
    std::vector<char> buffer(size);
    auto* adapters = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data());
    // Any failure of the real call yields an empty list, which the tests treat as a station
    // without adapters.
    if (GetAdaptersInfo(adapters, &size) != NO_ERROR)
        return found;
    // Follows the Next chain; each adapter contributes only the first entry of its address list.
    for (const IP_ADAPTER_INFO* a = adapters; a; a = a->Next) {
        // Widens byte by byte, which yields the right wide text only for ASCII characters.
        const std::string description = a->Description;
        found.push_back({std::wstring(description.begin(), description.end()), a->IpAddressList.IpAddress.String,
                         static_cast<unsigned long>(a->IpAddressList.Context)});
        // Printed so that a failing run shows what the station reported.
        std::printf("adapter \"%s\": %s, context %lu\n", a->Description, a->IpAddressList.IpAddress.String,
                    static_cast<unsigned long>(a->IpAddressList.Context));
    }
    return found;
}

// Runs only where the system reports no adapter; then the list and the address label must both be
// empty.
TEST(SettingsTest, AStationWithLoopbackOnlyOffersNoAdapter) {
    if (!SystemAdapters().empty())
        GTEST_SKIP() << "this station has an adapter";
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    EXPECT_TRUE(sender.Items(1028).empty());
    EXPECT_EQ(sender.Text(1036), L"");
}

// Builds the expected list by applying vqx::IsOfferedAdapter to each system adapter in the order
// reported; the first offered adapter must be selected and its address shown and sent.
TEST(StationAdapterTest, TheOfferedAdaptersAreListedAndTheFirstOnesAddressSent) {
    const std::vector<SystemAdapter> adapters = SystemAdapters();
    if (adapters.empty())
        GTEST_SKIP() << "this station has no adapter";
    // Offered are the adapters whose first address is in use by the system's account (a context value);
    // Wine gives every address the context 0, so there it offers none.
    std::vector<std::wstring> offered;
    std::string firstAddress;
    for (const SystemAdapter& a : adapters) {
        // Adapters the filter rejects are dropped and do not count as first.
        if (!vqx::IsOfferedAdapter(a.address.c_str(), static_cast<std::uint32_t>(a.context)))
            continue;
        if (offered.empty())
            firstAddress = a.address;
        offered.push_back(a.description);
    }
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    // The comparison keeps order, so the program must list adapters in the system's order.
    EXPECT_EQ(sender.Items(1028), offered);
    // No offered adapter means no selection (-1); otherwise the first item is selected.
    EXPECT_EQ(sender.Selection(1028), offered.empty() ? -1 : 0);
    EXPECT_EQ(sender.Text(1036), std::wstring(firstAddress.begin(), firstAddress.end()));
    sender.Click(1002);
    sender.Select(1015, 15);
    sender.Click(1018);
    EXPECT_TRUE(Sent(sender, "set 2 36 destinationAddress=239.192.19.100 channel=15 localAddress=" + firstAddress +
                                 " port=20487"));
}

}  // namespace
