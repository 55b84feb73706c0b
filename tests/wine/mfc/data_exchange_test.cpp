// UpdateData both ways for each exchange kind, and a failed check: the prompt, the focus on the control and
// the exchange stopped there.
#include "layer_dialog.h"

namespace mfc_test {
namespace {

TEST_F(LayerDialog, UpdateDataFalseWritesEveryMemberIntoItsControl) {
    ASSERT_TRUE(Start());
    ClearLog();
    ASSERT_TRUE(gui::Click(dialog, IDC_LOAD_DATA));
    EXPECT_EQ(Log(), L"load;");
    EXPECT_EQ(gui::ItemText(dialog, IDC_UNSIGNED), L"77");
    EXPECT_EQ(gui::ItemText(dialog, IDC_SIGNED), L"-7");
    EXPECT_EQ(gui::ComboSelection(dialog, IDC_COMBO), 2);
    EXPECT_EQ(gui::ItemText(dialog, IDC_LATER), L"9");
}

TEST_F(LayerDialog, UpdateDataTrueReadsEveryControlIntoItsMember) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(gui::SetItemText(dialog, IDC_UNSIGNED, L"1200"));
    ASSERT_TRUE(gui::SetItemText(dialog, IDC_SIGNED, L" -50 "));
    ASSERT_TRUE(gui::SelectComboItem(dialog, IDC_COMBO, 3));
    ASSERT_TRUE(gui::SetItemText(dialog, IDC_LATER, L"4294967295"));
    gui::Flush(dialog);
    ClearLog();
    ASSERT_TRUE(gui::Click(dialog, IDC_SAVE_DATA));
    EXPECT_EQ(Log(), L"save:1:1200:-50:3:4294967295;");
}

TEST_F(LayerDialog, ComboItemsComeFromTheTemplatesInitialData) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(gui::ComboItems(dialog, IDC_COMBO),
              (std::vector<std::wstring>{L"alpha", L"beta", L"gamma", L"delta"}));
    EXPECT_EQ(gui::ComboSelection(dialog, IDC_COMBO), 0);  // UpdateData(FALSE) of the initial member
}

struct FailureCase {
    const char* label;
    int control;
    const wchar_t* text;       // put into the control; null: the combo box loses its selection
    const wchar_t* prompt;     // part of the message box's text
    const wchar_t* membersLog; // what the members hold after the failed exchange
};

// The members start as the Load button sets them (77, -7, 2, 9); the later edit holds 12 when saving, so a
// member that changed to 12 would show an exchange that went on past the failure.
const FailureCase kFailureCases[] = {
    {"unsigned not a number", IDC_UNSIGNED, L"12a", L"whole number of 0 or more", L"save:0:77:-7:2:9;"},
    {"unsigned negative", IDC_UNSIGNED, L"-1", L"whole number of 0 or more", L"save:0:77:-7:2:9;"},
    {"unsigned empty", IDC_UNSIGNED, L"", L"whole number of 0 or more", L"save:0:77:-7:2:9;"},
    {"unsigned above the range", IDC_UNSIGNED, L"1201", L"from 0 to 1200", L"save:0:1201:-7:2:9;"},
    {"unsigned beyond 32 bits", IDC_UNSIGNED, L"4294967296", L"whole number of 0 or more", L"save:0:77:-7:2:9;"},
    {"signed not a number", IDC_SIGNED, L"--3", L"Please enter a whole number.", L"save:0:5:-7:2:9;"},
    {"signed below the range", IDC_SIGNED, L"-51", L"from -50 to 50", L"save:0:5:-51:2:9;"},
    {"combo without selection", IDC_COMBO, nullptr, L"from 0 to 3", L"save:0:5:3:-1:9;"},
};

class FailedValidation : public LayerDialog, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedValidation, PromptsFocusesTheControlAndStopsThere) {
    const FailureCase& c = GetParam();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(gui::Click(dialog, IDC_LOAD_DATA));
    ASSERT_TRUE(gui::SetItemText(dialog, IDC_UNSIGNED, L"5"));
    ASSERT_TRUE(gui::SetItemText(dialog, IDC_SIGNED, L"3"));
    ASSERT_TRUE(gui::SetItemText(dialog, IDC_LATER, L"12"));
    if (c.text) {
        ASSERT_TRUE(gui::SetItemText(dialog, c.control, c.text));
    } else {
        SendMessageW(gui::Item(dialog, c.control), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    ClearLog();
    ASSERT_TRUE(gui::Click(dialog, IDC_SAVE_DATA));
    std::wstring prompt = AnswerMessageBox();
    EXPECT_NE(prompt.find(c.prompt), std::wstring::npos) << "prompt: " << std::string(prompt.begin(), prompt.end());
    EXPECT_EQ(Log(), c.membersLog);
    // Under Wine the end of the box can leave the dialog inactive; activated, it shows where its focus is.
    gui::Activate(dialog);
    EXPECT_EQ(gui::FocusedWindow(dialog), gui::Item(dialog, c.control));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedValidation, ::testing::ValuesIn(kFailureCases),
                         CaseName<FailureCase>);

}  // namespace
}  // namespace mfc_test
