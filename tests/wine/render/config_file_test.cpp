// Save and Load of the configuration file, and the unattended start from a file named on the command line.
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

// One key of an ini file together with its section; equality compares all three parts, so an
// EXPECT_EQ over two vectors checks the order, the count and every value.
struct Entry {
    std::wstring section, key, value;
    bool operator==(const Entry& other) const {
        return section == other.section && key == other.key && value == other.value;
    }
};

// Lets gtest print entries when a comparison fails. Each wide character is copied into a char,
// which keeps the ASCII sections, keys and values used here readable.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << std::string(e.section.begin(), e.section.end()) << "/" << std::string(e.key.begin(), e.key.end())
               << "=" << std::string(e.value.begin(), e.value.end());
}

// The keys of an ini file in file order.
std::vector<Entry> ReadEntries(const std::wstring& path) {
    std::vector<Entry> entries;
    // The whole file is read at once and then split on '\n', so CRLF and LF files give the same
    // entries once each line's trailing '\r' is trimmed.
    const std::wstring text = render_test::ReadTextFile(path);
    std::wstring section;
    size_t start = 0;
    while (start < text.size()) {
        // The last line may have no newline, so it ends at the text's end. Start then moves past
        // the size and the loop stops.
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        start = end + 1;
        // Trailing carriage returns and spaces are dropped so that "FPS=15 \r" reads as "FPS=15".
        while (!line.empty() && (line.back() == L'\r' || line.back() == L' '))
            line.pop_back();
        // Blank lines carry no key and are skipped.
        if (line.empty())
            continue;
        if (line.front() == L'[') {
            // The first and last characters are dropped, so "[vqxEncoder]" gives the section
            // "vqxEncoder". It stays in force for the key lines that follow.
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const size_t equals = line.find(L'=');
        // "WinTitle=" gives an empty value. A line without '=' becomes a key equal to the whole
        // line, because substr(0, npos) takes everything, with an empty value.
        entries.push_back({section, line.substr(0, equals), equals == std::wstring::npos ? L"" : line.substr(equals + 1)});
    }
    return entries;
}

// A configuration file with every key; `changes` replace values by key.
std::string ConfigText(const std::vector<std::pair<std::string, std::string>>& changes) {
    // The template holds twenty keys in file order: 11 in vqxDeskCap, 1 in vqxEncoder, 6 in
    // vqxDataSend and 2 in vqxUtility.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections = {
        {"vqxDeskCap",
         {{"FPS", "15"}, {"Width", "640"}, {"Height", "480"}, {"Mouse", "0"}, {"WinTitle", ""}, {"WinFile", ""},
          {"TrimT", "0"}, {"TrimL", "0"}, {"TrimB", "0"}, {"TrimR", "0"}, {"Select", "0"}}},
        {"vqxEncoder", {{"Bitrate", "8000000"}}},
        {"vqxDataSend",
         {{"Port", "20487"}, {"IP", "198.18.0.2"}, {"TTL", "1"}, {"LocalIP", "127.0.0.1"}, {"MulticastEnable", "1"},
          {"MultiIP", "239.192.19.100"}}},
        {"vqxUtility", {{"NIC", ""}, {"RSW", "0"}}},
    };
    std::string text;
    for (auto& section : sections) {
        text += "[" + section.first + "]\r\n";
        for (auto& key : section.second) {
            // Changes match by key name only, in any section. A change whose key is not in the
            // template adds nothing. When two changes name the same key, the later one wins.
            for (const auto& change : changes)
                if (change.first == key.first)
                    key.second = change.second;
            // Each line ends with "\r\n", like a Windows ini file.
            text += key.first + "=" + key.second + "\r\n";
        }
    }
    return text;
}

