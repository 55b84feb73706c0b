// Start-up of the sender: dialog template 102 control by control, the controls as the running program shows them,
// the texts in English and Japanese, Enter, Escape and the close box.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/window_list_columns.h"
#include "expected_texts.h"
#include "render_test_support.h"
#include "sender_session.h"

namespace {

using render_test::LaunchOptions;
using render_test::SenderSession;

// The order of the kinds must match kNames in ClassName, which indexes by kind.
enum Kind { kButton, kEdit, kStatic, kCombo, kTrackbar, kListView, kIpAddress };

struct TemplateControl {
    int id;
    Kind kind;
    DWORD style;  // besides WS_CHILD; WS_VISIBLE marks a shown control
    // Dialog units, converted to pixels by MapDialogRect in the layout test.
    short x, y, cx, cy;
};

// One-letter aliases keep each table row on one line.
constexpr DWORD V = WS_VISIBLE;
constexpr DWORD T = WS_TABSTOP;
constexpr DWORD G = WS_GROUP;
// A drop-down list that cannot be typed into, with a vertical scroll bar for its open list.
constexpr DWORD kDropDown = CBS_DROPDOWNLIST | WS_VSCROLL;

// In template order, which is the tab order.
const TemplateControl kTemplate[] = {
    {1018, kButton, V | T | BS_DEFPUSHBUTTON, 290, 322, 30, 34},
    {1019, kButton, V | T | BS_PUSHBUTTON, 322, 322, 30, 34},
    {1000, kButton, V | G | BS_AUTORADIOBUTTON, 22, 27, 56, 10},
    {1002, kButton, V | BS_AUTORADIOBUTTON, 88, 27, 56, 10},
    {1009, kButton, V | T | BS_AUTOCHECKBOX, 154, 27, 61, 10},
    {1010, kCombo, V | T | kDropDown, 227, 26, 37, 30},
    {1020, kButton, V | T | BS_PUSHBUTTON, 20, 52, 37, 14},
    {1057, kButton, V | G | BS_AUTORADIOBUTTON, 88, 54, 56, 10},
    {1058, kButton, V | BS_AUTORADIOBUTTON, 154, 54, 56, 10},
    {1056, kButton, BS_AUTORADIOBUTTON, 225, 54, 56, 10},
    {1024, kEdit, V | T | ES_CENTER | ES_NUMBER | WS_BORDER, 26, 175, 26, 14},
    {1025, kEdit, V | T | ES_CENTER | ES_NUMBER | WS_BORDER, 63, 175, 26, 14},
    {1026, kEdit, V | T | ES_CENTER | ES_NUMBER | WS_BORDER, 100, 175, 26, 14},
    {1027, kEdit, V | T | ES_CENTER | ES_NUMBER | WS_BORDER, 137, 175, 26, 14},
    {1063, kTrackbar, V | T | TBS_AUTOTICKS | TBS_BOTH, 185, 165, 151, 15},
    {1012, kButton, V | G | BS_AUTORADIOBUTTON, 16, 232, 27, 10},
    // 31 units wide instead of 26, so that "Single" is not clipped.
    {1013, kButton, V | BS_AUTORADIOBUTTON, 16, 253, 31, 10},
    {1028, kCombo, V | T | kDropDown | CBS_SORT, 50, 232, 197, 30},
    {1065, kIpAddress, V | T, 49, 251, 100, 15},
    {1016, kCombo, T | kDropDown | CBS_SORT | WS_DISABLED, 152, 252, 63, 30},
    {1022, kButton, T | BS_PUSHBUTTON, 219, 252, 30, 14},
    {1034, kEdit, T | ES_LEFT, 282, 250, 40, 14},
    {1017, kEdit, V | T | ES_LEFT | ES_NUMBER | WS_BORDER, 59, 289, 30, 12},
    {1015, kCombo, V | T | kDropDown | CBS_SORT, 167, 288, 30, 30},
    {1014, kButton, V | T | BS_PUSHBUTTON, 7, 342, 50, 14},
    {1037, kButton, V | T | BS_PUSHBUTTON, 59, 342, 50, 14},
    {1042, kStatic, V | SS_LEFT, 267, 29, 37, 8},
    {1039, kButton, V | BS_GROUPBOX, 7, 7, 345, 198},
    {1040, kButton, V | BS_GROUPBOX, 7, 214, 345, 105},
    {1045, kButton, V | BS_GROUPBOX, 22, 273, 185, 37},
    {1046, kStatic, V | SS_RIGHT, 27, 291, 27, 8},
    {1021, kStatic, SS_LEFT, 154, 7, 69, 8},
    {1047, kStatic, V | SS_CENTER, 26, 162, 26, 8},
    {1048, kStatic, V | SS_CENTER, 63, 162, 26, 8},
    {1049, kStatic, V | SS_CENTER, 100, 162, 26, 8},
    {1050, kStatic, V | SS_CENTER, 137, 162, 26, 8},
    {1043, kButton, V | BS_GROUPBOX, 20, 146, 150, 52},
    {1044, kStatic, SS_LEFT, 276, 44, 60, 8},
    {1031, kTrackbar, T | TBS_AUTOTICKS | TBS_BOTH, 277, 51, 52, 15},
    {0xFFFF, kStatic, SS_LEFT, 259, 253, 12, 8},
    {1032, kStatic, SS_CENTER, 325, 56, 22, 8},
    {1036, kStatic, V | SS_LEFT, 256, 234, 89, 8},
    {1051, kButton, T | BS_PUSHBUTTON, 302, 7, 50, 14},
    {1053, kListView, V | T | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT | WS_BORDER, 21, 70, 318, 73},
    {1064, kStatic, V | SS_CENTER, 211, 187, 101, 8},
    {1066, kStatic, V | SS_LEFT, 193, 155, 60, 8},
    {1067, kStatic, V | SS_RIGHT, 108, 291, 53, 8},
    {1041, kStatic, SS_LEFT, 256, 220, 96, 8},
    {1069, kStatic, SS_RIGHT, 311, 30, 36, 8},
};

// Gives the window class of each kind; callers compare it without regard to case, as the template
// and the running window need not spell it alike.
const wchar_t* ClassName(Kind kind) {
    static const wchar_t* const kNames[] = {L"Button", L"Edit", L"Static", L"ComboBox",
                                            L"msctls_trackbar32", L"SysListView32", L"SysIPAddress32"};
    return kNames[kind];
}

// The items of an extended dialog template, read from its resource.
struct TemplateItem {
    DWORD style;
    short x, y, cx, cy;
    // Extended templates keep 32-bit ids, so an id written as -1 reads back as 0xFFFFFFFF.
    DWORD id;
    // Filled from a predefined ordinal or from the class string; empty when the ordinal is not one
    // of the six known ones.
    std::wstring className;
};

struct TemplateHeader {
    DWORD style;
    short cx, cy;
    // The first of the font fields that follow the title.
    WORD pointSize;
    std::wstring typeface;
    std::vector<TemplateItem> items;
};

// A name-or-ordinal field is a zero word (empty), 0xFFFF followed by an ordinal word, or a
// zero-terminated UTF-16 string; the returned pointer is the word after the field.
const WORD* SkipNameOrOrdinal(const WORD* p, std::wstring* name) {
    if (*p == 0x0000)
        return p + 1;
    if (*p == 0xFFFF) {
        static const wchar_t* const kOrdinals[] = {L"Button", L"Edit", L"Static", L"ListBox", L"ScrollBar",
                                                   L"ComboBox"};
        // Ordinals 0x80 to 0x85 are the predefined classes in table order, so 0x85 gives
        // "ComboBox"; any other ordinal leaves name as it was.
        if (name && p[1] >= 0x80 && p[1] <= 0x85)
            *name = kOrdinals[p[1] - 0x80];
        return p + 2;
    }
    const wchar_t* text = reinterpret_cast<const wchar_t*>(p);
    if (name)
        *name = text;
    // The string plus its terminating zero word.
    return p + wcslen(text) + 1;
}

// Reads dialog 102 (resource type 5) as an extended template: the header words first, then each
// item, from the raw bytes.
bool ReadTemplate(HMODULE module, TemplateHeader& header) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(102), MAKEINTRESOURCEW(5));
    if (!found)
        return false;
    const WORD* p = static_cast<const WORD*>(LockResource(LoadResource(module, found)));
    // Only the extended format is read: version 1 followed by the 0xFFFF signature.
    if (p[0] != 1 || p[1] != 0xFFFF)
        return false;
    // The style sits at word 6, after version, signature, help id and extended style.
    header.style = *reinterpret_cast<const DWORD*>(p + 6);
    // The item count is at word 8; x and y at words 9 and 10 are skipped, width and height are
    // words 11 and 12.
    const WORD count = p[8];
    header.cx = static_cast<short>(p[11]);
    header.cy = static_cast<short>(p[12]);
    p = SkipNameOrOrdinal(p + 13, nullptr);  // menu
    p = SkipNameOrOrdinal(p, nullptr);       // class
    p += wcslen(reinterpret_cast<const wchar_t*>(p)) + 1;  // title
    // The font fields follow the title only with DS_SETFONT, which the test expects in this
    // template's style.
    header.pointSize = p[0];
    p += 3;  // point size, weight, italic and charset
    header.typeface = reinterpret_cast<const wchar_t*>(p);
    p += header.typeface.size() + 1;
    for (WORD i = 0; i < count; ++i) {
        // Each item starts on a 4-byte boundary; an address ending in 6 rounds up to one ending in
        // 8.
        p = reinterpret_cast<const WORD*>((reinterpret_cast<UINT_PTR>(p) + 3) & ~UINT_PTR(3));
        TemplateItem item;
        // Words 0 to 3 are the help id and extended style, which are skipped.
        item.style = *reinterpret_cast<const DWORD*>(p + 4);
        item.x = static_cast<short>(p[6]);
        item.y = static_cast<short>(p[7]);
        item.cx = static_cast<short>(p[8]);
        item.cy = static_cast<short>(p[9]);
        item.id = *reinterpret_cast<const DWORD*>(p + 10);
        p = SkipNameOrOrdinal(p + 12, &item.className);
        p = SkipNameOrOrdinal(p, nullptr);  // title
        // The extra-data count is in bytes, so the pointer moves by bytes; the next item's
        // rounding realigns it.
        const WORD extra = *p++;
        p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + extra);
        header.items.push_back(item);
    }
    return true;
}

