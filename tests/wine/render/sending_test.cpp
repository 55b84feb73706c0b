// Start and Stop of sending: the records that reach the function library (a recording stand-in here), the
// message boxes of every refusal, the controls while sending and after Stop, the frame-rate display.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "helper_process.h"
#include "render_test_support.h"
#include "sender_session.h"

namespace {

using render_test::LaunchOptions;
using render_test::SenderSession;
using render_test::ShownBox;
using Calls = std::vector<std::string>;

// Settings controls that a running stream disables.
const int kSendingDisabled[] = {1000, 1002, 1009, 1020, 1057, 1058, 1053, 1010, 1063, 1024,
                                1027, 1025, 1026, 1012, 1013, 1065, 1028, 1015, 1017, 1037};

// Expects the box of string `textId` (caption `textId` + 1) and dismisses it.
void ExpectBox(SenderSession& sender, UINT textId, bool icon = true) {
    // ASSERT_TRUE returns only from this helper on failure, so callers that must stop wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ShownBox box;
    ASSERT_TRUE(sender.WaitForBox(box)) << "no box " << textId;
    EXPECT_EQ(box.text, render_test::ExpectedText(textId, false));
    // The caption of every box checked here is the string that follows its text's id.
    EXPECT_EQ(box.caption, render_test::ExpectedText(textId + 1, false));
    EXPECT_EQ(box.hasIcon, icon) << "box " << textId;
    sender.Dismiss(box);
}

// Dismisses the validation prompt of the data exchange (its text is the layer's own).
void ExpectPrompt(SenderSession& sender) {
    ShownBox box;
    ASSERT_TRUE(sender.WaitForBox(box)) << "no prompt";
    // Only checks that a prompt with some text appeared, since its wording is not the program's.
    EXPECT_FALSE(box.text.empty());
    sender.Dismiss(box);
}

// Starts a full-screen stream and stops it while vqxClose raises: the reboot box, dismissed.
void StartAndStopThroughARaisingClose(SenderSession& sender) {
    sender.Click(1002);
    sender.Click(1018);
    // A disabled Start shows that the stream really started before Stop is clicked.
    ASSERT_FALSE(sender.Enabled(1018));
    sender.Click(1019);
    // The reboot box is the one of the listed boxes that has no icon.
    ExpectBox(sender, 330, false);
}

// Lines must match exactly; a line that only contains the text does not count.
bool Contains(const Calls& calls, const std::string& line) {
    for (const std::string& call : calls)
        if (call == line)
            return true;
    return false;
}

int Count(const Calls& calls, const std::string& line) {
    int n = 0;
    for (const std::string& call : calls)
        n += call == line;
    return n;
}

LaunchOptions Recorder(std::vector<std::pair<std::wstring, std::wstring>> answers) {
    LaunchOptions options;
    options.environment = std::move(answers);
    return options;
}

TEST(SendingTest, FullScreenStartHandsTheRecordsToTheLibraryInOrder) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    sender.Click(1002);
    sender.Click(1009);
    sender.Slide(1063, 2);
    // Each trim box feeds one field, as the expected record shows: 1024 "1" gives trimTop=1, 1026
    // "2" trimLeft=2, 1025 "3" trimBottom=3 and 1027 "4" trimRight=4.
    sender.SetText(1024, L"1");
    sender.SetText(1026, L"2");
    sender.SetText(1025, L"3");
    sender.SetText(1027, L"4");
    sender.Select(1015, 10);  // "A"
    // 70000 does not fit a 16-bit port; 70000 − 65536 = 4464 is what the record carries.
    sender.SetText(1017, L"70000");
    sender.Click(1018);
    EXPECT_TRUE(sender.NoBox());
    const Calls expected = {
        "open",
        "get 1 28",
        "get 4 4",
        "get 2 36",
        "set 1 28 frameRate=15 showCursor=1 trimLeft=2 trimTop=1 trimRight=4 trimBottom=3 resolutionIndex=2",
        "set 4 4 bitRate=8000000",
        // Multi mode: the group and the adapter's address (none in a station with loopback only); the
        // receiver address keeps the library's value.
        "set 2 36 destinationAddress=239.192.19.100 channel=10 localAddress= port=4464",
        "send window=desktop iconic=0 title=",
        "sender minimised=0",
    };
    // Comparing the whole list also checks the order: open, the three reads, the three writes,
    // then send.
    EXPECT_EQ(sender.Calls(), expected);