class ConfigFileTest : public ::testing::Test {
protected:
    // Each test works in its own fresh folder, which is removed afterwards, so file names can
    // repeat between tests.
    void SetUp() override { m_folder = render_test::MakeFolder(L"vqxConfig"); }
    void TearDown() override { render_test::RemoveFolder(m_folder); }
    std::wstring File(const wchar_t* name) const { return m_folder + L"\\" + name; }
    // Returns the full path so that a test can hand it straight to Load or CommandLine.
    std::wstring Write(const wchar_t* name, const std::string& text) const {
        render_test::WriteTextFile(File(name), text);
        return File(name);
    }
    static LaunchOptions CommandLine(const std::wstring& path) {
        LaunchOptions options;
        // The path is quoted so that a folder with spaces still reaches the program as one
        // argument.
        options.argument = L"\"" + path + L"\"";
        return options;
    }
    // A box's caption is the text whose id follows its message, so 550 is checked with 551. An
    // ASSERT failure here returns only from this helper; the test goes on.
    static void ExpectBox(SenderSession& sender, UINT textId) {
        ShownBox box;
        ASSERT_TRUE(sender.WaitForBox(box)) << "no box " << textId;
        EXPECT_EQ(box.text, render_test::ExpectedText(textId, false));
        EXPECT_EQ(box.caption, render_test::ExpectedText(textId + 1, false));
        sender.Dismiss(box);
    }
    // Save through the file dialog into `path`.
    static void Save(SenderSession& sender, const std::wstring& path) {
        // The file dialog shows as a box with no message text. That empty text is what tells it
        // apart from a message box in the check below.
        sender.Click(1014);
        ShownBox dialog;
        ASSERT_TRUE(sender.WaitForBox(dialog)) << "no file dialog";
        ASSERT_TRUE(dialog.text.empty()) << "a message instead of the file dialog";
        sender.ChooseFile(dialog, path);
        // After choosing the file, the program must show box 550 with its caption 551.
        ExpectBox(sender, 550);
    }
    static void Load(SenderSession& sender, const std::wstring& path) {
        sender.Click(1037);
        ShownBox dialog;
        ASSERT_TRUE(sender.WaitForBox(dialog)) << "no file dialog";
        ASSERT_TRUE(dialog.text.empty()) << "a message instead of the file dialog";
        sender.ChooseFile(dialog, path);
        // Loading reports nothing, so no box may remain after the file is chosen.
        EXPECT_TRUE(sender.NoBox());
    }
    static bool Sent(const SenderSession& sender, const std::string& prefix) {
        for (const std::string& call : sender.Calls())
            if (call.compare(0, prefix.size(), prefix) == 0)
                return true;
        return false;
    }

    std::wstring m_folder;
};

TEST_F(ConfigFileTest, SaveWritesTheTwentyKeysInOrder) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    // Box 1024 is set to 4 after the click on 1002, and it comes back as TrimT=4. Every other key
    // keeps its start value; IP and LocalIP are saved empty.
    sender.Click(1002);
    sender.SetText(1024, L"4");
    Save(sender, File(L"saved.ini"));
    const std::vector<Entry> expected = {
        {L"vqxDeskCap", L"FPS", L"15"},        {L"vqxDeskCap", L"Width", L"640"},
        {L"vqxDeskCap", L"Height", L"480"},    {L"vqxDeskCap", L"Mouse", L"0"},
        {L"vqxDeskCap", L"WinTitle", L""},     {L"vqxDeskCap", L"WinFile", L""},
        {L"vqxDeskCap", L"TrimT", L"4"},       {L"vqxDeskCap", L"TrimL", L"0"},
        {L"vqxDeskCap", L"TrimB", L"0"},       {L"vqxDeskCap", L"TrimR", L"0"},
        {L"vqxDeskCap", L"Select", L"0"},      {L"vqxEncoder", L"Bitrate", L"8000000"},
        {L"vqxDataSend", L"Port", L"20487"},   {L"vqxDataSend", L"IP", L""},
        {L"vqxDataSend", L"TTL", L"1"},        {L"vqxDataSend", L"LocalIP", L""},
        {L"vqxDataSend", L"MulticastEnable", L"1"}, {L"vqxDataSend", L"MultiIP", L"239.192.19.100"},
        {L"vqxUtility", L"NIC", L""},          {L"vqxUtility", L"RSW", L"0"},
    };
    // Vector equality fails on a missing, extra or reordered key as well as on a wrong value.
    EXPECT_EQ(ReadEntries(File(L"saved.ini")), expected);
    EXPECT_TRUE(sender.Calls().empty());
}

