// The main job's watcher program: one role per station.
//   vqx_main_job_watch sender|player --name=value...
#include <cstdarg>
#include <cstdio>

#include "gui_driver.h"
#include "player_watch.h"
#include "watch.h"

namespace main_job {
namespace {
// Counts the Fail calls in this process; Failures returns it so that a watcher can set its exit
// code.
int g_failures = 0;
}

void Say(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    // Adds the line end after the caller's text and flushes, so each line shows at once even when
    // stdout is a pipe.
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

// Each box counts as a separate fault, reported with its caption and its message text.
void FailOnBoxes(HWND window) {
    for (HWND box : e2e::BoxesOf(window))
        Fail("a box is shown: \"%s\": %s", Narrow(vqx_test::gui::Text(box)).c_str(),
             Narrow(vqx_test::gui::MessageBoxText(box)).c_str());
}

}  // namespace main_job

int main(int argc, char** argv) {
    const e2e::Options options(argc, argv);
    const std::string role = argc > 1 ? argv[1] : "";
    if (role == "sender") return main_job::WatchSender(options);
    if (role == "player") return main_job::WatchPlayer(options);
    std::fprintf(stderr, "usage: vqx_main_job_watch sender|player --name=value...\n");
    // Exit code 2 marks a call with no known role.
    return 2;
}
