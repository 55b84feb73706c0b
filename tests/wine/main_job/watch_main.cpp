// The main job's watcher program: one role per station.
//   vqx_main_job_watch sender|player --name=value...
#include <cstdarg>
#include <cstdio>

#include "gui_driver.h"
#include "watch.h"

namespace main_job {
namespace {
int g_failures = 0;
}

void Say(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::printf("\n");
    std::fflush(stdout);
}

void Fail(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "\n");
    std::fflush(stderr);
    ++g_failures;
}

int Failures() { return g_failures; }

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::vector<HWND> BoxesOf(HWND window) {
    struct Search {
        HWND window;
        DWORD process;
        std::vector<HWND> boxes;
    } search{window, 0, {}};
    GetWindowThreadProcessId(window, &search.process);
    EnumWindows(
        [](HWND candidate, LPARAM parameter) -> BOOL {
            auto* s = reinterpret_cast<Search*>(parameter);
            DWORD process = 0;
            GetWindowThreadProcessId(candidate, &process);
            if (candidate != s->window && process == s->process && IsWindowVisible(candidate) &&
                vqx_test::gui::ClassName(candidate) == L"#32770")
                s->boxes.push_back(candidate);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.boxes;
}

void FailOnBoxes(HWND window) {
    for (HWND box : BoxesOf(window))
        Fail("a box is shown: \"%s\": %s", Narrow(vqx_test::gui::Text(box)).c_str(),
             Narrow(vqx_test::gui::MessageBoxText(box)).c_str());
}

bool CloseProgram(HWND window, DWORD timeoutMs, DWORD* exitCode, const std::function<void()>& answer) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) return false;
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (answer) answer();
    const bool ended = WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
    if (ended) GetExitCodeProcess(process, exitCode);
    CloseHandle(process);
    return ended;
}

}  // namespace main_job

int main(int argc, char** argv) {
    const e2e::Options options(argc, argv);
    const std::string role = argc > 1 ? argv[1] : "";
    if (role == "sender") return main_job::WatchSender(options);
    if (role == "player") return main_job::WatchPlayer(options);
    std::fprintf(stderr, "usage: vqx_main_job_watch sender|player --name=value...\n");
    return 2;
}