// The system language of this process, which the program started from it shares (LANG under Wine).
bool JapaneseSystem() {
    wchar_t text[16] = L"";
    // LOCALE_ILANGUAGE is a hexadecimal language id, hence base 16. If the call fails the buffer
    // stays empty, parses as 0 and gives false.
    GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_ILANGUAGE, text, 16);
    return wcstoul(text, nullptr, 16) == 0x0411;
}

// A message box that the program shows now, or null.
HWND MessageBoxOf(const SenderSession& sender) {
    const DWORD program = GetProcessId(sender.Process());
    // Top-level windows are walked from the top of the z-order, so the frontmost matching box is
    // returned.
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        // A visible window of the program, other than its main dialog, with a child of id 0xFFFF
        // is taken as a message box.
        if (owner == program && w != sender.Dialog() && IsWindowVisible(w) && GetDlgItem(w, 0xFFFF))
            return w;
    }
    return nullptr;
}

// A file that another program holds open without sharing cannot be written (under Wine, run as root, a
// read-only file is written all the same): Save warns in the system's language instead of reporting it saved.
TEST_F(ConfigFileTest, ASaveThatCannotWriteWarnsInsteadOfReportingSuccess) {
    const std::string before = "[vqxDeskCap]\r\nFPS=12\r\n";
    const std::wstring path = Write(L"locked.ini", before);
    // Share mode 0 holds the file open without sharing, so the program's write must fail while the
    // handle lives.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    sender.Click(1002);
    sender.Click(1014);
    ShownBox dialog;
    ASSERT_TRUE(sender.WaitForBox(dialog)) << "no file dialog";
    ASSERT_TRUE(dialog.text.empty()) << "a message instead of the file dialog";
    sender.ChooseFile(dialog, path);
    // The file dialog asks before the existing file is replaced (Wine asks twice): Yes to each question,
    // until a box of the main dialog shows.
    for (;;) {
        HWND shown = nullptr;
        ASSERT_TRUE(vqx_test::gui::WaitUntil([&] { return (shown = MessageBoxOf(sender)) != nullptr; }, 5000));
        // Boxes owned by the file dialog are its replace questions; a box owned by the main dialog
        // ends the loop.
        if (GetWindow(shown, GW_OWNER) == sender.Dialog())
            break;
        ASSERT_TRUE(vqx_test::gui::DismissMessageBox(shown, IDYES));
        // Waiting for the answered box to go keeps the next search from finding the same box
        // again.
        vqx_test::gui::WaitUntil([&] { return !IsWindow(shown); });
    }
    ShownBox box;
    ASSERT_TRUE(sender.WaitForBox(box));
    // Message 320 and caption 321 appear in the system's language, so the expected text follows
    // JapaneseSystem.
    EXPECT_EQ(box.text, render_test::ExpectedText(320, JapaneseSystem()));
    EXPECT_EQ(box.caption, render_test::ExpectedText(321, JapaneseSystem()));
    EXPECT_TRUE(box.hasIcon);
    sender.Dismiss(box);
    EXPECT_TRUE(sender.NoBox());
    // The handle is closed before the file is read back, since it was opened without sharing.
    CloseHandle(held);
    const std::wstring after = render_test::ReadTextFile(path);
    // The file must be unchanged byte for byte.
    EXPECT_EQ(after, std::wstring(before.begin(), before.end()));
}

