// DoModal's result and the ways a dialog ends: EndDialog, Enter and Escape through OnOK and OnCancel, the
// caption's close box.
#include "layer_dialog.h"

namespace mfc_test {
namespace {

// OnEnd calls EndDialog(4321). After DoModal returns, the program reports "DoModal <result>,
// destroyed <0|1>", where 1 means OnDestroy ran.
TEST_F(LayerDialog, DoModalReturnsTheValueGivenToEndDialog) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(gui::Click(dialog, IDC_END));
    EXPECT_EQ(ModalResult(), L"DoModal 4321, destroyed 1");
}

// CTestDialog's OnOK only logs unless the close-on-OK box is checked, and its OnCancel only logs.
// So both keys add an entry and the window stays.
TEST_F(LayerDialog, EnterAndEscapeReachTheOverridesThatKeepTheDialogOpen) {
    ASSERT_TRUE(Start());
    ClearLog();
    gui::PressKey(gui::FocusedWindow(dialog), VK_RETURN);
    EXPECT_EQ(Log(), L"ok;");
    gui::PressKey(gui::FocusedWindow(dialog), VK_ESCAPE);
    EXPECT_EQ(Log(), L"ok;cancel;");
    EXPECT_TRUE(IsWindow(dialog));
}

// The click checks IDC_CLOSE_ON_OK, and Flush lets that land before Enter. The base OnOK then
// exchanges the data and ends with IDOK, which is 1.
TEST_F(LayerDialog, BaseOnOkSavesTheDataAndEndsWithIdOk) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(gui::Click(dialog, IDC_CLOSE_ON_OK));
    gui::Flush(dialog);
    gui::PressKey(gui::FocusedWindow(dialog), VK_RETURN);
    EXPECT_EQ(ModalResult(), L"DoModal 1, destroyed 1");
}

// "x" cannot be read as the unsigned field's number. The exchange fails, the layer shows its
// whole-number message box, and OnOK never ends the dialog.
TEST_F(LayerDialog, BaseOnOkStaysOpenWhenTheDataFailsItsCheck) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(gui::Click(dialog, IDC_CLOSE_ON_OK));
    ASSERT_TRUE(gui::SetItemText(dialog, IDC_UNSIGNED, L"x"));
    gui::Flush(dialog);
    gui::PressKey(gui::FocusedWindow(dialog), VK_RETURN);
    EXPECT_NE(AnswerMessageBox().find(L"whole number"), std::wstring::npos);
    EXPECT_TRUE(IsWindow(dialog));
}

// SendNotifyMessageW returns at once for a window on another process's thread. OnClose logs and
// calls EndDialog(IDCANCEL), which gives DoModal the value 2.
TEST_F(LayerDialog, CloseBoxReachesOnClose) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(SendNotifyMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0));
    EXPECT_EQ(ModalResult(), L"DoModal 2, destroyed 1");
}

TEST_F(LayerDialog, AltF4ReachesOnClose) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(gui::PressChord(dialog, {VK_MENU, VK_F4}));
    EXPECT_EQ(ModalResult(), L"DoModal 2, destroyed 1");
}

TEST_F(LayerDialog, BindingAControlTheTemplateLacksLeavesTheDialogWorking) {
    // Here the program runs CMissingControlDialog. InitInstance never reads a destroyed flag on
    // that path, so the report always says destroyed 0.
    ASSERT_TRUE(Start(L"missing-control", L"Missing control"));
    gui::PressKey(gui::FocusedWindow(dialog), VK_RETURN);
    EXPECT_EQ(ModalResult(), L"DoModal 1, destroyed 0");
}

TEST_F(LayerDialog, WindowMessageBoxHasItsCaptionIconAndButtons) {
    ASSERT_TRUE(Start());
    ClearLog();
    ASSERT_TRUE(gui::Click(dialog, IDC_MESSAGE_BOX));
    HWND box = program.WaitForMessageBox(L"Own caption");
    ASSERT_TRUE(box);
    EXPECT_EQ(gui::MessageBoxText(box), L"Replace the settings?");
    EXPECT_TRUE(gui::MessageBoxHasIcon(box));
    EXPECT_TRUE(GetDlgItem(box, IDYES));
    EXPECT_EQ(GetWindowLongPtrW(box, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(dialog));  // owned by the dialog
    ASSERT_TRUE(gui::DismissMessageBox(box, IDNO));
    // The message box returns IDNO, which is 7, and OnMessageBox logs that value.
    EXPECT_EQ(Log(), L"box:7;");
}

}  // namespace
}  // namespace mfc_test
