#pragma once
// Drives a program's windows from a test, with the messages that a user's actions produce, and reads them
// back: start a program, find its windows and controls, click, type, select, move sliders, read texts and
// states, answer message boxes, take screenshots.
//
// Actions return at once (the message is sent without waiting for its handler), so a handler that opens a
// modal box cannot block the test; Flush then waits until the program's thread has handled them. Reads
// wait for the answer, for at most kAnswerTimeoutMs.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace vqx_test::gui {

constexpr DWORD kWindowTimeoutMs = 15000;  // how long the finders wait for a window
// How long a program just started may take to show its first window. Under Wine on a machine loaded with
// other work, a program as small as one window took up to 19 s from the start of its process to its window.
constexpr DWORD kProgramStartTimeoutMs = 60000;
constexpr UINT kAnswerTimeoutMs = 5000;    // how long a read waits for the program's answer

// A started program; the destructor ends it when it still runs.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Starts the executable with the argument text as written on its command line (the caller quotes);
    // the working folder is the executable's unless given.
    bool Start(const std::wstring& executable, const std::wstring& arguments = L"",
               const std::wstring& directory = L"");
    DWORD Id() const { return m_info.dwProcessId; }
    HANDLE Handle() const { return m_info.hProcess; }
    bool IsRunning() const;
    // False when the program still runs after the time-out.
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode = nullptr);
    void Terminate();

    // The program's visible top-level windows, optionally of one class (null: any), top of the z-order first.
    std::vector<HWND> Windows(const wchar_t* className = nullptr) const;
    // Waits for a visible top-level window with this class and title (null: any).
    HWND WaitForWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs = kWindowTimeoutMs) const;
    // Waits for a message box (a dialog-class window) with this caption.
    HWND WaitForMessageBox(const wchar_t* caption, DWORD timeoutMs = kWindowTimeoutMs) const;

private:
    PROCESS_INFORMATION m_info{};
};

// Under Wine: lets the program's windows go unmanaged, framed by Wine itself, for programs started from now
// on. With no window manager on the display, a managed window that is hidden or destroyed waits 2 seconds
// for the manager, and has no caption in screenshots. Takes the program's file name ("x.exe"); no effect
// on Windows.
bool UseWineFramedWindows(const std::wstring& programFileName);

// The folder of the test executable, with a trailing backslash (programs under test are built beside it).
std::wstring ExecutableFolder();

// Polls the condition every few milliseconds; false when it is still false after the time-out.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kWindowTimeoutMs);

// Waits until the window's thread has handled the messages sent and posted to it so far.
void Flush(HWND window);

// --- finding -------------------------------------------------------------------------------------------
HWND Item(HWND dialog, int id);
// The first descendant of the window with this class (the n-th with index n), else null.
HWND FindDescendant(HWND window, const wchar_t* className, int index = 0);
std::wstring ClassName(HWND window);

// --- actions (each false when the control is missing, or disabled or hidden where a user could not act) --
// A click as the mouse gives it (BM_CLICK): buttons, check boxes and radio buttons.
bool Click(HWND dialog, int id);
// The WM_COMMAND that the control sends its parent with this notification code, for controls a user
// cannot reach (hidden ones) or codes that no message produces.
bool SendCommand(HWND dialog, int id, WORD code);
// Replaces the text of an edit or other window (WM_SETTEXT, which also gives the edit's change notices).
bool SetText(HWND window, const std::wstring& text);
bool SetItemText(HWND dialog, int id, const std::wstring& text);
// Chooses the item as a user choosing it from the list does: the selection, then CBN_SELCHANGE to the parent.
bool SelectComboItem(HWND dialog, int id, int index);
// Opens or closes the list of a combo box (the combo box itself tells its parent).
bool ShowComboList(HWND dialog, int id, bool show);
// Moves a trackbar as a drag ends there: the position, then the scroll messages its parent gets.
bool MoveSlider(HWND dialog, int id, int position);
// Key down and up, posted to the window as the keyboard gives them (the dialog manager sees them in its
// loop, so Enter and Escape reach the dialog's default and cancel commands); use FocusedWindow for the
// window that would get them.
void PressKey(HWND window, UINT virtualKey);
// A chord as the keyboard gives it (Alt+F4, Ctrl+Enter: modifiers first): the window is activated and the
// keys go through the system's input queue, so accelerators and the system keys see the modifiers.
bool PressChord(HWND window, const std::vector<UINT>& virtualKeys);
// The WM_COMMAND of a menu item or accelerator with this id (no control), as choosing the item gives it.
bool ChooseCommand(HWND window, WORD id);
// WM_CHAR for each character.
void TypeText(HWND window, const std::wstring& text);
// Makes the top-level window the active one, as a click on its caption does (a dialog gives the focus back
// to the control that had it).
bool Activate(HWND window);
// The window that has the keyboard focus in the thread of the given window.
HWND FocusedWindow(HWND anyWindowOfThread);

// --- reading ----------------------------------------------------------------------------------------------
std::wstring Text(HWND window);
// Texts for log lines and options: UTF-16 to ASCII (other characters as '?'), and ASCII to UTF-16.
std::string Narrow(const std::wstring& text);
std::wstring Widen(const std::string& text);
std::wstring ItemText(HWND dialog, int id);
int CheckState(HWND dialog, int id);  // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE; -1 without control
bool IsEnabled(HWND dialog, int id);
bool IsVisible(HWND dialog, int id);
LONG Style(HWND dialog, int id);
RECT WindowRect(HWND window);
RECT ClientRect(HWND window);
int ComboSelection(HWND dialog, int id);
std::vector<std::wstring> ComboItems(HWND dialog, int id);
int SliderPosition(HWND dialog, int id);
// List views, read through a buffer in the program's memory.
int ListViewCount(HWND list);
std::wstring ListViewText(HWND list, int item, int subItem);
int ListViewSelection(HWND list);  // the first selected item, -1 for none
// Selects the item alone (as a click on it does; the list tells its parent).
bool ListViewSelect(HWND list, int item);
// A click on the toolbar button of this command, as the mouse gives it (the toolbar checks a check button
// and tells its parent).
bool ClickToolbarButton(HWND toolbar, int command);
// A status bar part's text, read through a buffer in the program's memory.
std::wstring StatusBarText(HWND bar, int part);
// An IP address control: the number of filled fields and the address.
int IpAddress(HWND control, DWORD* address);

// --- message boxes ----------------------------------------------------------------------------------------
std::wstring MessageBoxText(HWND box);
// Whether the box shows an icon (error, warning, information, question).
bool MessageBoxHasIcon(HWND box);
// Clicks the box's button (IDOK, IDCANCEL, IDYES, ...) and waits until the box is gone.
bool DismissMessageBox(HWND box, int buttonId);

// --- pictures ---------------------------------------------------------------------------------------------
// What the screen shows of the window (the whole screen for null), as a PNG file.
bool SaveScreenshot(HWND window, const std::wstring& pngPath);
// Where a test keeps its screenshot of this name: the folder named by VQX_SCREENSHOT_DIR (a Unix path is
// taken on drive Z:), else the temporary folder.
std::wstring ScreenshotPath(const std::wstring& name);

}  // namespace vqx_test::gui
