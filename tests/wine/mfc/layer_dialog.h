#pragma once
// The layer's test dialog program, started for one test and driven through the GUI driver.
#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "gui_driver.h"
#include "test_dialog_ids.h"

namespace mfc_test {

namespace gui = vqx_test::gui;

constexpr const wchar_t* kDialogTitle = L"Layer test";
constexpr const wchar_t* kAppName = L"mfc_test_dialog";  // the caption of the layer's message boxes

inline std::wstring ProgramPath() { return gui::ExecutableFolder() + L"mfc_test_dialog.exe"; }

class LayerDialog : public ::testing::Test {
protected:
    // Starts the program with these arguments; the dialog's window, or null.
    HWND Start(const std::wstring& arguments = L"", const wchar_t* title = kDialogTitle) {
        gui::UseWineFramedWindows(L"mfc_test_dialog.exe");
        if (!program.Start(ProgramPath(), arguments)) return nullptr;
        dialog = program.WaitForWindow(L"#32770", title);
        if (dialog) gui::Flush(dialog);
        return dialog;
    }

    std::wstring Log() {
        gui::Flush(dialog);
        return gui::ItemText(dialog, IDC_LOG);
    }

    void ClearLog() { gui::SetItemText(dialog, IDC_LOG, L""); }

    // Waits for the layer's message box, reads its text and dismisses it with OK.
    std::wstring AnswerMessageBox() {
        HWND box = program.WaitForMessageBox(kAppName);
        if (!box) return L"(no message box)";
        std::wstring text = gui::MessageBoxText(box);
        gui::DismissMessageBox(box, IDOK);
        return text;
    }

    // After the dialog has ended: the program's report of DoModal's result; the program then exits.
    std::wstring ModalResult() {
        std::wstring text = AnswerMessageBox();
        DWORD exitCode = 0;
        EXPECT_TRUE(program.WaitForExit(gui::kWindowTimeoutMs, &exitCode));
        EXPECT_EQ(exitCode, 0u);
        return text;
    }

    gui::Program program;
    HWND dialog = nullptr;
};

}  // namespace mfc_test