TEST_F(ConfigFileTest, SavedSettingsLoadBackIntoTheSameControls) {
    const std::wstring path = File(L"round.ini");
    {
        SenderSession sender;
        // The first session saves with settings unlike a fresh start. Its scope ends before the
        // second session loads the file.
        ASSERT_TRUE(sender.Started());
        sender.Click(1002);
        sender.Slide(1063, 4);
        sender.Select(1015, 12);  // "C"
        sender.Select(1010, 19);  // 20 frames per second
        sender.Click(1009);
        Save(sender, path);
    }
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    // The click on 1013 moves the fresh session away from the saved mode, so the checks of 1012
    // and 1013 below prove that Load restored it.
    sender.Click(1013);
    Load(sender, path);
    EXPECT_EQ(sender.Position(1063), 4);
    // Slider position 4 shows as 1280x720 (16:9).
    EXPECT_EQ(sender.Text(1064), L"1280x720 (16:9)");
    EXPECT_EQ(sender.Selection(1015), 12);
    // The list index is the rate minus one: 20 frames per second is 19, and 15 would be 14.
    EXPECT_EQ(sender.Selection(1010), 19);
    EXPECT_TRUE(sender.Checked(1012));
    EXPECT_FALSE(sender.Checked(1013));
    EXPECT_TRUE(sender.Checked(1002));
    EXPECT_TRUE(sender.Checked(1009));
    // With these settings control 1053 is disabled after loading.
    EXPECT_FALSE(sender.Enabled(1053));
    EXPECT_TRUE(sender.Calls().empty());
}

TEST_F(ConfigFileTest, AnUnknownSizeLoadsAsTheFirstPosition) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    sender.Slide(1063, 3);
    // 1280x1024 matches no slider position, so Load falls back to position 0.
    Load(sender, Write(L"odd.ini", ConfigText({{"Width", "1280"}, {"Height", "1024"}})));
    EXPECT_EQ(sender.Position(1063), 0);
    EXPECT_EQ(sender.Text(1064), L"640x480 (4:3)");
}

TEST_F(ConfigFileTest, ABitRateAboveTheSliderIsSentWhileSaveWritesTheSlidersValue) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    Load(sender, Write(L"fast.ini", ConfigText({{"Bitrate", "20000000"}})));
    // A rate of 20000000 moves the slider to 8, but the label shows 20000 [KB/sec], the file's
    // value divided by 1000.
    EXPECT_EQ(sender.Position(1031), 8);
    EXPECT_EQ(sender.Text(1032), L"20000 [KB/sec]");
    // 1018 starts and 1019 stops the stream, as the waits in later tests show. The start sends the
    // file's full rate, not the slider's.
    sender.Click(1018);
    EXPECT_TRUE(Sent(sender, "set 4 4 bitRate=20000000"));
    sender.Click(1019);
    Save(sender, File(L"after.ini"));
    bool found = false;
    for (const Entry& e : ReadEntries(File(L"after.ini")))
        if (e.key == L"Bitrate") {
            // Save writes 8000000, the slider's value, and not the loaded rate.
            EXPECT_EQ(e.value, L"8000000");
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(ConfigFileTest, ARateAboveTheCeilingIsShownAndSentUntilTheListOpens) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    Load(sender, Write(L"rate.ini", ConfigText({{"FPS", "30"}, {"Width", "1920"}, {"Height", "1080"}})));
    // 1920x1080 is position 5. The rate list index 29 stands for 30 frames per second.
    EXPECT_EQ(sender.Position(1063), 5);
    EXPECT_EQ(sender.Selection(1010), 29);
    sender.Click(1018);
    EXPECT_TRUE(Sent(sender, "set 1 28 frameRate=30 "));
    sender.Click(1019);
    sender.DropDown(1010);
    // Opening the list rebuilds it with ten rates for this size, and the selection drops to the
    // last of them, index 9.
    EXPECT_EQ(sender.Items(1010).size(), 10u);
    EXPECT_EQ(sender.Selection(1010), 9);
}

TEST_F(ConfigFileTest, MissingKeysReadAsZeroEmptyAndTheLoopbackAddress) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    Load(sender, Write(L"sparse.ini", "[vqxDeskCap]\r\nFPS=12\r\nSelect=0\r\n"));
    // FPS=12 gives index 11. Every key the file lacks shows as zero or empty, apart from the local
    // address below.
    EXPECT_EQ(sender.Selection(1010), 11);
    EXPECT_EQ(sender.Text(1017), L"0");
    EXPECT_EQ(sender.Text(1034), L"0");
    EXPECT_EQ(sender.Text(1036), L"127.0.0.1");  // no adapter in this station replaces it
    EXPECT_EQ(sender.Text(1041), L"");
    EXPECT_TRUE(sender.Checked(1013));  // MulticastEnable 0
    // A missing Bitrate reads as 0, shown as "0 [KB/sec]".
    EXPECT_EQ(sender.Text(1032), L"0 [KB/sec]");
}