// Loads the executable as a data file, so no code of it runs, and compares the template header and
// each item with kTemplate in order.
TEST(DialogTemplateTest, HoldsEveryControlAsTabledInTabOrder) {
    HMODULE program = LoadLibraryExW(render_test::BinPath(L"vqxRender.exe").c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    TemplateHeader header;
    ASSERT_TRUE(ReadTemplate(program, header));
    EXPECT_EQ(header.style, static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                                               DS_MODALFRAME | DS_SETFONT));
    EXPECT_EQ(header.cx, 359);
    EXPECT_EQ(header.cy, 363);
    EXPECT_EQ(header.pointSize, 9);
    EXPECT_EQ(header.typeface, L"MS UI Gothic");
    ASSERT_EQ(header.items.size(), sizeof kTemplate / sizeof kTemplate[0]);
    for (size_t i = 0; i < header.items.size(); ++i) {
        const TemplateItem& item = header.items[i];
        const TemplateControl& want = kTemplate[i];
        SCOPED_TRACE(testing::Message() << "control " << want.id);
        // The table's 0xFFFF stands for the id -1, stored in the template as 0xFFFFFFFF.
        EXPECT_EQ(item.id, want.id == 0xFFFF ? 0xFFFFFFFFu : static_cast<DWORD>(want.id));
        EXPECT_EQ(_wcsicmp(item.className.c_str(), ClassName(want.kind)), 0);
        // WS_CHILD is left out of the table and added here.
        EXPECT_EQ(item.style, WS_CHILD | want.style);
        EXPECT_EQ(item.x, want.x);
        EXPECT_EQ(item.y, want.y);
        EXPECT_EQ(item.cx, want.cx);
        EXPECT_EQ(item.cy, want.cy);
    }
    FreeLibrary(program);
}

