#pragma once
// Drives a running vqxRender.exe as its user would: the program is installed into a folder of its own
// (with the recording stand-in of the function library, or the real one, and with or without its Japanese
// library), started, and reached only through window messages.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace render_test {

struct LaunchOptions {
    bool japaneseLibrary = true;
    bool realFunctionLibrary = false;
    std::wstring argument;  // the command line after the program name
    // Variables for the program's environment (LANG selects the system locale under Wine).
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
    HANDLE Process() const { return m_process.hProcess; }
    const std::wstring& Folder() const { return m_folder; }
    // The recorder's log of calls into the function library, one line each.
    std::vector<std::string> Calls() const;
    void ClearCalls() const;

    HWND Item(int id) const { return GetDlgItem(m_dialog, id); }
    std::wstring Text(int id) const;
    std::wstring Title() const;
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    bool Visible(int id) const { return (GetWindowLongW(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    bool Checked(int id) const;

    // User actions; each waits until the program has handled it (or shows a box).
    void Click(int id);                       // a visible button: BM_CLICK
    void Command(int id, int code = BN_CLICKED);  // the notification a control sends its parent
    void SetText(int id, const wchar_t* text);
    void Select(int comboId, int index);      // selection and CBN_SELCHANGE
    void DropDown(int comboId);               // opens and closes the list (CBN_DROPDOWN)
    void Slide(int sliderId, int position);   // position and WM_HSCROLL
    void Key(int id, WPARAM key);             // a key pressed in a control
    void SetAddress(BYTE a, BYTE b, BYTE c, BYTE d);
    void ClearAddress();

    // Combo boxes.
    int Selection(int comboId) const;
    std::vector<std::wstring> Items(int comboId) const;
    // The slider position.
    int Position(int sliderId) const;
    // The address control's filled fields and address.
    int Address(DWORD* address) const;

    // The window list (list view 1053), through memory of the program's process.
    int ListCount() const;
    std::wstring ListText(int item, int column) const;
    int ListSelection() const;
    void ListSelect(int item);
    int ColumnWidth(int column) const;
    std::wstring ColumnText(int column) const;

    // A box the program shows now, other than the main dialog; waits up to `ms`.
    bool WaitForBox(ShownBox& box, DWORD ms = 5000) const;
    void Dismiss(const ShownBox& box, int button = IDOK) const;
    // Enters a path into a file dialog and confirms it.
    void ChooseFile(const ShownBox& box, const std::wstring& path) const;
    // No box open now.
    bool NoBox() const;

    // Waits until the program has handled what was sent or posted before.
    void Sync() const;
    // Ends the program by its close box; true when it exits, with its exit code.
    bool Close(DWORD* exitCode = nullptr);

private:
    HWND FindDialog(DWORD ms) const;

    PROCESS_INFORMATION m_process = {};
    HWND m_dialog = nullptr;
    std::wstring m_folder;
    std::wstring m_log;
};

// Copies a file into `folder`.
bool Install(const std::wstring& source, const std::wstring& folder);
// A new empty folder under the run's temporary folder.
std::wstring MakeFolder(const wchar_t* prefix);
void RemoveFolder(const std::wstring& folder);
std::wstring ReadTextFile(const std::wstring& path);
void WriteTextFile(const std::wstring& path, const std::string& text);

}  // namespace render_test
