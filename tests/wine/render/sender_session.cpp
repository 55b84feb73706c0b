#include "sender_session.h"

#include <commctrl.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "render_test_support.h"

namespace render_test {

namespace {

constexpr DWORD kHandleTimeoutMs = 20000;

// A block of the program's memory for the messages whose arguments point to memory.
class RemoteBlock {
public:
    RemoteBlock(HANDLE process, size_t size) : m_process(process) {
        m_address = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteBlock() {
        if (m_address)
            VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
    }
    void* At(size_t offset) const { return static_cast<char*>(m_address) + offset; }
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

struct FindContext {
    DWORD processId;
    HWND exclude;
    HWND found;
};

std::wstring WindowText(HWND window) {
    wchar_t text[2048] = L"";
    SendMessageTimeoutW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kHandleTimeoutMs,
                        nullptr);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

BOOL CALLBACK FindProcessDialog(HWND window, LPARAM parameter) {
    auto* context = reinterpret_cast<FindContext*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != context->processId || window == context->exclude || !IsWindowVisible(window))
        return TRUE;
    if (ClassOf(window) != L"#32770")
        return TRUE;
    context->found = window;
    return FALSE;
}

// Environment block of this process with `extra` set on top (UTF-16, sorted is not required by Wine).
std::wstring Environment(const std::vector<std::pair<std::wstring, std::wstring>>& extra) {
    std::wstring block;
    wchar_t* current = GetEnvironmentStringsW();
    for (const wchar_t* p = current; *p; p += wcslen(p) + 1) {
        std::wstring entry = p;
        bool replaced = false;
        for (const auto& e : extra)
            if (_wcsnicmp(entry.c_str(), (e.first + L"=").c_str(), e.first.size() + 1) == 0)
                replaced = true;
        if (!replaced)
            block += entry + L'\0';
    }
    FreeEnvironmentStringsW(current);
    for (const auto& e : extra)
        block += e.first + L"=" + e.second + L'\0';
    block += L'\0';
    return block;
}

std::vector<std::thread>& PendingDeliveries() {
    static std::vector<std::thread> pending;
    return pending;
}

}  // namespace

bool Install(const std::wstring& source, const std::wstring& folder) {
    const size_t slash = source.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? source : source.substr(slash + 1);
    return CopyFileW(source.c_str(), (folder + L"\\" + name).c_str(), FALSE) != FALSE;
}

std::wstring MakeFolder(const wchar_t* prefix) {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    static int serial = 0;
    wchar_t folder[MAX_PATH];
    swprintf(folder, MAX_PATH, L"%ls%ls-%lu-%d", base, prefix, GetCurrentProcessId(), ++serial);
    CreateDirectoryW(folder, nullptr);
    return folder;
}

void RemoveFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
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
    const int units = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0], units);
    return wide;
}

void WriteTextFile(const std::wstring& path, const std::string& text) {
    std::ofstream file(path.c_str(), std::ios::binary | std::ios::trunc);
    file << text;
}

SenderSession::SenderSession(const LaunchOptions& options) {
    m_folder = MakeFolder(L"vqxRender");
    Install(BinPath(L"vqxRender.exe"), m_folder);
    if (options.japaneseLibrary)
        Install(BinPath(L"vqxRes0411.dll"), m_folder);
    Install(options.realFunctionLibrary ? BinPath(L"vqxFuncLib.dll") : RecorderPath(), m_folder);
    m_log = m_folder + L"\\calls.log";

    auto environment = options.environment;
    environment.push_back({L"VQX_RECORDER_LOG", m_log});
    const std::wstring block = Environment(environment);
    std::wstring commandLine = L"\"" + m_folder + L"\\vqxRender.exe\"";
    if (!options.argument.empty())
        commandLine += L" " + options.argument;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        const_cast<wchar_t*>(block.c_str()), m_folder.c_str(), &startup, &m_process))
        return;
    m_dialog = FindDialog(kHandleTimeoutMs);
    Sync();
}

