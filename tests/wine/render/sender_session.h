#pragma once
// Drives a running vqxRender.exe as its user would, through the shared GUI driver: the program is installed
// into a folder of its own (with the recording stand-in of the function library, or the real one, and with
// or without its Japanese library), started, and reached only through window messages.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "gui_driver.h"

namespace render_test {

struct LaunchOptions {
    bool japaneseLibrary = true;
    bool realFunctionLibrary = false;
    std::wstring argument;  // the command line after the program name
    std::wstring workingFolder;  // the program's current folder; empty: the folder it is installed in
    // Variables for the program's environment (the recorder's answers).
    std::vector<std::pair<std::wstring, std::wstring>> environment;
};

// A message box (or another dialog) that the program shows.
struct ShownBox {
    HWND window = nullptr;
    std::wstring caption;
    std::wstring text;  // the message text; empty for a dialog that is not a message box
    bool hasIcon = false;
};

class SenderSession {
public:
    explicit SenderSession(const LaunchOptions& options = LaunchOptions());
    ~SenderSession();
    SenderSession(const SenderSession&) = delete;
    SenderSession& operator=(const SenderSession&) = delete;

    bool Started() const { return m_dialog != nullptr; }
    HWND Dialog() const { return m_dialog; }
    HANDLE Process() const { return m_program.Handle(); }
    const std::wstring& Folder() const { return m_folder; }
    // The recorder's log of calls into the function library, one line each.
    std::vector<std::string> Calls() const;
    void ClearCalls() const;

    HWND Item(int id) const { return GetDlgItem(m_dialog, id); }
    std::wstring Text(int id) const { return vqx_test::gui::ItemText(m_dialog, id); }
    std::wstring Title() const { return vqx_test::gui::Text(m_dialog); }
    bool Enabled(int id) const { return vqx_test::gui::IsEnabled(m_dialog, id); }
    bool Visible(int id) const { return vqx_test::gui::IsVisible(m_dialog, id); }
    bool Checked(int id) const { return vqx_test::gui::CheckState(m_dialog, id) == BST_CHECKED; }

    // User actions; each returns once the program has handled it or shows a box.
    void Click(int id);
    void Command(int id, int code = BN_CLICKED);
    void SetText(int id, const wchar_t* text);
    void Select(int comboId, int index);
    void DropDown(int comboId);
    void Slide(int sliderId, int position);
    void Key(int id, UINT key);
    void SetAddress(BYTE a, BYTE b, BYTE c, BYTE d);
    void ClearAddress();

    int Selection(int comboId) const { return vqx_test::gui::ComboSelection(m_dialog, comboId); }
    std::vector<std::wstring> Items(int comboId) const { return vqx_test::gui::ComboItems(m_dialog, comboId); }
    int Position(int sliderId) const { return vqx_test::gui::SliderPosition(m_dialog, sliderId); }
    int Address(DWORD* address) const { return vqx_test::gui::IpAddress(Item(1065), address); }

    // The window list (list view 1053).
    int ListCount() const { return vqx_test::gui::ListViewCount(Item(1053)); }
    std::wstring ListText(int item, int column) const { return vqx_test::gui::ListViewText(Item(1053), item, column); }
    int ListSelection() const { return vqx_test::gui::ListViewSelection(Item(1053)); }
    void ListSelect(int item);
    // The first item whose column 1 (the title) is this text; -1 for none.
    int ListFind(const std::wstring& title) const;
    int ColumnWidth(int column) const;
    std::wstring ColumnText(int column) const;

    // A box the program shows now, other than the main dialog; waits up to `ms`.
    bool WaitForBox(ShownBox& box, DWORD ms = 5000) const;
    void Dismiss(const ShownBox& box, int button = IDOK) const;
    // Enters a path into a file dialog and confirms it.
    void ChooseFile(const ShownBox& box, const std::wstring& path) const;
    bool NoBox() const;

    void Sync() const { vqx_test::gui::Flush(m_dialog); }
    // Ends the program by its close box; true when it exits, with its exit code.
    bool Close(DWORD* exitCode = nullptr);

private:
    vqx_test::gui::Program m_program;
    HWND m_dialog = nullptr;
    std::wstring m_folder;
    std::wstring m_log;
};

// Copies a file into `folder`.
bool Install(const std::wstring& source, const std::wstring& folder);
// A new empty folder under the run's temporary folder, and its removal.
std::wstring MakeFolder(const wchar_t* prefix);
void RemoveFolder(const std::wstring& folder);
std::wstring ReadTextFile(const std::wstring& path);
void WriteTextFile(const std::wstring& path, const std::string& text);

}  // namespace render_test
