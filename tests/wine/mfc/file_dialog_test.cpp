// The file dialogs: opened by the program, answered and dismissed by the test.
#include <cstdio>

#include "layer_dialog.h"

namespace mfc_test {
namespace {

class FileDialog : public LayerDialog {
protected:
    // The program's file dialog: its top-level dialog window other than the test dialog.
    HWND WaitForFileDialog() {
        HWND found = nullptr;
        gui::WaitUntil([&] {
            for (HWND window : program.Windows(L"#32770")) {
                if (window != dialog) found = window;
            }
            return found != nullptr;
        });
        if (found) gui::Flush(found);
        return found;
    }

    // Types the path into the dialog's file-name box and presses its OK button.
    static bool ChooseFile(HWND fileDialog, const std::wstring& path) {
        HWND name = gui::FindDescendant(fileDialog, L"Edit");
        return name && gui::SetText(name, path) && gui::Click(fileDialog, IDOK);
    }
};

std::wstring TemporaryIni(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

TEST_F(FileDialog, CancelGivesIdCancelAndNoPath) {
    ASSERT_TRUE(Start());
    ClearLog();
    ASSERT_TRUE(gui::Click(dialog, IDC_OPEN_FILE));
    HWND fileDialog = WaitForFileDialog();
    ASSERT_TRUE(fileDialog);
    EXPECT_TRUE(gui::SaveScreenshot(nullptr, gui::ScreenshotPath(L"mfc_open_file_dialog.png")));
    ASSERT_TRUE(gui::Click(fileDialog, IDCANCEL));
    EXPECT_TRUE(gui::WaitUntil([&] { return Log() == L"open:2:;"; })) << "log: " << Log().size();
}

TEST_F(FileDialog, OpenGivesTheChosenExistingFile) {
    std::wstring path = TemporaryIni(L"mfc_open_test.ini");
    FILE* file = _wfopen(path.c_str(), L"w");
    ASSERT_TRUE(file);
    fclose(file);
    ASSERT_TRUE(Start());
    ClearLog();
    ASSERT_TRUE(gui::Click(dialog, IDC_OPEN_FILE));
    HWND fileDialog = WaitForFileDialog();
    ASSERT_TRUE(fileDialog);
    ASSERT_TRUE(ChooseFile(fileDialog, path));
    EXPECT_TRUE(gui::WaitUntil([&] { return Log() == L"open:1:" + path + L";"; }));
    _wremove(path.c_str());
}

TEST_F(FileDialog, SaveOverAnExistingFileAsksFirstAndAddsTheDefaultExtension) {
    std::wstring path = TemporaryIni(L"mfc_save_test.ini");
    FILE* file = _wfopen(path.c_str(), L"w");
    ASSERT_TRUE(file);
    fclose(file);
    ASSERT_TRUE(Start());
    ClearLog();
    ASSERT_TRUE(gui::Click(dialog, IDC_SAVE_FILE));
    HWND fileDialog = WaitForFileDialog();
    ASSERT_TRUE(fileDialog);
    std::wstring withoutExtension = path.substr(0, path.size() - 4);
    ASSERT_TRUE(ChooseFile(fileDialog, withoutExtension));
    // The overwrite question: a further dialog window of the program.
    HWND question = nullptr;
    ASSERT_TRUE(gui::WaitUntil([&] {
        for (HWND window : program.Windows(L"#32770")) {
            if (window != dialog && window != fileDialog) question = window;
        }
        return question != nullptr;
    }));
    EXPECT_FALSE(gui::MessageBoxText(question).empty());
    ASSERT_TRUE(gui::DismissMessageBox(question, IDYES));
    EXPECT_TRUE(gui::WaitUntil([&] { return Log() == L"saveas:1:" + path + L";"; }));
    _wremove(path.c_str());
}

}  // namespace
}  // namespace mfc_test
