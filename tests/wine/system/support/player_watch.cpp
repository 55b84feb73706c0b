/*
 * Finds and ends a station's programs from outside them. The player's window is found by its
 * class, and a program's boxes are the visible dialog-class windows of its process. Closing posts
 * WM_CLOSE, lets a callback answer any question, then waits on the process handle. ClosePlayer
 * joins these, answering No to the first box seen within 5 s.
 */
#include "player_watch.h"

#include "gui_driver.h"

namespace e2e {
namespace {

namespace gui = vqx_test::gui;

constexpr wchar_t kPlayerClass[] = L"VQXPLAYER";
constexpr DWORD kQuestionWithinMs = 5000;

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

HWND WaitForPlayerWindow(DWORD timeoutMs) {
    HWND window = nullptr;
    // The result of WaitUntil is ignored, so window stays null after the time-out.
    gui::WaitUntil([&] { return (window = FindWindowW(kPlayerClass, nullptr)) != nullptr; }, timeoutMs);
    return window;
}

bool PlayerRuns(const PlayerWindows& player) { return EndsWith(player.Title(), L"Run...") && player.Video(); }

std::vector<HWND> BoxesOf(HWND window) {
    struct Search {
        HWND window;
        DWORD process;
        std::vector<HWND> boxes;
    } search{window, 0, {}};
    // Boxes are matched by owning process, not by parent, so any top-level dialog of the program
    // counts.
    GetWindowThreadProcessId(window, &search.process);
    EnumWindows(
        [](HWND candidate, LPARAM parameter) -> BOOL {
            auto* s = reinterpret_cast<Search*>(parameter);
            DWORD process = 0;
            GetWindowThreadProcessId(candidate, &process);
            if (candidate != s->window && process == s->process && IsWindowVisible(candidate) &&
                gui::ClassName(candidate) == L"#32770")
                s->boxes.push_back(candidate);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.boxes;
}

bool CloseProgram(HWND window, DWORD timeoutMs, DWORD* exitCode, const std::function<void()>& answer) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    // The handle is opened before WM_CLOSE is posted, so a program that exits at once can still be
    // waited on and its exit code read.
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) return false;
    PostMessageW(window, WM_CLOSE, 0, 0);
    // answer runs before the wait, so a program held by its question can end within the time-out.
    if (answer) answer();
    const bool ended = WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
    if (ended) GetExitCodeProcess(process, exitCode);
    CloseHandle(process);
    return ended;
}

bool ClosePlayer(const PlayerWindows& player, DWORD timeoutMs, DWORD* exitCode, std::wstring* question) {
    question->clear();
    return CloseProgram(player.main, timeoutMs, exitCode, [&] {
        HWND box = nullptr;
        gui::WaitUntil(
            [&] {
                const std::vector<HWND> boxes = BoxesOf(player.main);
                box = boxes.empty() ? nullptr : boxes[0];
                return box != nullptr;
            },
            kQuestionWithinMs);
        // With no box within kQuestionWithinMs, question stays empty.
        if (!box) return;
        *question = gui::MessageBoxText(box);
        gui::DismissMessageBox(box, IDNO);
    });
}

}  // namespace e2e
