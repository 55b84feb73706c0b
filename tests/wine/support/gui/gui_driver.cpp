/*
 * Implements the driver's finders, actions and reads on two message paths: Answer and Ask send a
 * message and wait, at most kAnswerTimeoutMs, for the handler's result, while Act only notifies,
 * so a handler that opens a modal box cannot stall the test. Program holds one PROCESS_INFORMATION
 * and finds that process's top-level windows by enumerating every top-level window and filtering
 * on its process id; its waits poll through WaitUntil. Messages whose pointer data the system does
 * not carry across processes (list view, toolbar, status bar, IP control) go through RemoteBuffer,
 * which allocates, writes and reads memory inside the target process. Screenshots are copied from
 * the screen into a 32-bit DIB and handed to WritePngFromBgrx.
 */
#include "gui_driver.h"

#include <commctrl.h>

#include <cstring>

#include "png_file.h"

namespace vqx_test::gui {
namespace {

// Pause between polls in WaitUntil and between Flush rounds, so a time-out is checked about every
// 10 ms plus the time the condition itself takes.
constexpr DWORD kPollMs = 10;

// SMTO_NORMAL waits for the handler for at most kAnswerTimeoutMs; false means a time-out or
// failure, and *result is written either way from answer, which starts at 0.
bool Answer(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    DWORD_PTR answer = 0;
    LRESULT sent = SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kAnswerTimeoutMs, &answer);
    if (result) *result = static_cast<LRESULT>(answer);
    return sent != 0;
}

// Failure and a real answer of 0 both give 0, so callers that must tell them apart use Answer
// instead.
LRESULT Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    LRESULT result = 0;
    return Answer(window, message, wParam, lParam, &result) ? result : 0;
}

// An action: sent without waiting for the handler.
bool Act(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    // SendNotifyMessageW returns at once for a window of another thread; a null window, as Usable
    // gives for a control a user could not act on, short-circuits to false.
    return window && SendNotifyMessageW(window, message, wParam, lParam);
}

// A control a user could act on: present, enabled and shown.
HWND Usable(HWND dialog, int id) {
    HWND control = Item(dialog, id);
    if (!control || !IsWindowEnabled(control) || !IsWindowVisible(control)) return nullptr;
    return control;
}

// A null class or title matches anything; both comparisons are exact and case-sensitive, so
// "Button" does not match "BUTTON".
bool Matches(HWND window, const wchar_t* className, const wchar_t* title) {
    if (className && ClassName(window) != className) return false;
    return !title || Text(window) == title;
}

// A buffer in another program's memory for the messages whose data the system does not carry across.
class RemoteBuffer {
public:
    // Opens the window's owning process with only the memory rights the allocation and copies
    // need; when the open or the allocation fails, m_address stays null and Usable reports false,
    // which each caller checks before use.
    RemoteBuffer(HWND window, size_t size) : m_size(size) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
        if (m_process) m_address = VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    // The region is freed through the process handle before that handle is closed; size 0 with
    // MEM_RELEASE releases the whole allocation.
    ~RemoteBuffer() {
        if (m_address) VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
        if (m_process) CloseHandle(m_process);
    }
    // Copying is removed because two copies would free the same region and close the same handle
    // twice.
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    bool Usable() const { return m_address != nullptr; }
    // The pointer is valid only in the other process: it is passed as a message parameter or to
    // Read and Write, never dereferenced here.
    char* Address(size_t offset = 0) const { return static_cast<char*>(m_address) + offset; }
    // Ranges past the allocation are refused: with m_size 8, writing 4 bytes at offset 6 gives 10
    // > 8 and returns false without touching the process.
    bool Write(const void* data, size_t size, size_t offset = 0) const {
        return offset + size <= m_size && WriteProcessMemory(m_process, Address(offset), data, size, nullptr);
    }
    bool Read(void* data, size_t size, size_t offset = 0) const {
        return offset + size <= m_size && ReadProcessMemory(m_process, Address(offset), data, size, nullptr);
    }

private:
    size_t m_size;
    HANDLE m_process = nullptr;
    void* m_address = nullptr;
};

// Carries the filter and the output vector of one Windows call through EnumWindows' single LPARAM.
struct WindowSearch {
    DWORD processId;
    const wchar_t* className;
    std::vector<HWND>* found;
};