TEST_F(ConfigFileTest, AMissingFileChosenInTheOpenDialogLoadsTheFallBackValuesSilently) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    // Settings unlike the fall-back values first.
    sender.Slide(1063, 3);
    sender.Select(1015, 5);
    sender.Select(1010, 3);
    sender.SetText(1024, L"9");
    sender.SetText(1017, L"30000");
    Load(sender, File(L"absent.ini"));
    // An absent file gives fall-back values, not the zeros of a file that lacks keys: port 20487,
    // 15 frames per second (index 14) and 10000 [KB/sec].
    EXPECT_EQ(sender.Text(1017), L"20487");
    EXPECT_EQ(sender.Text(1034), L"1");
    EXPECT_EQ(sender.Selection(1010), 14);
    EXPECT_EQ(sender.Text(1032), L"10000 [KB/sec]");
    EXPECT_EQ(sender.Position(1063), 0);
    EXPECT_EQ(sender.Text(1064), L"640x480 (4:3)");
    EXPECT_TRUE(sender.Checked(1009));  // Mouse 1
    EXPECT_TRUE(sender.Checked(1002));  // Select 0: full screen
    EXPECT_TRUE(sender.Checked(1013));  // MulticastEnable 0: single mode
    EXPECT_EQ(sender.Selection(1015), 0);
    for (int id : {1024, 1025, 1026, 1027})
        EXPECT_EQ(sender.Text(id), L"0") << "control " << id;
    EXPECT_TRUE(sender.Enabled(1018));
    // Loading the absent file starts nothing and leaves Start enabled.
    EXPECT_TRUE(sender.Calls().empty());
}