// A copy of template 102 in this process, to map dialog units to pixels the way the program's dialog does.
HWND LocalCopyOfTemplate() {
    // Registers the trackbar, list view and IP address classes; without them the dialog below
    // could not create those controls.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&controls);
    HMODULE program = LoadLibraryExW(render_test::BinPath(L"vqxRender.exe").c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE);
    HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(102), MAKEINTRESOURCEW(5));
    auto* dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(program, found)));
    // Every message goes to a procedure that returns FALSE, so only default handling runs; the
    // window serves MapDialogRect with the template's own font.
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate, nullptr,
                                             [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    return dialog;
}

// Walks the running dialog's children from first to last and matches each, in turn, against the
// table's id, class, pixel rectangle, visibility, tab stop and group.
TEST(StartupTest, ControlsStandWhereTheTemplatePutsThemInTabOrder) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    HWND local = LocalCopyOfTemplate();
    ASSERT_NE(local, nullptr);
    size_t index = 0;
    // index counts children; the ASSERT_LT below stops the walk if the dialog has more children
    // than the table.
    for (HWND child = GetWindow(sender.Dialog(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++index) {
        ASSERT_LT(index, sizeof kTemplate / sizeof kTemplate[0]);
        const TemplateControl& want = kTemplate[index];
        SCOPED_TRACE(testing::Message() << "control " << want.id);
        // GetDlgCtrlID returns an int, so the stored 0xFFFFFFFF comes back as -1.
        EXPECT_EQ(GetDlgCtrlID(child), want.id == 0xFFFF ? -1 : want.id);
        wchar_t className[64];
        GetClassNameW(child, className, 64);
        EXPECT_EQ(_wcsicmp(className, ClassName(want.kind)), 0);
        // The dialog manager maps positions and sizes each on its own.
        RECT mapped = {want.x, want.y, want.cx, want.cy};
        MapDialogRect(local, &mapped);
        // MapDialogRect has turned right and bottom into the pixel width and height, which are
        // added to the mapped origin here.
        const RECT expected = {mapped.left, mapped.top, mapped.left + mapped.right, mapped.top + mapped.bottom};
        RECT actual;
        GetWindowRect(child, &actual);
        // Converts both corners from screen to dialog client coordinates.
        MapWindowPoints(nullptr, sender.Dialog(), reinterpret_cast<POINT*>(&actual), 2);
        EXPECT_EQ(actual.left, expected.left);
        EXPECT_EQ(actual.top, expected.top);
        EXPECT_EQ(actual.right, expected.right);
        if (want.kind != kCombo) {  // a drop-down list's height is that of its open list
            EXPECT_EQ(actual.bottom, expected.bottom);
        }
        const bool hidden = (want.style & WS_VISIBLE) == 0;
        // Controls left out of WS_VISIBLE in the table must be hidden in the running dialog.
        EXPECT_EQ(IsWindowVisible(child) == FALSE, hidden);
        // A radio button takes the tab stop while it is checked.
        if ((want.style & BS_TYPEMASK) != BS_AUTORADIOBUTTON || want.kind != kButton) {
            // Other controls keep the tab stop the template gives them.
            EXPECT_EQ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0, (want.style & WS_TABSTOP) != 0);
        }
        // Group starts are checked for every control, radios included.
        EXPECT_EQ((GetWindowLongW(child, GWL_STYLE) & WS_GROUP) != 0, (want.style & WS_GROUP) != 0);
    }
    // The counts must match exactly, so no control may be missing or added.
    EXPECT_EQ(index, sizeof kTemplate / sizeof kTemplate[0]);
    DestroyWindow(local);
}

