// Message-map dispatch through real window messages: every entry kind, chaining to the base class, the
// default procedure for what no entry handles, and the application's map for a top-level window's commands.
#include <functional>

#include "layer_dialog.h"

namespace mfc_test {
namespace {

// One action driven through real window input, paired with the single log entry its handler must
// leave. When `act` returns false the input could not be delivered, and the test stops before the
// log is compared.
struct DispatchCase {
    const char* label;
    std::function<bool(HWND dialog)> act;
    const wchar_t* entry;  // what the handler logs
};

// Each expected entry ends in the ';' that the dialog's Log appends. The overridden case expects
// only the derived entry, so the base class's entry for the same id must not also run. The slider
// entry "hscroll:slider:3:3" carries GetPos and then the message's position. The application
// command is posted with notification code 1 and no control handle, the way an accelerator sends
// it.
const DispatchCase kDispatchCases[] = {
    {"button of the base class's map", [](HWND d) { return gui::Click(d, IDC_BASE_ONLY); }, L"base:only;"},
    {"derived entry before the base's for the same id", [](HWND d) { return gui::Click(d, IDC_OVERRIDDEN); },
     L"derived:overridden;"},
    {"combo selection change", [](HWND d) { return gui::SelectComboItem(d, IDC_COMBO, 2); }, L"selchange:2;"},
    {"combo list opened", [](HWND d) { return gui::ShowComboList(d, IDC_COMBO, true); }, L"dropdown;"},
    {"slider scroll with its bound object",
     [](HWND d) { return gui::MoveSlider(d, IDC_SLIDER, 3); }, L"hscroll:slider:3:3;"},
    {"command without control (menu, accelerator)",
     [](HWND d) { return gui::ChooseCommand(d, ID_DIALOG_COMMAND); }, L"command;"},
    {"command routed on to the application",
     [](HWND d) { return PostMessageW(d, WM_COMMAND, MAKEWPARAM(ID_APP_COMMAND, 1), 0) != 0; }, L"app:command;"},
    {"message with a result", [](HWND d) { return gui::Click(d, IDC_QUERY_ICON); }, L"dragicon:own;"},
    {"list view notification", [](HWND d) { return gui::ListViewSelect(gui::Item(d, IDC_LIST), 2); },
     L"selected:2;"},
};

class MessageMapDispatch : public LayerDialog, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(MessageMapDispatch, ReachesTheHandlerOfTheMatchingEntry) {
    ASSERT_TRUE(Start());
    // Start leaves the first "paint;" entry in the log, so the log is cleared before each case
    // compares the whole text.
    ClearLog();
    ASSERT_TRUE(GetParam().act(dialog));
    EXPECT_EQ(Log(), GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(Entries, MessageMapDispatch, ::testing::ValuesIn(kDispatchCases),
                         CaseName<DispatchCase>);

// The timer fires about 20 ms after the click, so the test polls for it. OnTimer kills the timer
// on its first tick, and the paint entry is logged only once, so the log must become exactly
// "timer;".
TEST_F(LayerDialog, TimerMessagesReachTheMapAndPaintingRanOnce) {
    ASSERT_TRUE(Start());
    EXPECT_NE(Log().find(L"paint;"), std::wstring::npos);
    ClearLog();
    ASSERT_TRUE(gui::Click(dialog, IDC_START_TIMER));
    EXPECT_TRUE(gui::WaitUntil([&] { return Log() == L"timer;"; }));
}

TEST_F(LayerDialog, NotificationResultIsWrittenThroughTheHandlersPointer) {
    ASSERT_TRUE(Start());
    HWND list = gui::Item(dialog, IDC_LIST);
    ClearLog();
    // Item 1 is the one OnListItemChangingrefuses by writing TRUE into its result. The refusal
    // leaves no selection, and the row's second column keeps the "10" set at startup (1 * 10).
    gui::ListViewSelect(list, 1);  // the handler refuses this change through its result
    EXPECT_EQ(Log(), L"refused:1;");
    EXPECT_EQ(gui::ListViewSelection(list), -1);
    EXPECT_EQ(gui::ListViewText(list, 1, 1), L"10");
}

// Neither dialog map has an entry for setting the caption, so the new text can only show if the
// message falls through to the default processing.
TEST_F(LayerDialog, UnhandledMessagesGetTheDefaultProcessing) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(gui::SetText(dialog, L"Renamed"));
    EXPECT_EQ(gui::Text(dialog), L"Renamed");
}

}  // namespace
}  // namespace mfc_test