// The adapter list over a fixture of the system's adapter records (the recording stand-in answers the
// program's adapter query): which adapters are offered, which one is selected for a fresh record or for the
// file's NIC, and whose address label 1036 shows and Start sends.
TEST_F(ConfigFileTest, TheAdapterListOffersTheUsedAdaptersAndSelectsTheFilesOne) {
    // Of these four records, the cases expect only Zeta LAN and Alpha LAN to be offered, in that
    // order.
    const wchar_t kFour[] = L"Zeta LAN=10.1.0.5/1;Disconnected=0.0.0.0/2;Unaccounted=10.9.0.5/0;Alpha LAN=10.2.0.5/3";
    const struct {
        const char* what;
        const wchar_t* chain;
        const char* nic;  // NIC of the command-line file; none: no file, the fresh record
        std::vector<std::wstring> items;
        int selection;
        const wchar_t* address;
    } cases[] = {
        {"a fresh record: the first offered adapter", kFour, nullptr, {L"Zeta LAN", L"Alpha LAN"}, 0, L"10.1.0.5"},
        {"the file's adapter, with its current address", kFour, "Alpha LAN", {L"Zeta LAN", L"Alpha LAN"}, 1,
         L"10.2.0.5"},
        {"an adapter the system lacks: the first", kFour, "Gone LAN", {L"Zeta LAN", L"Alpha LAN"}, 0, L"10.1.0.5"},
        {"one description twice: the later selected, the first one's address", L"Twin=10.3.0.1/1;Other=10.4.0.1/2;Twin=10.3.0.2/3",
         "Twin", {L"Twin", L"Other", L"Twin"}, 2, L"10.3.0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchOptions options;
        // Without a NIC there is no command-line file, so the session opens on a fresh record.
        // With one, the file starts sending at once, and RSW=2 shows up as channel=2 in the sent
        // call.
        if (c.nic)
            options = CommandLine(Write(L"adapter.ini", ConfigText({{"NIC", c.nic}, {"LocalIP", "127.0.0.1"},
                                                                   {"MulticastEnable", "1"}, {"RSW", "2"}})));
        options.environment = {{L"VQX_RECORDER_ADAPTERS", c.chain}};
        SenderSession sender(options);
        ASSERT_TRUE(sender.Started());
        if (c.nic) {
            // Start turning disabled shows that the unattended start has begun sending.
            ASSERT_TRUE(vqx_test::gui::WaitUntil([&] { return !sender.Enabled(1018); }, 5000));
            const std::wstring address = c.address;
            // The local address sent is the selected adapter's current one. For the twin case that
            // is the first Twin's address, even though the later Twin is selected.
            EXPECT_TRUE(Sent(sender, "set 2 36 destinationAddress=239.192.19.100 channel=2 localAddress=" +
                                         std::string(address.begin(), address.end()) + " port=20487"));
            // The stream is stopped before the list and label are checked.
            sender.Click(1019);
        }
        EXPECT_TRUE(sender.NoBox());
        EXPECT_EQ(sender.Items(1028), c.items);
        EXPECT_EQ(sender.Selection(1028), c.selection);
        EXPECT_EQ(sender.Text(1036), c.address);
    }
}

// A failed unattended start other than a failed collection leaves the dialog minimised while it reports.
TEST_F(ConfigFileTest, UnattendedStartFailuresAreReportedWithTheDialogStillMinimised) {
    // The helper process runs for the whole test; the first case names it through WinTitle and
    // WinFile.
    auto helper = std::make_unique<render_test::HelperProcess>(render_test::BinPath(L"render_window_helper.exe"));
    ASSERT_TRUE(helper->Ready());
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> file;
        std::vector<std::pair<std::wstring, std::wstring>> answers;
        std::wstring text, caption;
        bool sent;
    } cases[] = {
        {"the window went before the start",
         {{"Select", "1"}, {"WinTitle", "Helper Case"}, {"WinFile", "render_window_helper.exe"}},
         {{L"VQX_RECORDER_OPEN_HIDES", L"Helper Case"}},
         render_test::ExpectedText(312, false),
         render_test::ExpectedText(313, false),
         false},
        {"the stream did not start",
         {},
         {{L"VQX_RECORDER_SEND_RESULT", L"10004"}},
         render_test::ExpectedText(350, false),
         render_test::ExpectedText(351, false),
         true},
        {"no context", {}, {{L"VQX_RECORDER_OPEN_FAILS", L"1"}}, L"cannot start..", L"Error", false},
        {"single mode without a receiver address",
         {{"MulticastEnable", "0"}, {"IP", ""}},
         {},
         render_test::ExpectedText(3510, false),
         render_test::ExpectedText(3511, false),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case rewrites the same file in the fixture's folder, so each start reads only its
        // own keys.
        LaunchOptions options = CommandLine(Write(L"unattended.ini", ConfigText(c.file)));
        options.environment = c.answers;
        SenderSession sender(options);
        ASSERT_TRUE(sender.Started());
        ShownBox box;
        ASSERT_TRUE(sender.WaitForBox(box));
        // The dialog must still be minimised while its box shows.
        const bool minimised = IsIconic(sender.Dialog()) != FALSE;
        EXPECT_TRUE(minimised);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, c.caption);
        sender.Dismiss(box);
        EXPECT_TRUE(sender.NoBox());
        // A send is recorded only where the stream itself failed to start. In the other cases the
        // start stops before any send.
        EXPECT_EQ(Sent(sender, "send "), c.sent);
        // After each failure Start is enabled again, so the user can retry by hand.
        EXPECT_TRUE(sender.Enabled(1018));
    }
}

TEST_F(ConfigFileTest, AMissingCommandLineFileWarnsAndOpensWithTheDefaults) {
    // The quoted path names a file that does not exist.
    SenderSession sender(CommandLine(File(L"absent.ini")));
    ASSERT_TRUE(sender.Started());
    ShownBox box;
    ASSERT_TRUE(sender.WaitForBox(box));
    EXPECT_EQ(box.text, L"Fail to Start automatically");
    EXPECT_EQ(box.caption, L"Error");
    EXPECT_TRUE(box.hasIcon);
    sender.Dismiss(box);
    EXPECT_TRUE(sender.Enabled(1018));
    // The defaults after the warning are application mode (1000), multi mode (1012), index 14 and
    // port 20487.
    EXPECT_TRUE(sender.Checked(1000));  // the defaults: application mode, multi mode, 15 frames per second
    EXPECT_TRUE(sender.Checked(1012));
    EXPECT_EQ(sender.Selection(1010), 14);
    EXPECT_EQ(sender.Text(1017), L"20487");
    EXPECT_TRUE(sender.Calls().empty());
}

