// Station A's sender under its user's hands: starts vqxRender.exe unattended from a configuration file,
// waits until it sends, then clicks its Stop and Start buttons as the driving script asks, and closes it by its
// close box at the end. The script asks through files in --dir: "askN" asks for the N-th action of --actions
// (stop or start); "doneN" holds the time of its click once the dialog shows it done. Times are in ms since
// 1970, as the player watcher's --since takes them.
// "sending" holds the time the unattended start was seen sending, "launched" the time the program started;
// "close" ends it all. "key-interval" holds the encoder's key-frame interval in ms at --rate frames/s (the
// configuration file's rate).
//   vqx_sender_buttons --render=EXE --config=INI --dir=FOLDER --rate=FPS --actions=stop,start,... [--shot=PNG]
#include <windows.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "encoder_timing.h"
#include "gui_driver.h"
#include "station_clock.h"
#include "stations.h"
#include "vqxRender/resource.h"

namespace {

namespace gui = vqx_test::gui;

constexpr DWORD kSendingWithinMs = 30000;
constexpr DWORD kAskWithinMs = 120000;
constexpr DWORD kButtonsWithinMs = 10000;
constexpr wchar_t kIdleTitle[] = L"WQ-ZN-UTIL_S";

std::string g_dir;
std::string InDir(const std::string& name) { return g_dir + "\\" + name; }

using vqx_test::gui::Narrow;
using vqx_test::gui::Widen;

// A fault told in words (the text may hold any character).
void Failed(const std::string& what) {
    std::fprintf(stderr, "sender: %s\n", what.c_str());
    e2e::Fault("sender: the check above failed");
}

void WriteTime(const std::string& name, std::uint64_t at) { e2e::WriteNumberFile(InDir(name), at - e2e::kUnixEpochMs); }

bool Sending(HWND dialog) { return gui::IsEnabled(dialog, IDC_STOP) && !gui::IsEnabled(dialog, IDC_START); }
bool Idle(HWND dialog) { return gui::IsEnabled(dialog, IDC_START) && !gui::IsEnabled(dialog, IDC_STOP); }

// Message boxes of the sender are faults: nothing here should refuse or fail.
void FailOnBoxes(const gui::Program& program, HWND dialog) {
    for (HWND box : program.Windows(L"#32770"))
        if (box != dialog)
            Failed("a box is shown: " + Narrow(gui::MessageBoxText(box)));
}

}  // namespace

int main(int argc, char** argv) {
    const e2e::Options options(argc, argv);
    g_dir = options.Text("dir");
    std::vector<std::string> actions;
    std::stringstream list(options.Text("actions"));
    for (std::string action; std::getline(list, action, ',');) actions.push_back(action);

    const int rate = options.Number("rate");
    if (rate <= 0) return std::fprintf(stderr, "sender: no --rate\n"), 2;
    const vqx::codec::EncoderTiming timing = vqx::codec::EncoderTimingFromFrameTime(10000000 / rate);
    e2e::WriteNumberFile(InDir("key-interval"), 1000ull * timing.iVopDistance / static_cast<unsigned>(rate));

    gui::UseWineFramedWindows(L"vqxRender.exe");
    gui::Program program;
    const std::uint64_t launched = e2e::NowMs();
    WriteTime("launched", launched);
    if (!program.Start(Widen(options.Text("render")), L"\"" + Widen(options.Text("config")) + L"\"")) {
        e2e::Fault("sender: vqxRender.exe did not start");
        return 1;
    }
    const HWND dialog = program.WaitForWindow(L"#32770", nullptr, kSendingWithinMs);
    if (!dialog || !gui::WaitUntil([&] { return Sending(dialog); }, kSendingWithinMs)) {
        e2e::Fault("sender: vqxRender does not send after its unattended start");
        DWORD exitCode = 0;
        if (!program.IsRunning() && program.WaitForExit(0, &exitCode))
            std::fprintf(stderr, "sender: vqxRender ended with exit code %lu\n", exitCode);
        if (dialog) FailOnBoxes(program, dialog);
        return 1;
    }
    const std::uint64_t sending = e2e::NowMs();
    WriteTime("sending", sending);
    std::printf("sender: sending %llu ms after the program started\n",
                static_cast<unsigned long long>(sending - launched));
    std::fflush(stdout);

    for (std::size_t n = 1; n <= actions.size(); ++n) {
        const std::string& action = actions[n - 1];
        if (!gui::WaitUntil([&] { return e2e::FileExists(InDir("ask" + std::to_string(n))); }, kAskWithinMs)) {
            e2e::Fault("sender: the script did not ask for action %ld", static_cast<long>(n));
            break;
        }
        const bool stop = action == "stop";
        if (!stop && action != "start") {
            Failed("no action " + action);
            break;
        }
        const std::uint64_t clicked = e2e::NowMs();
        if (!gui::Click(dialog, stop ? IDC_STOP : IDC_START)) {
            Failed("the " + action + " button cannot be clicked");
            break;
        }
        const bool done = gui::WaitUntil([&] { return stop ? Idle(dialog) : Sending(dialog); }, kButtonsWithinMs);
        const std::uint64_t shown = e2e::NowMs();
        FailOnBoxes(program, dialog);
        std::printf("sender: %s clicked; the dialog shows it %s after %llu ms; title \"%s\"\n", action.c_str(),
                    done ? "done" : "NOT done", static_cast<unsigned long long>(shown - clicked),
                    Narrow(gui::Text(dialog)).c_str());
        std::fflush(stdout);
        if (!done) {
            Failed(action + " did not take effect");
            break;
        }
        if (stop && gui::Text(dialog) != kIdleTitle) e2e::Fault("sender: the title after Stop is not the idle one");
        WriteTime("done" + std::to_string(n), clicked);
    }

    gui::WaitUntil([&] { return e2e::FileExists(InDir("close")); }, kAskWithinMs);
    const std::string shot = options.Text("shot");
    if (!shot.empty()) {
        if (IsIconic(dialog)) {
            PostMessageW(dialog, WM_SYSCOMMAND, SC_RESTORE, 0);
            gui::WaitUntil([&] { return !IsIconic(dialog); }, 5000);
        }
        gui::Flush(dialog);
        if (!gui::SaveScreenshot(dialog, Widen(shot))) e2e::Fault("sender: no screenshot of the dialog");
    }
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    DWORD exitCode = 0;
    if (!program.WaitForExit(15000, &exitCode)) e2e::Fault("sender: vqxRender did not end after its close box");
    else if (exitCode != 0) e2e::Fault("sender: vqxRender ended with exit code %ld", static_cast<long>(exitCode));
    return e2e::Faults() == 0 ? 0 : 1;
}