// Checks the items of each combo and the defaults the program sets before any click.
TEST(StartupTest, ComboBoxesHoldTheirInitialItems) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    std::vector<std::wstring> rates;
    for (int i = 1; i <= 30; ++i)
        rates.push_back(std::to_wstring(i));
    EXPECT_EQ(sender.Items(1010), rates);
    EXPECT_EQ(sender.Items(1015), (std::vector<std::wstring>{L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8",
                                                            L"9", L"A", L"B", L"C", L"D", L"E", L"F"}));
    EXPECT_EQ(sender.Items(1016),
              (std::vector<std::wstring>{L"1.2.3.4", L"192.168.1.100", L"255.255.255.255", L"4.3.2.1"}));
    // The defaults: 15 frames per second, group "0", 640x480 and the bit-rate step 8.
    EXPECT_EQ(sender.Selection(1010), 14);
    EXPECT_EQ(sender.Selection(1015), 0);
    EXPECT_EQ(sender.Text(1064), L"640x480 (4:3)");
    EXPECT_EQ(sender.Position(1063), 0);
    // Step 8 shows 8000 in the label, the step times 1000.
    EXPECT_EQ(sender.Position(1031), 8);
    EXPECT_EQ(sender.Text(1032), L"8000 [KB/sec]");
    EXPECT_EQ(sender.Text(1017), L"20487");
    EXPECT_EQ(sender.Text(1034), L"1");
    EXPECT_EQ(sender.Text(1041), L"239.192.19.100");
    EXPECT_TRUE(sender.Checked(1000));
    EXPECT_TRUE(sender.Checked(1012));
    EXPECT_TRUE(sender.Checked(1057));
    EXPECT_TRUE(sender.Enabled(1018));
    // Stop (1019) stays disabled until something is started.
    EXPECT_FALSE(sender.Enabled(1019));
}