// Keeps visible top-level windows of the searched process whose class matches (any when className
// is null); returning TRUE continues the enumeration, so every top-level window is visited and
// matches keep EnumWindows' order.
BOOL CALLBACK CollectWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window) && Matches(window, search->className, nullptr)) {
        search->found->push_back(window);
    }
    return TRUE;
}

// index counts down the matching windows still to skip; found stays null when fewer matches exist.
struct DescendantSearch {
    const wchar_t* className;
    int index;
    HWND found;
};

// Other classes are passed over; with index 1 the first match takes it from 1 to 0 and is skipped,
// the second sees 0, is stored, and FALSE stops the enumeration.
BOOL CALLBACK FindChild(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<DescendantSearch*>(parameter);
    if (ClassName(window) != search->className) return TRUE;
    if (search->index-- > 0) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

// --- Program ------------------------------------------------------------------------------------------------

Program::~Program() {
    // Terminate runs before the handles close, since IsRunning and the wait inside it need the
    // process handle.
    Terminate();
    if (m_info.hThread) CloseHandle(m_info.hThread);
    if (m_info.hProcess) CloseHandle(m_info.hProcess);
}

bool Program::Start(const std::wstring& executable, const std::wstring& arguments, const std::wstring& directory) {
    // One Program starts at most one process: a second Start fails while the first handle is held.
    if (m_info.hProcess) return false;
    // The executable is quoted so a path with spaces stays one argument: C:\a b\x.exe with
    // arguments -v gives "C:\a b\x.exe" -v.
    std::wstring commandLine = L"\"" + executable + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    std::wstring folder = directory;
    if (folder.empty()) {
        // With no folder given, C:\t\x.exe runs in C:\t; a bare file name with no slash leaves
        // folder empty, and null then keeps the current folder.
        size_t slash = executable.find_last_of(L"\\/");
        if (slash != std::wstring::npos) folder = executable.substr(0, slash);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // CreateProcessW may modify the command line, so it gets the string's writable buffer; handles
    // are not inherited, and m_info receives the process and thread handles the destructor closes.
    return CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &m_info) != 0;
}

bool Program::IsRunning() const {
    // A zero wait times out only while the process lives; after its exit, or with no handle, the
    // program counts as not running.
    return m_info.hProcess && WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT;
}

bool Program::WaitForExit(DWORD timeoutMs, DWORD* exitCode) {
    // Only a signalled process counts; on time-out or failure the exit code is left untouched.
    if (!m_info.hProcess || WaitForSingleObject(m_info.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
    if (exitCode) GetExitCodeProcess(m_info.hProcess, exitCode);
    return true;
}

void Program::Terminate() {
    if (IsRunning()) {
        // TerminateProcess returns before the process has ended, so the wait of up to
        // kWindowTimeoutMs lets it finish before the caller goes on.
        TerminateProcess(m_info.hProcess, 255);
        WaitForSingleObject(m_info.hProcess, kWindowTimeoutMs);
    }
}

std::vector<HWND> Program::Windows(const wchar_t* className) const {
    std::vector<HWND> found;
    WindowSearch search{m_info.dwProcessId, className, &found};
    EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&search));
    return found;
}

HWND Program::WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs) const {
    HWND window = nullptr;
    // The condition also ends the wait when the program has exited, so a program that died returns
    // null at once instead of after the whole time-out; window stays null then and on time-out.
    WaitUntil(
        [&] {
            for (HWND candidate : Windows(className)) {
                if (Matches(candidate, nullptr, title)) {
                    window = candidate;
                    return true;
                }
            }
            return !IsRunning();
        },
        timeoutMs);
    return window;
}

HWND Program::WaitForMessageBox(const wchar_t* caption, DWORD timeoutMs) const {
    // #32770 is the system dialog class that message boxes use; only the caption is compared, so
    // any dialog with that title matches.
    return WaitForWindow(L"#32770", caption, timeoutMs);
}

// --- helpers --------------------------------------------------------------------------------------------------