    EXPECT_FALSE(sender.Enabled(1018));
    EXPECT_TRUE(sender.Enabled(1019));
    // Start disables every settings control, while Save (1014) stays usable.
    for (int id : kSendingDisabled)
        EXPECT_FALSE(sender.Enabled(id)) << "control " << id;
    EXPECT_TRUE(sender.Enabled(1014));

    // The frame-rate display, once a second.
    ASSERT_TRUE(vqx_test::gui::WaitUntil([&] { return sender.Visible(1069); }, 3000));
    EXPECT_EQ(sender.Text(1069), L"12.34[FPS]");
    EXPECT_EQ(sender.Title(), L"Running...(12.34[fps])");

    sender.ClearCalls();
    sender.Click(1019);
    // Cleared first, so the log shows that Stop makes exactly one call.
    EXPECT_EQ(sender.Calls(), Calls{"close"});
    EXPECT_EQ(sender.Title(), L"WQ-ZN-UTIL_S");
    EXPECT_FALSE(sender.Visible(1069));
    EXPECT_TRUE(sender.Enabled(1018));
    EXPECT_FALSE(sender.Enabled(1019));
    // Full-screen mode: the window list, Update and the view radios stay disabled; multi mode: the address
    // control too.
    for (int id : {1000, 1002, 1009, 1010, 1063, 1024, 1025, 1026, 1027, 1012, 1013, 1028, 1015, 1017, 1037})
        EXPECT_TRUE(sender.Enabled(id)) << "control " << id;
    for (int id : {1020, 1057, 1058, 1053, 1065})
        EXPECT_FALSE(sender.Enabled(id)) << "control " << id;
    sender.Sync();
    // Waiting more than a second, past one tick of the once-a-second display, would show any
    // further title update.
    Sleep(1200);
    EXPECT_EQ(sender.Title(), L"WQ-ZN-UTIL_S");  // the timer is stopped
}

TEST(SendingTest, SingleModeSendsTheReceiverAddressOnChannel255) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    sender.Click(1002);
    sender.Click(1013);
    EXPECT_TRUE(sender.Enabled(1065));
    EXPECT_FALSE(sender.Enabled(1028));
    EXPECT_FALSE(sender.Enabled(1015));
    EXPECT_TRUE(sender.Enabled(1017));
    sender.SetAddress(198, 18, 0, 2);
    sender.Slide(1063, 1);
    sender.Click(1018);
    const Calls calls = sender.Calls();
    EXPECT_TRUE(Contains(calls, "set 1 28 frameRate=15 showCursor=0 trimLeft=0 trimTop=0 trimRight=0 trimBottom=0 "
                                "resolutionIndex=4"));
    // The local address keeps the library's value.
    EXPECT_TRUE(Contains(calls, "set 2 36 destinationAddress=198.18.0.2 channel=255 localAddress=10.9.8.7 port=20487"));
    sender.Click(1019);
    EXPECT_TRUE(sender.Enabled(1065));
    EXPECT_FALSE(sender.Enabled(1028));
    EXPECT_FALSE(sender.Enabled(1015));
}