// Control texts by string id, as the program sets them.
const struct {
    // Control id in the dialog.
    int control;
    // String id passed to ExpectedText for that control's text.
    UINT text;
} kControlTexts[] = {
    {1037, 520},  {1014, 521},  {1018, 510},  {1019, 511},  {1039, 1100}, {1042, 1102}, {1043, 1310},
    {1040, 3000}, {1044, 2000}, {1013, 3100}, {1012, 3101}, {1045, 3300}, {1046, 3301}, {1067, 3320},
    {1000, 1111}, {1002, 1110}, {1009, 1112}, {1020, 1204}, {1022, 3310}, {1047, 1311}, {1048, 1314},
    {1049, 1313}, {1050, 1312}, {1066, 1400}, {1056, 1203}, {1058, 1202}, {1057, 1201},
};

// Checks the title (string 100), each control of kControlTexts and the four list column headers
// against the texts expected for the language.
void ExpectTexts(const SenderSession& sender, bool japanese) {
    EXPECT_EQ(sender.Title(), render_test::ExpectedText(100, japanese));
    for (const auto& entry : kControlTexts)
        EXPECT_EQ(sender.Text(entry.control), render_test::ExpectedText(entry.text, japanese))
            << "control " << entry.control;
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(sender.ColumnText(c), render_test::ExpectedText(static_cast<UINT>(1205 + c), japanese));
}

// Launch options with japaneseLibrary turned off, for the runs without that library.
LaunchOptions WithoutLibrary() {
    LaunchOptions options;
    options.japaneseLibrary = false;
    return options;
}

// The system language of this process, which the program started from it shares (LANG under Wine).
LANGID SystemLanguage() {
    wchar_t text[16] = L"";
    // LOCALE_ILANGUAGE gives the language id as hex digits, for example "0409", which parses to
    // 0x0409.
    GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_ILANGUAGE, text, 16);
    return static_cast<LANGID>(wcstoul(text, nullptr, 16));
}

TEST(StartupTest, TextsAreEnglishByDefault) {
    // 0x0409 is US English; the other language tests need 0x0411 (Japanese) or 0x0804 (simplified
    // Chinese).
    if (SystemLanguage() != 0x0409)
        GTEST_SKIP() << "not an English system";
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    ExpectTexts(sender, false);
}

TEST(JapaneseSystemTest, TextsAreJapaneseWithTheLibrary) {
    if (SystemLanguage() != 0x0411)
        GTEST_SKIP() << "not a Japanese system";
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    ExpectTexts(sender, true);
    // The radio labels are also checked as literal strings, apart from the ExpectedText lookup.
    EXPECT_EQ(sender.Text(1012), L"N台");
    EXPECT_EQ(sender.Text(1013), L"1台");
}