bool UseWineFramedWindows(const std::wstring& programFileName) {
    std::wstring key = L"Software\\Wine\\AppDefaults\\" + programFileName + L"\\X11 Driver";
    const wchar_t value[] = L"N";
    // sizeof(value) includes the terminating null, as REG_SZ data needs; RegSetKeyValueW creates
    // the key when it is missing.
    return RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"Managed", REG_SZ, value, sizeof(value)) == ERROR_SUCCESS;
}

std::wstring ExecutableFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    size_t slash = folder.find_last_of(L"\\/");
    // The trailing slash is kept: C:\t\tests.exe gives C:\t\, and a path with no slash gives an
    // empty string.
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        // Unsigned subtraction keeps the elapsed time right across GetTickCount's wrap; the
        // condition is tested before the clock, so a zero time-out still evaluates it once.
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(kPollMs);
    }
}

void Flush(HWND window) {
    // A sent message is handled before posted ones; a few rounds let the posted messages go through too.
    for (int round = 0; round < 3; ++round) {
        // Each round waits for the window's thread to answer, so a hung thread makes each of the
        // three rounds cost up to kAnswerTimeoutMs.
        Ask(window, WM_NULL);
        Sleep(kPollMs);
    }
}

// A null dialog gives null without calling GetDlgItem, so every dialog helper accepts a missing
// dialog.
HWND Item(HWND dialog, int id) { return dialog ? GetDlgItem(dialog, id) : nullptr; }