TEST(SendingTest, AnIncompleteAddressStopsSingleModeOnlyAndOpensNothing) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    sender.Click(1002);
    sender.Click(1013);
    sender.ClearAddress();
    // Three of four fields: the fourth field stays blank.
    HWND fourth = vqx_test::gui::FindDescendant(sender.Item(1065), L"Edit", 3);
    for (int i = 0; i < 3; ++i)
        vqx_test::gui::SetText(vqx_test::gui::FindDescendant(sender.Item(1065), L"Edit", i), L"7");
    ASSERT_NE(fourth, nullptr);
    // IPM_GETADDRESS returns the number of non-blank fields, so 3 confirms the fourth is still
    // empty.
    EXPECT_EQ(sender.Address(nullptr), 3);
    sender.Click(1018);
    ExpectBox(sender, 3510);
    EXPECT_TRUE(sender.NoBox());
    // The refusal comes before anything is opened, so the recorder logs nothing.
    EXPECT_TRUE(sender.Calls().empty());
    EXPECT_TRUE(sender.Enabled(1018));

    sender.Click(1012);  // multi mode ignores the address
    sender.Click(1018);
    EXPECT_TRUE(sender.NoBox());
    EXPECT_TRUE(Contains(sender.Calls(), "send window=desktop iconic=0 title="));
}

TEST(SendingTest, ApplicationModeWithoutAWindowShowsBothBoxes) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    ASSERT_TRUE(sender.Checked(1000));
    EXPECT_EQ(sender.ListSelection(), -1);
    sender.Click(1018);
    // The two boxes come one after the other, each dismissed before the next one is expected.
    ExpectBox(sender, 1512);
    ExpectBox(sender, 320);
    EXPECT_TRUE(sender.NoBox());
    EXPECT_TRUE(sender.Calls().empty());
}

// A value that the data exchange refuses (its prompt) ends the collection there: Start opens nothing and
// Save asks for no file, no further box follows, and every control keeps what the user typed.
TEST(SendingTest, ARefusedValueEndsStartAndSaveWithThePromptAloneAndKeepsTheTypedTexts) {
    const struct {
        const char* what;
        int control;
        const wchar_t* text;
    } refusals[] = {
        {"a top trim above 1200", 1024, L"1201"},
        {"a right trim above 1920", 1027, L"1921"},
        {"an emptied left trim", 1026, L""},
        {"an emptied port", 1017, L""},
    };
    // Four refusals times two buttons give eight sessions, each with a new program so that no
    // state carries over.
    for (const auto& refusal : refusals) {
        for (int button : {1018, 1014}) {
            SCOPED_TRACE(std::string(refusal.what) + (button == 1018 ? ", Start" : ", Save"));
            SenderSession sender;
            ASSERT_TRUE(sender.Started());
            sender.Click(1002);
            // The user's texts: every trim and the port, exchanged before and after the refused one.
            std::vector<std::pair<int, std::wstring>> typed = {
                {1017, L"20500"}, {1024, L"11"}, {1026, L"12"}, {1025, L"13"}, {1027, L"14"}};
            for (auto& control : typed) {
                // The refused text replaces the typed one in place, keeping its position in the
                // order of entry.
                if (control.first == refusal.control)
                    control.second = refusal.text;
                sender.SetText(control.first, control.second.c_str());
            }
            sender.Click(button);
            ExpectPrompt(sender);
            ShownBox box;
            // A short wait for a box that should not come; one that does appear is cancelled so
            // the session can still end.
            if (sender.WaitForBox(box, 500)) {
                ADD_FAILURE() << "a second box: " << std::string(box.text.begin(), box.text.end());
                sender.Dismiss(box, IDCANCEL);
            }
            for (const auto& control : typed)
                EXPECT_EQ(sender.Text(control.first), control.second) << "control " << control.first;
            EXPECT_TRUE(sender.Calls().empty());
            EXPECT_TRUE(sender.Enabled(1018));
        }
    }
}

TEST(SendingTest, AfterARefusedValueIsMendedStartSendsTheTypedValues) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    sender.Click(1002);
    sender.SetText(1024, L"1201");
    sender.SetText(1027, L"14");
    sender.Click(1018);
    ExpectPrompt(sender);
    sender.SetText(1024, L"11");
    sender.Click(1018);
    EXPECT_TRUE(sender.NoBox());
    // Only the mended top trim and the right trim were typed; the other trims stay at 0.
    EXPECT_TRUE(Contains(sender.Calls(), "set 1 28 frameRate=15 showCursor=0 trimLeft=0 trimTop=11 trimRight=14 "
                                         "trimBottom=0 resolutionIndex=1"));
}