// Starting in mode 1000 with no window chosen brings up two boxes in turn, texts 1512 and then
// 320, each with the following string id as its caption.
TEST(JapaneseSystemTest, MessageBoxesTakeTextAndCaptionFromTheLibrary) {
    if (SystemLanguage() != 0x0411)
        GTEST_SKIP() << "not a Japanese system";
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    ASSERT_TRUE(sender.Checked(1000));
    sender.Click(1018);  // application mode with no window chosen
    for (UINT id : {1512u, 320u}) {
        render_test::ShownBox box;
        ASSERT_TRUE(sender.WaitForBox(box)) << "no box " << id;
        EXPECT_EQ(box.text, render_test::ExpectedText(id, true)) << "box " << id;
        // The caption's string id is the text's id plus one, for example 1513 for 1512.
        EXPECT_EQ(box.caption, render_test::ExpectedText(id + 1, true)) << "box " << id;
        sender.Dismiss(box);
    }
    // After both are dismissed no further box may appear.
    EXPECT_TRUE(sender.NoBox());
}

TEST(JapaneseSystemTest, TextsAreEnglishWithoutTheLibrary) {
    if (SystemLanguage() != 0x0411)
        GTEST_SKIP() << "not a Japanese system";
    SenderSession sender(WithoutLibrary());
    ASSERT_TRUE(sender.Started());
    ExpectTexts(sender, false);
    // Without the library the texts fall back to English and no box reports its absence.
    EXPECT_TRUE(sender.NoBox());
}

TEST(ChineseSystemTest, TextsAreEnglishForWantOfALibrary) {
    if (SystemLanguage() != 0x0804)
        GTEST_SKIP() << "not a Chinese system";
    // The program looks for vqxRes0804.dll, which does not exist; vqxRes0411.dll beside it is not taken.
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    // With no library for this language the English texts are used and no box reports it.
    ExpectTexts(sender, false);
    EXPECT_TRUE(sender.NoBox());
}

// Each column's width must equal vqx::WindowListColumnWidth for the list's client width, and the
// list must have full-row select and two-click activation.
TEST(StartupTest, WindowListColumnsShareTheListsWidth) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    sender.Click(1058);  // the widths show in the detail view
    RECT client;
    // A client rectangle starts at 0, so client.right is the list's inner width.
    GetClientRect(sender.Item(1053), &client);
    for (int c = 0; c < vqx::kWindowListColumnCount; ++c)
        EXPECT_EQ(sender.ColumnWidth(c), vqx::WindowListColumnWidth(c, client.right)) << "column " << c;
    const DWORD extended = static_cast<DWORD>(SendMessageW(sender.Item(1053), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_EQ(extended & (LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE),
              static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE));
}

// Escape in the port edit and Enter in edit 1024 must not close the dialog; only the close box
// ends the process, with exit code 0.
TEST(StartupTest, EnterAndEscapeLeaveTheDialogOpenAndTheCloseBoxEndsIt) {
    SenderSession sender;
    ASSERT_TRUE(sender.Started());
    sender.Key(1017, VK_ESCAPE);
    EXPECT_TRUE(IsWindow(sender.Dialog()));
    sender.Key(1024, VK_RETURN);
    render_test::ShownBox box;
    // Dismisses whatever boxes Enter brings up; the loop ends when none appears within 500 ms.
    while (sender.WaitForBox(box, 500))
        sender.Dismiss(box);
    EXPECT_TRUE(IsWindow(sender.Dialog()));
    // A wait of 0 ms only polls: WAIT_TIMEOUT means the process is still running.
    EXPECT_EQ(WaitForSingleObject(sender.Process(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // Preset to 99 so that an exit code never written cannot pass as 0.
    DWORD exitCode = 99;
    ASSERT_TRUE(sender.Close(&exitCode));
    EXPECT_EQ(exitCode, 0u);
}

}  // namespace