TEST_F(ConfigFileTest, AValidCommandLineFileStartsSendingMinimisedThenStopLetsLoadAsk) {
    const std::wstring path =
        Write(L"auto.ini", ConfigText({{"MulticastEnable", "1"}, {"RSW", "3"}, {"Width", "800"}, {"Height", "600"}}));
    SenderSession sender(CommandLine(path));
    ASSERT_TRUE(sender.Started());
    ASSERT_TRUE(vqx_test::gui::WaitUntil([&] { return !sender.Enabled(1018); }, 5000));
    // The dialog was minimised when the stream started (Wine shows a dialog minimised before its first
    // showing as a normal window afterwards, so the state is taken at the start of the stream).
    EXPECT_TRUE(Sent(sender, "sender minimised=1"));
    EXPECT_TRUE(sender.NoBox());
    EXPECT_TRUE(Sent(sender, "set 1 28 frameRate=15 showCursor=0 trimLeft=0 trimTop=0 trimRight=0 trimBottom=0 "
                             "resolutionIndex=2"));
    // RSW=3 is sent as channel=3.
    EXPECT_TRUE(Sent(sender, "set 2 36 destinationAddress=239.192.19.100 channel=3 "));
    EXPECT_TRUE(Sent(sender, "send window=desktop"));
    sender.Click(1019);
    // Stop forgets the command-line file: Load asks for one; Cancel leaves the controls as they are.
    sender.Click(1037);
    ShownBox dialog;
    ASSERT_TRUE(sender.WaitForBox(dialog));
    EXPECT_TRUE(dialog.text.empty());
    // Cancelling the open dialog must load nothing; the controls keep the file's position 2 and
    // selection 3.
    sender.Dismiss(dialog, IDCANCEL);
    EXPECT_TRUE(sender.NoBox());
    EXPECT_EQ(sender.Position(1063), 2);
    EXPECT_EQ(sender.Selection(1015), 3);
}

TEST_F(ConfigFileTest, ACommandLineFileNamedWithoutAFolderIsReadFromTheCurrentFolder) {
    Write(L"station.ini", ConfigText({{"MulticastEnable", "0"}, {"IP", "198.18.0.7"}, {"FPS", "12"}}));
    LaunchOptions options;
    // A bare name with the working folder set to the test folder checks that the program resolves
    // the file against its current folder.
    options.argument = L"station.ini";
    options.workingFolder = m_folder;
    SenderSession sender(options);
    ASSERT_TRUE(sender.Started());
    ASSERT_TRUE(vqx_test::gui::WaitUntil([&] { return !sender.Enabled(1018); }, 5000));
    EXPECT_TRUE(sender.NoBox());
    EXPECT_TRUE(Sent(sender, "set 1 28 frameRate=12 "));
    // In single mode the destination is the file's IP.
    EXPECT_TRUE(Sent(sender, "set 2 36 destinationAddress=198.18.0.7 "));
}

TEST_F(ConfigFileTest, AnUnattendedStartWithoutItsWindowRestoresTheDialog) {
    const std::wstring path = Write(
        L"window.ini", ConfigText({{"Select", "1"}, {"WinTitle", "No Such Window"}, {"WinFile", "none.exe"}}));
    SenderSession sender(CommandLine(path));
    ASSERT_TRUE(sender.Started());
    // Two boxes follow in order, 1512 and then 320. After them the dialog is shown normally rather
    // than minimised, and nothing has been sent.
    ExpectBox(sender, 1512);
    ExpectBox(sender, 320);
    EXPECT_FALSE(IsIconic(sender.Dialog()));
    EXPECT_TRUE(sender.Enabled(1018));
    EXPECT_TRUE(sender.Calls().empty());
}

}  // namespace