TEST(SendingTest, AFailedSendKeepsTheContextForTheNextStart) {
    // The recorder answers this value to each send, so every Start fails after opening.
    SenderSession sender(Recorder({{L"VQX_RECORDER_SEND_RESULT", L"10004"}}));
    ASSERT_TRUE(sender.Started());
    sender.Click(1002);
    sender.Click(1018);
    ExpectBox(sender, 350);
    EXPECT_TRUE(sender.Enabled(1018));
    EXPECT_FALSE(sender.Enabled(1019));
    EXPECT_TRUE(sender.Enabled(1010));
    sender.Click(1018);
    ExpectBox(sender, 350);
    const Calls calls = sender.Calls();
    // Two Starts with a single open show that the context opened first is reused.
    EXPECT_EQ(Count(calls, "open"), 1);
    EXPECT_EQ(Count(calls, "close"), 0);
    EXPECT_EQ(Count(calls, "send window=desktop iconic=0 title="), 2);
    // The dialog's end closes the held context.
    ASSERT_TRUE(sender.Close());
    EXPECT_EQ(Count(sender.Calls(), "close"), 1);
}

TEST(SendingTest, NoContextGivesTheFixedBoxAndTheNextStartTriesAgain) {
    // With open failing, each Start shows the same box and no context is kept between attempts.
    SenderSession sender(Recorder({{L"VQX_RECORDER_OPEN_FAILS", L"1"}}));
    ASSERT_TRUE(sender.Started());
    sender.Click(1002);
    for (int attempt = 0; attempt < 2; ++attempt) {
        sender.Click(1018);
        ShownBox box;
        ASSERT_TRUE(sender.WaitForBox(box));
        EXPECT_EQ(box.text, L"cannot start..");
        EXPECT_EQ(box.caption, L"Error");
        EXPECT_TRUE(box.hasIcon);
        sender.Dismiss(box);
    }
    // Nothing after open is recorded, since no context was ever obtained.
    EXPECT_EQ(sender.Calls(), (Calls{"open", "open"}));
}

TEST(SendingTest, AnExceptionFromCloseShowsTheRebootBoxAndStopCompletes) {
    SenderSession sender(Recorder({{L"VQX_RECORDER_CLOSE_THROWS", L"1"}}));
    ASSERT_TRUE(sender.Started());
    // Stops the test here if the helper's own assertions failed.
    ASSERT_NO_FATAL_FAILURE(StartAndStopThroughARaisingClose(sender));
    EXPECT_TRUE(sender.NoBox());
    EXPECT_TRUE(sender.Enabled(1018));
    EXPECT_FALSE(sender.Enabled(1019));
    EXPECT_EQ(sender.Title(), L"WQ-ZN-UTIL_S");
}

TEST(SendingTest, ACloseThatRaisesBeforeClearingTheHandleLetsTheNextStartOpenANewContext) {
    SenderSession sender(Recorder({{L"VQX_RECORDER_CLOSE_THROWS", L"2"}}));
    ASSERT_TRUE(sender.Started());
    ASSERT_NO_FATAL_FAILURE(StartAndStopThroughARaisingClose(sender));
    sender.Click(1018);
    ShownBox box;
    // A short wait for a box that should not come; any that appears is reported and dismissed.
    if (sender.WaitForBox(box, 500)) {
        ADD_FAILURE() << "box " << std::string(box.text.begin(), box.text.end());
        sender.Dismiss(box);
    }
    EXPECT_FALSE(sender.Enabled(1018));
    // The dialog's end closes the second context, and nothing is closed or used after it was freed.
    ASSERT_TRUE(sender.Close());
    const Calls calls = sender.Calls();
    EXPECT_EQ(Count(calls, "open"), 2);
    EXPECT_EQ(Count(calls, "close"), 2);
    // The recorder's log must never mention a freed context in any line.
    for (const std::string& call : calls)
        EXPECT_EQ(call.find("freed context"), std::string::npos) << call;
}

class ApplicationWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_helper = std::make_unique<render_test::HelperProcess>(render_test::BinPath(L"render_window_helper.exe"));
        // Waits until the helper process is ready, so its windows are in the list before the
        // dialog is started.
        ASSERT_TRUE(m_helper->Ready());
    }
    std::unique_ptr<render_test::HelperProcess> m_helper;
};

TEST_F(ApplicationWindowTest, TheChosenWindowIsRestoredAndCapturedAndTheListShowsDetails) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    // Column 1 holds the title, column 2 the executable's file name and column 0 the description.
    const int item = sender.ListFind(L"Helper Minimised");
    ASSERT_GE(item, 0);
    EXPECT_EQ(sender.ListText(item, 2), L"render_window_helper.exe");
    EXPECT_EQ(sender.ListText(item, 0), L"Helper second description");
    sender.ListSelect(item);
    EXPECT_EQ(sender.ListSelection(), item);
    sender.Click(1018);
    ShownBox box;
    if (sender.WaitForBox(box, 200)) {
        ADD_FAILURE() << "box " << std::string(box.text.begin(), box.text.end());
        sender.Dismiss(box);
    }
    EXPECT_TRUE(Contains(sender.Calls(), "send window=application iconic=0 title=Helper Minimised"));
    // The list view remains in report style while sending.
    EXPECT_EQ(GetWindowLongW(sender.Item(1053), GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_TRUE(sender.Checked(1058));
    sender.Click(1019);
    for (int id : {1000, 1002, 1020, 1057, 1058, 1053})
        EXPECT_TRUE(sender.Enabled(id)) << "control " << id;
}

TEST_F(ApplicationWindowTest, AWindowThatClosedSinceTheListWasMadeGivesInvalidWindow) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    const int item = sender.ListFind(L"Helper Case");
    ASSERT_GE(item, 0);
    sender.ListSelect(item);
    // Destroying the helper ends its process after the list was filled, so the selected entry now
    // names a window that no longer exists.
    m_helper.reset();  // the helper's windows go
    sender.Click(1018);
    ExpectBox(sender, 312);
    EXPECT_TRUE(sender.NoBox());
    EXPECT_FALSE(Contains(sender.Calls(), "send window=application iconic=0 title=Helper Case"));
}

TEST(SendingTest, FiftyStartStopCyclesLeaveNoHandlesOrMemoryBehind) {
    // The stand-in measures the program's own process at each open (another process's counts are not
    // reported under Wine).
    SenderSession sender(Recorder({{L"VQX_RECORDER_MEASURE", L"1"}}));
    ASSERT_TRUE(sender.Started());
    sender.Click(1002);
    // 56 cycles: six to settle, then 50 that are measured. An ASSERT inside the loop stops at the
    // first Start that fails.
    for (int i = 0; i < 56; ++i) {
        sender.Click(1018);
        ASSERT_FALSE(sender.Enabled(1018)) << "cycle " << i;
        sender.Click(1019);
    }
    std::vector<std::pair<unsigned long, size_t>> measures;
    for (const std::string& call : sender.Calls()) {
        unsigned long handles = 0;
        size_t bytes = 0;
        // Only the recorder's measure lines parse both numbers; every other call line is skipped.
        if (std::sscanf(call.c_str(), "measure handles=%lu private=%zu", &handles, &bytes) == 2)
            measures.push_back({handles, bytes});
    }
    // The recorder measures at each open, so there is one measure for each of the 56 Starts.
    ASSERT_EQ(measures.size(), 56u);
    // The first cycles load what later ones reuse: from the sixth on nothing may grow.
    const auto before = measures[5];
    const auto after = measures[55];
    std::printf("handles %lu -> %lu, private bytes %zu -> %zu over 50 cycles\n", before.first, after.first,
                before.second, after.second);
    EXPECT_GT(before.first, 0u);
    // Allows at most two more handles and 256 × 1024 = 262144 more private bytes over those 50
    // cycles.
    EXPECT_LE(after.first, before.first + 2);
    EXPECT_LE(after.second, before.second + 256 * 1024);
    // Every Stop must have closed the context it opened.
    EXPECT_EQ(Count(sender.Calls(), "close"), 56);
}

}  // namespace