HWND FindDescendant(HWND window, const wchar_t* className, int index) {
    DescendantSearch search{className, index, nullptr};
    EnumChildWindows(window, &FindChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring ClassName(HWND window) {
    wchar_t name[256] = {};
    int length = GetClassNameW(window, name, 256);
    // GetClassNameW answers 0 on failure, which gives an empty name; longer names are cut to 255
    // characters.
    return std::wstring(name, length > 0 ? static_cast<size_t>(length) : 0);
}

// --- actions --------------------------------------------------------------------------------------------------

bool Click(HWND dialog, int id) { return Act(Usable(dialog, id), BM_CLICK); }

bool SendCommand(HWND dialog, int id, WORD code) {
    HWND control = Item(dialog, id);
    // Item, not Usable, is used so hidden or disabled controls are reached; the id goes in the low
    // word and the code in the high word, with the control as lParam, as the control itself would
    // send it.
    return control && Act(GetParent(control), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

bool SetText(HWND window, const std::wstring& text) {
    LRESULT result = 0;
    // The send waits because lParam points at this process's string, which must stay alive until
    // the window has copied it; only a nonzero answer counts as success.
    return window && Answer(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), &result) && result;
}

bool SetItemText(HWND dialog, int id, const std::wstring& text) { return SetText(Item(dialog, id), text); }

bool SelectComboItem(HWND dialog, int id, int index) {
    HWND combo = Usable(dialog, id);
    // CB_SETCURSEL answers the index it selected or CB_ERR, so an index past the list stops here;
    // the parent then gets the CBN_SELCHANGE that a selection set by message does not produce.
    if (!combo || Ask(combo, CB_SETCURSEL, static_cast<WPARAM>(index)) != index) return false;
    return Act(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

bool ShowComboList(HWND dialog, int id, bool show) {
    HWND combo = Usable(dialog, id);
    return combo && Act(combo, CB_SHOWDROPDOWN, show ? TRUE : FALSE);
}

bool MoveSlider(HWND dialog, int id, int position) {
    HWND slider = Usable(dialog, id);
    if (!slider) return false;
    // TRUE redraws the thumb; the trackbar clamps to its range, so the position read back goes
    // into the scroll message: asking 150 of a 0 to 100 bar sends 100.
    Ask(slider, TBM_SETPOS, TRUE, position);
    int reached = static_cast<int>(Ask(slider, TBM_GETPOS));
    // A vertical trackbar notifies with WM_VSCROLL, a horizontal one with WM_HSCROLL;
    // TB_THUMBPOSITION followed by TB_ENDTRACK is how a drag ends.
    UINT message = (GetWindowLongW(slider, GWL_STYLE) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    HWND parent = GetParent(slider);
    auto bar = reinterpret_cast<LPARAM>(slider);
    return Act(parent, message, MAKEWPARAM(TB_THUMBPOSITION, reached), bar) &&
           Act(parent, message, MAKEWPARAM(TB_ENDTRACK, 0), bar);
}

void PressKey(HWND window, UINT virtualKey) {
    UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    // Repeat count 1 in bits 0 to 15 and the scan code in bits 16 to 23; the key-up adds bit 30
    // (was down) and bit 31 (released): scan code 0x1C gives 0x001C0001 down and 0xC01C0001 up.
    LPARAM down = 1 | (static_cast<LPARAM>(scanCode) << 16);
    LPARAM up = down | (LPARAM{1} << 30) | (LPARAM{1} << 31);
    PostMessageW(window, WM_KEYDOWN, virtualKey, down);
    PostMessageW(window, WM_KEYUP, virtualKey, up);
}

bool PressChord(HWND window, const std::vector<UINT>& virtualKeys) {
    // SendInput goes to the foreground window, so nothing is sent unless Activate made this window
    // the foreground one.
    if (!Activate(window)) return false;
    std::vector<INPUT> inputs;
    auto key = [&](UINT virtualKey, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(virtualKey);
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    // Keys go down in order and up in reverse: {VK_MENU, VK_F4} gives Alt down, F4 down, F4 up,
    // Alt up, as four events of one SendInput call so other input cannot come between them.
    for (UINT virtualKey : virtualKeys) key(virtualKey, 0);
    for (auto it = virtualKeys.rbegin(); it != virtualKeys.rend(); ++it) key(*it, KEYEVENTF_KEYUP);
    // SendInput answers the number of events it inserted; fewer than all counts as failure.
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

// Notification code 0 and a zero lParam are what a menu choice gives; the call returns once the
// message is queued.
bool ChooseCommand(HWND window, WORD id) { return window && PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

void TypeText(HWND window, const std::wstring& text) {
    // lParam 1 is a repeat count of one; each UTF-16 unit is posted alone, so a surrogate pair
    // goes as two messages.
    for (wchar_t character : text) PostMessageW(window, WM_CHAR, character, 1);
}

bool Activate(HWND window) {
    // SetForegroundWindow can be refused; when it succeeds, Flush gives the window's thread time
    // to handle the activation before the foreground is checked.
    if (!window || !SetForegroundWindow(window)) return false;
    Flush(window);
    return GetForegroundWindow() == window;
}

HWND FocusedWindow(HWND anyWindowOfThread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    // GetGUIThreadInfo needs a thread id, which any window of that thread yields; the focus is
    // null when that thread has none.
    DWORD thread = GetWindowThreadProcessId(anyWindowOfThread, nullptr);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// --- reading --------------------------------------------------------------------------------------------------

std::wstring Text(HWND window) {
    if (!window) return {};
    // The buffer is one longer than the reported length for the terminator; cutting to the count
    // copied means a text that shrank between the two messages, or a failed read (0), gives a
    // shorter or empty string.
    auto length = static_cast<size_t>(Ask(window, WM_GETTEXTLENGTH));
    std::wstring text(length + 1, L'\0');
    LRESULT copied = 0;
    Answer(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), &copied);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

std::wstring ItemText(HWND dialog, int id) { return Text(Item(dialog, id)); }

int CheckState(HWND dialog, int id) {
    HWND button = Item(dialog, id);
    return button ? static_cast<int>(Ask(button, BM_GETCHECK)) : -1;
}

bool IsEnabled(HWND dialog, int id) {
    HWND control = Item(dialog, id);
    return control && IsWindowEnabled(control);
}

bool IsVisible(HWND dialog, int id) {
    HWND control = Item(dialog, id);
    return control && IsWindowVisible(control);
}

// 0 stands both for a missing control and for one with no style bits.
LONG Style(HWND dialog, int id) {
    HWND control = Item(dialog, id);
    return control ? GetWindowLongW(control, GWL_STYLE) : 0;
}

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT ClientRect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

int ComboSelection(HWND dialog, int id) {
    HWND combo = Item(dialog, id);
    return combo ? static_cast<int>(Ask(combo, CB_GETCURSEL)) : CB_ERR;
}

std::vector<std::wstring> ComboItems(HWND dialog, int id) {
    std::vector<std::wstring> items;
    HWND combo = Item(dialog, id);
    if (!combo) return items;
    // A negative length such as CB_ERR counts as 0, leaving room only for the terminator; each
    // string is cut to what CB_GETLBTEXT answered.
    auto count = static_cast<int>(Ask(combo, CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        auto length = static_cast<int>(Ask(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i)));
        std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
        LRESULT copied = 0;
        Answer(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()), &copied);
        text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
        items.push_back(text);
    }
    return items;
}

int SliderPosition(HWND dialog, int id) {
    HWND slider = Item(dialog, id);
    return slider ? static_cast<int>(Ask(slider, TBM_GETPOS)) : -1;
}

int ListViewCount(HWND list) { return list ? static_cast<int>(Ask(list, LVM_GETITEMCOUNT)) : 0; }

std::wstring ListViewText(HWND list, int item, int subItem) {
    constexpr size_t kUnits = 1024;
    // One remote block holds the LVITEMW followed by room for 1024 characters, and pszText points
    // into that same block so the list view writes the text where Read can fetch it.
    RemoteBuffer remote(list, sizeof(LVITEMW) + kUnits * sizeof(wchar_t));
    if (!list || !remote.Usable()) return {};
    LVITEMW info{};
    info.iSubItem = subItem;
    info.pszText = reinterpret_cast<wchar_t*>(remote.Address(sizeof(LVITEMW)));
    info.cchTextMax = kUnits;
    wchar_t empty = L'\0';
    remote.Write(&empty, sizeof(empty), sizeof(LVITEMW));
    remote.Write(&info, sizeof(info));
    // The answer is the count of characters copied; it is capped at 1023 so the read stays inside
    // the buffer: an answer of 2000 reads 1023 characters.
    auto copied = static_cast<size_t>(Ask(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                                          reinterpret_cast<LPARAM>(remote.Address())));
    std::wstring text(copied < kUnits ? copied : kUnits - 1, L'\0');
    remote.Read(text.data(), text.size() * sizeof(wchar_t), sizeof(LVITEMW));
    return text;
}

int ListViewSelection(HWND list) {
    // Starting from -1 searches from before the first item, so the lowest selected index comes
    // back, or -1 when none.
    return list ? static_cast<int>(Ask(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) : -1;
}

bool ListViewSelect(HWND list, int item) {
    // The same remote LVITEMW is used twice: item -1 first clears selection and focus from every
    // item, then the asked item gets both, so it ends selected alone.
    RemoteBuffer remote(list, sizeof(LVITEMW));
    if (!list || !remote.Usable()) return false;
    LVITEMW info{};
    info.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    info.state = 0;
    remote.Write(&info, sizeof(info));
    Ask(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(remote.Address()));
    info.state = LVIS_SELECTED | LVIS_FOCUSED;
    remote.Write(&info, sizeof(info));
    // Only the second call's answer decides the result.
    return Ask(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(remote.Address())) != 0;
}

int IpAddress(HWND control, DWORD* address) {
    // The remote DWORD is zeroed first; IPM_GETADDRESS answers the number of non-blank fields, 0
    // to 4, and -1 means the buffer could not be set up.
    RemoteBuffer remote(control, sizeof(DWORD));
    DWORD value = 0;
    if (!control || !remote.Usable() || !remote.Write(&value, sizeof(value))) return -1;
    auto filled = static_cast<int>(Ask(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(remote.Address())));
    remote.Read(&value, sizeof(value));
    if (address) *address = value;
    return filled;
}

bool ClickToolbarButton(HWND toolbar, int command) {
    // TB_GETRECT writes the button's rectangle in toolbar client coordinates into the remote RECT;
    // a zero answer, as for an unknown command, stops before any click.
    RemoteBuffer remote(toolbar, sizeof(RECT));
    RECT rect{};
    if (!toolbar || !remote.Usable() ||
        !Ask(toolbar, TB_GETRECT, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(remote.Address())) ||
        !remote.Read(&rect, sizeof(rect)))
        return false;
    // The click lands in the middle: left 10, right 34, top 2, bottom 24 gives (22, 13), x in the
    // low word and y in the high word.
    const LPARAM centre = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    // Down with MK_LBUTTON, then up with no buttons, both only queued, so the toolbar sees them in
    // that order.
    return Act(toolbar, WM_LBUTTONDOWN, MK_LBUTTON, centre) && Act(toolbar, WM_LBUTTONUP, 0, centre);
}

std::wstring StatusBarText(HWND bar, int part) {
    if (!bar) return {};
    // The part's whole text is copied: the buffer holds its length as the bar reports it.
    const size_t length = LOWORD(Ask(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part)));
    // Room for the length plus a terminator; the read takes only the length, so the terminator is
    // dropped.
    RemoteBuffer remote(bar, (length + 1) * sizeof(wchar_t));
    if (!remote.Usable()) return {};
    Ask(bar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(remote.Address()));
    std::wstring text(length, L'\0');
    remote.Read(text.data(), text.size() * sizeof(wchar_t));
    return text;
}

// --- message boxes --------------------------------------------------------------------------------------------

namespace {

// SS_TYPEMASK isolates the static control's type bits, so other style flags cannot hide an icon.
bool IsIcon(HWND control) { return (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON; }

// The first static control of the box that passes the test, else null.
HWND FindStatic(HWND box, const std::function<bool(HWND)>& test) {
    // Each round asks FindDescendant for the i-th static, starting the child enumeration over; the
    // loop ends at the first passing control or at null when none is left.
    for (int i = 0;; ++i) {
        HWND control = FindDescendant(box, L"Static", i);
        if (!control || test(control)) return control;
    }
}

}  // namespace

std::wstring MessageBoxText(HWND box) {
    // The box's text is its static control 0xFFFF; else the first static with text that is no icon.
    if (HWND text = GetDlgItem(box, 0xFFFF)) return Text(text);
    // Icon statics and empty ones are passed over; with no match, Text of null gives an empty
    // string.
    return Text(FindStatic(box, [](HWND control) { return !IsIcon(control) && !Text(control).empty(); }));
}

bool MessageBoxHasIcon(HWND box) { return FindStatic(box, &IsIcon) != nullptr; }

bool DismissMessageBox(HWND box, int buttonId) {
    // BM_CLICK is only queued, so the box may still exist; the wait, up to kWindowTimeoutMs, ends
    // once the handle no longer names a window.
    HWND button = GetDlgItem(box, buttonId);
    if (!button || !Act(button, BM_CLICK)) return false;
    return WaitUntil([&] { return !IsWindow(box); });
}

// --- pictures -------------------------------------------------------------------------------------------------

bool SaveScreenshot(HWND window, const std::wstring& pngPath) {
    // Starts as the whole primary screen; a window replaces it with its screen rectangle, frame
    // included, and a zero-sized area ends with false.
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (window) GetWindowRect(window, &area);
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return false;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    // 32 bits per pixel gives rows of width times 4 bytes with no padding, which the stride handed
    // to WritePngFromBgrx relies on; each pixel is blue, green, red, unused.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The DIB section exposes its pixels through bits; it is selected into the memory DC only for
    // the copy.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (bitmap && bits) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        // The copy takes what the screen shows at that place, so windows covering the target
        // appear in the picture.
        copied = BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY) != 0;
        // GdiFlush makes sure the copy has finished writing into bits before they are read.
        GdiFlush();
        SelectObject(memory, previous);
    }
    bool saved = copied && WritePngFromBgrx(pngPath, static_cast<const unsigned char*>(bits), width, height,
                                            static_cast<size_t>(width) * 4);
    // The DIB, memory DC and screen DC are released on every path, also when the DIB could not be
    // made.
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved;
}

std::wstring ScreenshotPath(const std::wstring& name) {
    wchar_t folder[MAX_PATH] = {};
    // A length of MAX_PATH or more means the value did not fit, so it falls back like an unset
    // variable.
    DWORD length = GetEnvironmentVariableW(L"VQX_SCREENSHOT_DIR", folder, MAX_PATH);
    std::wstring path;
    if (length > 0 && length < MAX_PATH) {
        path = folder;
        if (path[0] == L'/') path = L"Z:" + path;
        if (path.back() != L'\\' && path.back() != L'/') path += L'\\';
    } else {
        GetTempPathW(MAX_PATH, folder);
        path = folder;
    }
    return path + name;
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Each byte becomes one UTF-16 unit, which matches the text only for ASCII.
std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace vqx_test::gui