SenderSession::~SenderSession() {
    if (m_process.hProcess) {
        if (m_dialog && IsWindow(m_dialog))
            PostMessageW(m_dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (WaitForSingleObject(m_process.hProcess, 5000) != WAIT_OBJECT_0) {
            TerminateProcess(m_process.hProcess, 1);
            WaitForSingleObject(m_process.hProcess, 5000);
        }
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
    }
    for (std::thread& t : PendingDeliveries())
        if (t.joinable())
            t.join();
    PendingDeliveries().clear();
    RemoveFolder(m_folder);
}

HWND SenderSession::FindDialog(DWORD ms) const {
    const DWORD deadline = GetTickCount() + ms;
    do {
        HWND found = nullptr;
        std::pair<DWORD, HWND*> context(m_process.dwProcessId, &found);
        EnumWindows(
            [](HWND window, LPARAM parameter) -> BOOL {
                auto* search = reinterpret_cast<std::pair<DWORD, HWND*>*>(parameter);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == search->first && GetDlgItem(window, 1018)) {
                    *search->second = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&context));
        if (found)
            return found;
        Sleep(50);
    } while (GetTickCount() < deadline && WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT);
    return nullptr;
}

std::vector<std::string> SenderSession::Calls() const {
    std::vector<std::string> lines;
    std::ifstream file(m_log.c_str());
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

void SenderSession::ClearCalls() const { DeleteFileW(m_log.c_str()); }

std::wstring SenderSession::Text(int id) const { return WindowText(Item(id)); }

std::wstring SenderSession::Title() const { return WindowText(m_dialog); }

bool SenderSession::Checked(int id) const {
    return SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SenderSession::Sync() const {
    if (!m_dialog)
        return;
    for (int i = 0; i < 2; ++i) {
        Sleep(20);
        SendMessageTimeoutW(m_dialog, WM_NULL, 0, 0, SMTO_NORMAL, kHandleTimeoutMs, nullptr);
    }
}

bool SenderSession::NoBox() const {
    FindContext context{m_process.dwProcessId, m_dialog, nullptr};
    EnumWindows(FindProcessDialog, reinterpret_cast<LPARAM>(&context));
    return context.found == nullptr;
}

// Sends the message from a thread of its own, so that a box the handler shows does not block the test;
// returns when the handler has returned or a box is up.
static void Deliver(const SenderSession& session, HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread sender([=] {
        SendMessageW(target, message, wParam, lParam);
        *done = true;
    });
    const DWORD deadline = GetTickCount() + kHandleTimeoutMs;
    while (!*done && session.NoBox() && GetTickCount() < deadline)
        Sleep(10);
    if (*done)
        sender.join();
    else
        PendingDeliveries().push_back(std::move(sender));
}

void SenderSession::Click(int id) { Deliver(*this, Item(id), BM_CLICK, 0, 0); }

void SenderSession::Command(int id, int code) {
    Deliver(*this, m_dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Item(id)));
}

void SenderSession::SetText(int id, const wchar_t* text) {
    SendMessageTimeoutW(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kHandleTimeoutMs,
                        nullptr);
}

void SenderSession::Select(int comboId, int index) {
    SendMessageW(Item(comboId), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Command(comboId, CBN_SELCHANGE);
}

void SenderSession::DropDown(int comboId) {
    Deliver(*this, Item(comboId), CB_SHOWDROPDOWN, TRUE, 0);
    Deliver(*this, Item(comboId), CB_SHOWDROPDOWN, FALSE, 0);
}

void SenderSession::Slide(int sliderId, int position) {
    SendMessageW(Item(sliderId), TBM_SETPOS, TRUE, position);
    Deliver(*this, m_dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
            reinterpret_cast<LPARAM>(Item(sliderId)));
}

void SenderSession::Key(int id, WPARAM key) {
    PostMessageW(Item(id), WM_KEYDOWN, key, 1);
    PostMessageW(Item(id), WM_KEYUP, key, 1 | (3u << 30));
    Sleep(100);
    Sync();
}

void SenderSession::SetAddress(BYTE a, BYTE b, BYTE c, BYTE d) {
    SendMessageW(Item(1065), IPM_SETADDRESS, 0, static_cast<LPARAM>(MAKEIPADDRESS(a, b, c, d)));
}

void SenderSession::ClearAddress() { SendMessageW(Item(1065), IPM_CLEARADDRESS, 0, 0); }

int SenderSession::Selection(int comboId) const {
    return static_cast<int>(SendMessageW(Item(comboId), CB_GETCURSEL, 0, 0));
}

std::vector<std::wstring> SenderSession::Items(int comboId) const {
    std::vector<std::wstring> items;
    const int count = static_cast<int>(SendMessageW(Item(comboId), CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        SendMessageW(Item(comboId), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

int SenderSession::Position(int sliderId) const {
    return static_cast<int>(SendMessageW(Item(sliderId), TBM_GETPOS, 0, 0));
}

int SenderSession::Address(DWORD* address) const {
    RemoteBlock block(m_process.hProcess, sizeof(DWORD));
    const int filled = static_cast<int>(SendMessageW(Item(1065), IPM_GETADDRESS, 0,
                                                     reinterpret_cast<LPARAM>(block.At(0))));
    if (address)
        block.Read(0, address, sizeof(DWORD));
    return filled;
}

int SenderSession::ListCount() const { return static_cast<int>(SendMessageW(Item(1053), LVM_GETITEMCOUNT, 0, 0)); }

std::wstring SenderSession::ListText(int item, int column) const {
    constexpr int kUnits = 1024;
    RemoteBlock block(m_process.hProcess, sizeof(LVITEMW) + kUnits * sizeof(wchar_t));
    LVITEMW request = {};
    request.iSubItem = column;
    request.pszText = static_cast<wchar_t*>(block.At(sizeof(LVITEMW)));
    request.cchTextMax = kUnits;
    block.Write(0, &request, sizeof request);
    const int length = static_cast<int>(SendMessageW(Item(1053), LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                                                     reinterpret_cast<LPARAM>(block.At(0))));
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        block.Read(sizeof(LVITEMW), &text[0], static_cast<size_t>(length) * sizeof(wchar_t));
    return text;
}

int SenderSession::ListSelection() const {
    return static_cast<int>(SendMessageW(Item(1053), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void SenderSession::ListSelect(int item) {
    RemoteBlock block(m_process.hProcess, sizeof(LVITEMW));
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    block.Write(0, &state, sizeof state);
    SendMessageW(Item(1053), LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(block.At(0)));
}

int SenderSession::ColumnWidth(int column) const {
    return static_cast<int>(SendMessageW(Item(1053), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

std::wstring SenderSession::ColumnText(int column) const {
    constexpr int kUnits = 256;
    RemoteBlock block(m_process.hProcess, sizeof(LVCOLUMNW) + kUnits * sizeof(wchar_t));
    LVCOLUMNW request = {};
    request.mask = LVCF_TEXT;
    request.pszText = static_cast<wchar_t*>(block.At(sizeof(LVCOLUMNW)));
    request.cchTextMax = kUnits;
    block.Write(0, &request, sizeof request);
    if (!SendMessageW(Item(1053), LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(block.At(0))))
        return L"<none>";
    wchar_t text[kUnits] = L"";
    block.Read(sizeof(LVCOLUMNW), text, sizeof text - sizeof(wchar_t));
    return text;
}

bool SenderSession::WaitForBox(ShownBox& box, DWORD ms) const {
    const DWORD deadline = GetTickCount() + ms;
    do {
        FindContext context{m_process.dwProcessId, m_dialog, nullptr};
        EnumWindows(FindProcessDialog, reinterpret_cast<LPARAM>(&context));
        if (context.found) {
            Sleep(100);  // let the box finish its set-up
            box.window = context.found;
            box.caption = WindowText(context.found);
            HWND text = GetDlgItem(context.found, 0xFFFF);
            box.text = text ? WindowText(text) : std::wstring();
            box.hasIcon = false;
            for (HWND child = GetWindow(context.found, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                const LONG style = GetWindowLongW(child, GWL_STYLE);
                if (ClassOf(child) == L"Static" && (style & SS_TYPEMASK) == SS_ICON && (style & WS_VISIBLE) &&
                    SendMessageW(child, STM_GETICON, 0, 0))
                    box.hasIcon = true;
            }
            return true;
        }
        Sleep(20);
    } while (GetTickCount() < deadline);
    return false;
}

void SenderSession::Dismiss(const ShownBox& box, int button) const {
    if (HWND control = GetDlgItem(box.window, button))
        PostMessageW(control, BM_CLICK, 0, 0);
    else
        PostMessageW(box.window, WM_COMMAND, static_cast<WPARAM>(button), 0);
    const DWORD deadline = GetTickCount() + kHandleTimeoutMs;
    while (IsWindow(box.window) && GetTickCount() < deadline)
        Sleep(20);
    Sync();
}

void SenderSession::ChooseFile(const ShownBox& box, const std::wstring& path) const {
    // The file name field: the first edit control of the dialog.
    HWND edit = nullptr;
    EnumChildWindows(
        box.window,
        [](HWND child, LPARAM found) -> BOOL {
            if (ClassOf(child) == L"Edit" && IsWindowVisible(child)) {
                *reinterpret_cast<HWND*>(found) = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&edit));
    if (edit)
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    Dismiss(box, IDOK);
}

bool SenderSession::Close(DWORD* exitCode) {
    PostMessageW(m_dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    const bool ended = WaitForSingleObject(m_process.hProcess, 10000) == WAIT_OBJECT_0;
    if (ended && exitCode)
        GetExitCodeProcess(m_process.hProcess, exitCode);
    return ended;
}

}  // namespace render_test
