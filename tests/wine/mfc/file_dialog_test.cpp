// The file dialogs: opened by the program, answered and dismissed by the test.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "layer_dialog.h"

namespace mfc_test {
namespace {

class FileDialog : public LayerDialog {
protected:
    void TearDown() override {
        for (const auto& path : m_files) _wremove(path.c_str());
    }

    // A file in the temporary folder (removed after the test); made empty when `create` is set.
    std::wstring TemporaryFile(const wchar_t* name, bool create) {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        std::wstring path = std::wstring(folder) + name;
        if (create) {
            FILE* file = _wfopen(path.c_str(), L"w");
            EXPECT_TRUE(file);
            if (file) fclose(file);
        }
        m_files.push_back(path);
        return path;
    }

    // Starts the program and clicks the button that opens a file dialog; that dialog's window.
    HWND OpenFileDialog(int button) {
        if (!Start()) return nullptr;
        ClearLog();
        if (!gui::Click(dialog, button)) return nullptr;
        return WaitForNewDialog({dialog});
    }

    // A dialog-class window of the program other than those known.
    HWND WaitForNewDialog(const std::vector<HWND>& known) {
        HWND found = nullptr;
        gui::WaitUntil([&] {
            for (HWND window : program.Windows(L"#32770")) {
                if (std::find(known.begin(), known.end(), window) == known.end()) found = window;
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

    bool LogBecomes(const std::wstring& expected) {
        return gui::WaitUntil([&] { return Log() == expected; });
    }

private:
    std::vector<std::wstring> m_files;
};

TEST_F(FileDialog, CancelGivesIdCancelAndNoPath) {
    HWND fileDialog = OpenFileDialog(IDC_OPEN_FILE);
    ASSERT_TRUE(fileDialog);
    EXPECT_TRUE(gui::SaveScreenshot(nullptr, gui::ScreenshotPath(L"mfc_open_file_dialog.png")));
    ASSERT_TRUE(gui::Click(fileDialog, IDCANCEL));
    EXPECT_TRUE(LogBecomes(L"open:2:;"));
}

TEST_F(FileDialog, OpenGivesTheChosenExistingFile) {
    std::wstring path = TemporaryFile(L"mfc_open_test.ini", true);
    HWND fileDialog = OpenFileDialog(IDC_OPEN_FILE);
    ASSERT_TRUE(fileDialog);
    ASSERT_TRUE(ChooseFile(fileDialog, path));
    EXPECT_TRUE(LogBecomes(L"open:1:" + path + L";"));
}

TEST_F(FileDialog, SaveOverAnExistingFileAsksFirstAndAddsTheDefaultExtension) {
    std::wstring path = TemporaryFile(L"mfc_save_test.ini", true);
    HWND fileDialog = OpenFileDialog(IDC_SAVE_FILE);
    ASSERT_TRUE(fileDialog);
    ASSERT_TRUE(ChooseFile(fileDialog, path.substr(0, path.size() - 4)));
    HWND question = WaitForNewDialog({dialog, fileDialog});
    ASSERT_TRUE(question);
    EXPECT_FALSE(gui::MessageBoxText(question).empty());
    ASSERT_TRUE(gui::DismissMessageBox(question, IDYES));
    EXPECT_TRUE(LogBecomes(L"saveas:1:" + path + L";"));
}

TEST_F(FileDialog, SaveToANewFileAsksNothing) {
    std::wstring path = TemporaryFile(L"mfc_new_file.ini", false);
    HWND fileDialog = OpenFileDialog(IDC_SAVE_FILE);
    ASSERT_TRUE(fileDialog);
    ASSERT_TRUE(ChooseFile(fileDialog, path));
    EXPECT_TRUE(LogBecomes(L"saveas:1:" + path + L";"));
}

}  // namespace
}  // namespace mfc_test
