/*
 * Installs the program and its libraries into a fresh temporary folder, starts it with the
 * recorder's environment variables, finds its main dialog, and then drives that dialog only
 * through window messages. Each user action sends its message and then calls Sync, so any state
 * read afterwards reflects the handled action. Messages whose arguments are pointers go through
 * RemoteBlock, which places the request in the program's own address space. Recorded calls are
 * read back from a log file in the session folder, and the destructor ends the program before
 * deleting that folder.
 */
#include "sender_session.h"

#include <commctrl.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "render_test_support.h"

namespace render_test {

namespace {

// A block of the program's memory for the messages whose arguments point to memory.
class RemoteBlock {
public:
    // Commits read-write memory in the target process; on failure m_address stays null and the
    // destructor frees nothing.
    RemoteBlock(HANDLE process, size_t size) : m_process(process) {
        m_address = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBlock() {
        if (m_address)
            VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
    }
    // Returns an address in the other process, valid only as a message argument or for Write and
    // Read, never for dereferencing here.
    void* At(size_t offset) const { return static_cast<char*>(m_address) + offset; }
    // Returns true only when the whole range was written.
    bool Write(size_t offset, const void* data, size_t size) const {
        return WriteProcessMemory(m_process, At(offset), data, size, nullptr) != FALSE;
    }
    bool Read(size_t offset, void* data, size_t size) const {
        return ReadProcessMemory(m_process, At(offset), data, size, nullptr) != FALSE;
    }

private:
    HANDLE m_process;
    void* m_address = nullptr;
};

}  // namespace

// Keeps the source's file name, taking whatever follows the last slash or backslash, or the whole
// source when there is none, and overwrites any file of that name in the folder.
bool Install(const std::wstring& source, const std::wstring& folder) {
    const size_t slash = source.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? source : source.substr(slash + 1);
    return CopyFileW(source.c_str(), (folder + L"\\" + name).c_str(), FALSE) != FALSE;
}

std::wstring MakeFolder(const wchar_t* prefix) {
    wchar_t base[MAX_PATH];
    // GetTempPathW's result ends in a backslash, so the prefix is appended directly.
    GetTempPathW(MAX_PATH, base);
    // The process id together with this per-process counter gives each session its own folder, for
    // example "<temp>\vqxRender-4321-1" and then "-2", even when several test runs share the
    // temporary folder.
    static int serial = 0;
    wchar_t folder[MAX_PATH];
    swprintf(folder, MAX_PATH, L"%ls%ls-%lu-%d", base, prefix, GetCurrentProcessId(), ++serial);
    CreateDirectoryW(folder, nullptr);
    return folder;
}

// Deletes only the files directly inside the folder, then the folder itself; RemoveDirectoryW
// succeeds only once the folder is empty.
void RemoveFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // The search also returns the "." and ".." entries, which are not files to delete.
            if (wcscmp(found.cFileName, L".") && wcscmp(found.cFileName, L".."))
                DeleteFileW((folder + L"\\" + found.cFileName).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

std::wstring ReadTextFile(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string bytes = text.str();
    // The first call only measures the converted length in UTF-16 units; an empty or missing file
    // gives 0 and an empty string.
    const int units = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0], units);
    return wide;
}

// Binary mode writes the bytes unchanged with no CR/LF translation, and truncation replaces any
// earlier content.
void WriteTextFile(const std::wstring& path, const std::string& text) {
    std::ofstream file(path.c_str(), std::ios::binary | std::ios::trunc);
    file << text;
}

SenderSession::SenderSession(const LaunchOptions& options) {
    m_folder = MakeFolder(L"vqxRender");
    Install(BinPath(L"vqxRender.exe"), m_folder);
    if (options.japaneseLibrary)
        Install(BinPath(L"vqxRes0411.dll"), m_folder);
    // The function library is either the real one or the recorder, installed under the recorder's
    // own file name.
    Install(options.realFunctionLibrary ? BinPath(L"vqxFuncLib.dll") : RecorderPath(), m_folder);
    m_log = m_folder + L"\\calls.log";

    // The program inherits this process's environment.
    auto environment = options.environment;
    // Tells the recorder where to write its log, which Calls reads.
    environment.push_back({L"VQX_RECORDER_LOG", m_log});
    for (const auto& variable : environment)
        SetEnvironmentVariableW(variable.first.c_str(), variable.second.c_str());
    const bool started = m_program.Start(m_folder + L"\\vqxRender.exe", options.argument,
                                         options.workingFolder.empty() ? m_folder : options.workingFolder);
    for (const auto& variable : environment)
        SetEnvironmentVariableW(variable.first.c_str(), nullptr);
    if (!started)
        return;
    // The dialog, visible or not yet (a box of its set-up shows before it does).
    vqx_test::gui::WaitUntil([&] {
        // The dialog is the top-level window of this process that has control 1018; set-up boxes
        // lack it and are skipped.
        std::pair<DWORD, HWND*> search(m_program.Id(), &m_dialog);
        EnumWindows(
            [](HWND window, LPARAM parameter) -> BOOL {
                auto* wanted = reinterpret_cast<std::pair<DWORD, HWND*>*>(parameter);
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                if (process != wanted->first || !GetDlgItem(window, 1018))
                    return TRUE;
                *wanted->second = window;
                // Returning FALSE stops the enumeration at the first match.
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        // Stops waiting as soon as the program has exited without showing its dialog; m_dialog
        // then stays null and Started reports false.
        return m_dialog != nullptr || !m_program.IsRunning();
    });
    if (m_dialog)
        Sync();
}

SenderSession::~SenderSession() {
    // Asks the dialog to close first and waits up to five seconds; only a program still running
    // after that is killed.
    if (m_program.IsRunning()) {
        if (m_dialog && IsWindow(m_dialog))
            PostMessageW(m_dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (!m_program.WaitForExit(5000))
            m_program.Terminate();
    }
    // Runs after the program has ended, since the running executable and its loaded libraries
    // cannot be deleted.
    RemoveFolder(m_folder);
}

std::vector<std::string> SenderSession::Calls() const {
    std::vector<std::string> lines;
    // A log that is missing, for instance after ClearCalls and before the next recorded call,
    // gives an empty list.
    std::ifstream file(m_log.c_str());
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

void SenderSession::ClearCalls() const { DeleteFileW(m_log.c_str()); }

void SenderSession::Click(int id) {
    vqx_test::gui::Click(m_dialog, id);
    // Waits until the dialog has handled the click, so the state that follows can be read
    // directly.
    Sync();
}

void SenderSession::Command(int id, int code) {
    vqx_test::gui::SendCommand(m_dialog, id, static_cast<WORD>(code));
    Sync();
}

void SenderSession::SetText(int id, const wchar_t* text) {
    vqx_test::gui::SetItemText(m_dialog, id, text);
    Sync();
}

void SenderSession::Select(int comboId, int index) {
    vqx_test::gui::SelectComboItem(m_dialog, comboId, index);
    Sync();
}

// Opens and then closes the list, waiting after each step, so the program handles both
// notifications.
void SenderSession::DropDown(int comboId) {
    vqx_test::gui::ShowComboList(m_dialog, comboId, true);
    Sync();
    vqx_test::gui::ShowComboList(m_dialog, comboId, false);
    Sync();
}

void SenderSession::Slide(int sliderId, int position) {
    vqx_test::gui::MoveSlider(m_dialog, sliderId, position);
    Sync();
}

void SenderSession::Key(int id, UINT key) {
    vqx_test::gui::PressKey(Item(id), key);
    Sync();
}

void SenderSession::SetAddress(BYTE a, BYTE b, BYTE c, BYTE d) {
    // SendMessageW to another process returns only after the control has handled the message, so
    // no Sync follows.
    SendMessageW(Item(1065), IPM_SETADDRESS, 0, static_cast<LPARAM>(MAKEIPADDRESS(a, b, c, d)));
}

void SenderSession::ClearAddress() { SendMessageW(Item(1065), IPM_CLEARADDRESS, 0, 0); }

void SenderSession::ListSelect(int item) {
    vqx_test::gui::ListViewSelect(Item(1053), item);
    Sync();
}

// A linear search in list order, so the first of several equal titles wins.
int SenderSession::ListFind(const std::wstring& title) const {
    for (int i = 0; i < ListCount(); ++i)
        if (ListText(i, 1) == title)
            return i;
    return -1;
}

int SenderSession::ColumnWidth(int column) const {
    // The width comes back as the return value, so no memory in the program is needed.
    return static_cast<int>(SendMessageW(Item(1053), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

std::wstring SenderSession::ColumnText(int column) const {
    constexpr int kUnits = 256;
    // One block holds the LVCOLUMNW at offset 0 followed by a 256-unit text buffer, whose address
    // in the program goes into pszText.
    RemoteBlock block(m_program.Handle(), sizeof(LVCOLUMNW) + kUnits * sizeof(wchar_t));
    LVCOLUMNW request = {};
    request.mask = LVCF_TEXT;
    request.pszText = static_cast<wchar_t*>(block.At(sizeof(LVCOLUMNW)));
    request.cchTextMax = kUnits;
    block.Write(0, &request, sizeof request);
    if (!SendMessageW(Item(1053), LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(block.At(0))))
        return L"<none>";
    wchar_t text[kUnits] = L"";
    // Reads one unit less than the buffer, so the last local unit stays zero and the text is
    // terminated even when the remote one is not.
    block.Read(sizeof(LVCOLUMNW), text, sizeof text - sizeof(wchar_t));
    return text;
}

bool SenderSession::NoBox() const {
    // Any dialog-class window of the program other than the main dialog counts as a box.
    for (HWND window : m_program.Windows(L"#32770"))
        if (window != m_dialog)
            return false;
    return true;
}

bool SenderSession::WaitForBox(ShownBox& box, DWORD ms) const {
    HWND found = nullptr;
    vqx_test::gui::WaitUntil(
        [&] {
            for (HWND window : m_program.Windows(L"#32770"))
                if (window != m_dialog)
                    found = window;
            return found != nullptr;
        },
        ms);
    if (!found)
        return false;
    Sleep(100);  // the box finishes its set-up
    box.window = found;
    box.caption = vqx_test::gui::Text(found);
    // Only a box that has a control with id 0xFFFF has its text read as a message box's; any other
    // dialog gets empty text.
    box.text = GetDlgItem(found, 0xFFFF) ? vqx_test::gui::MessageBoxText(found) : std::wstring();
    box.hasIcon = false;
    for (int i = 0; HWND control = vqx_test::gui::FindDescendant(found, L"Static", i); ++i) {
        const LONG style = GetWindowLongW(control, GWL_STYLE);
        // An icon counts only when it is a visible icon-style static that actually holds an icon.
        if ((style & SS_TYPEMASK) == SS_ICON && (style & WS_VISIBLE) && SendMessageW(control, STM_GETICON, 0, 0))
            box.hasIcon = true;
    }
    return true;
}

void SenderSession::Dismiss(const ShownBox& box, int button) const {
    if (!vqx_test::gui::DismissMessageBox(box.window, button)) {
        // When the driver cannot dismiss the box, the button's command is posted directly, and the
        // wait lasts until the window is destroyed.
        PostMessageW(box.window, WM_COMMAND, static_cast<WPARAM>(button), 0);
        vqx_test::gui::WaitUntil([&] { return !IsWindow(box.window); });
    }
    Sync();
}

void SenderSession::ChooseFile(const ShownBox& box, const std::wstring& path) const {
    // The file name field: the first edit control of the dialog.
    for (int i = 0; HWND edit = vqx_test::gui::FindDescendant(box.window, L"Edit", i); ++i) {
        // Hidden edit controls are skipped; if none is visible, the dialog is still confirmed with
        // OK.
        if (IsWindowVisible(edit)) {
            vqx_test::gui::SetText(edit, path);
            break;
        }
    }
    Dismiss(box, IDOK);
}

bool SenderSession::Close(DWORD* exitCode) {
    PostMessageW(m_dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Returns false when the program is still running after ten seconds.
    return m_program.WaitForExit(10000, exitCode);
}

}  // namespace render_test
