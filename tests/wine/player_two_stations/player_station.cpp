// Station B of the player's two-station test: runs the real vqxPlayer.exe with configuration files and
// checks what its user sees while station A streams the moving test picture: the waiting titles, the
// running title, the picture in the video area (PSNR) windowed with aspect fit, stretched, at actual
// size and full screen with and without crops, a restarted sender, and a player of another group.
//
// Senders are asked of the driving script through files in --dir: "startN" asks for sender N, which
// writes "startedN" once it streams; "stopN" stops it and the script writes "endedN". Screenshots of the
// whole screen go to --shots.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/picture_sizes.h"
#include "gui_driver.h"
#include "player_windows.h"
#include "resource.h"
#include "shown_video.h"
#include "station_clock.h"
#include "stations.h"

namespace e2e {
namespace {

constexpr double kLeastPsnr = 25.0;
constexpr int kPort = 20487;
constexpr DWORD kShownWithinMs = 10000;
constexpr std::uint64_t kLiveMs = 1500;  // how old a shown picture may be (painting, coding, sending, drawing)
constexpr int kSentRate = 15;            // frames per second of the senders
constexpr wchar_t kTitle[] = L"WQ-ZN-UTIL_R";

struct PlayerIni {
    int group;
    int x, y, width, height;
    int autoScale;
    int cropLeft, cropTop, cropRight, cropBottom;
};

namespace gui = vqx_test::gui;

std::string g_dir;    // Windows path of the exchange folder
std::string g_shots;  // Windows path of the screenshot folder
StreamSizes g_sizes{};
const char* g_case = "";

std::string InDir(const std::string& name) { return g_dir + "\\" + name; }

using vqx_test::gui::Narrow;
using vqx_test::gui::Widen;

void Report(const char* what, const std::string& detail) {
    std::printf("player: %s: %s: %s\n", g_case, what, detail.c_str());
    std::fflush(stdout);
}

void Failed(const char* what, const std::string& detail) {
    std::fprintf(stderr, "player: %s: %s: %s\n", g_case, what, detail.c_str());
    std::fflush(stderr);
    Fault("the check above failed (fault %ld)", Faults() + 1);
}

bool WriteIni(const std::string& path, const PlayerIni& ini) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fprintf(file,
                 "[vqxRecv]\nGroup=%d\nPort=%d\n[vqxApp]\nInitX=%d\nInitY=%d\nInitWidth=%d\nInitHeight=%d\n"
                 "AutoScale=%d\nFullScreen=0\nCropTop=%d\nCropBottom=%d\nCropLeft=%d\nCropRight=%d\n"
                 "[HotKey]\nEscape=27\nFull=13\n",
                 ini.group, kPort, ini.x, ini.y, ini.width, ini.height, ini.autoScale, ini.cropTop, ini.cropBottom,
                 ini.cropLeft, ini.cropRight);
    return std::fclose(file) == 0;
}

// Asks the script for something and waits for its answer file.
bool Ask(const std::string& request, const std::string& answer, DWORD timeoutMs) {
    WriteNumberFile(InDir(request), NowMs());
    return gui::WaitUntil([&] { return FileExists(InDir(answer)); }, timeoutMs);
}

std::uint64_t StartSender(int n) {
    std::uint64_t started = 0;
    if (!Ask("start" + std::to_string(n), "started" + std::to_string(n), 60000) ||
        !ReadNumberFile(InDir("started" + std::to_string(n)), &started))
        Failed("sender", "sender " + std::to_string(n) + " did not start");
    return started;
}

void StopSender(int n) {
    if (!Ask("stop" + std::to_string(n), "ended" + std::to_string(n), 30000))
        Failed("sender", "sender " + std::to_string(n) + " did not end");
}

void Screenshot(const std::string& name) {
    const std::string path = g_shots + "\\player-" + name + ".png";
    if (gui::SaveScreenshot(nullptr, Widen(path))) Report("screenshot", path);
    else Failed("screenshot", path + " not written");
}

std::wstring GroupText(int group) {
    wchar_t text[64];
    swprintf(text, 64, L"%ls Group:%X  Port:%d  ", kTitle, group, kPort);
    return text;
}

// The count that a waiting title's seven-character pattern stands for (dots for set bits, lowest first),
// or -1 when the title is not a waiting title of `group`. Read here on its own, apart from the player's rule.
int WaitingCount(const std::wstring& title, int group) {
    const std::wstring prefix = GroupText(group) + L"Please wait";
    if (title.size() != prefix.size() + 7 || title.compare(0, prefix.size(), prefix) != 0) return -1;
    int count = 0;
    for (int bit = 0; bit < 7; ++bit) {
        const wchar_t c = title[prefix.size() + bit];
        if (c == L'.') count |= 1 << bit;
        else if (c != L' ') return -1;
    }
    return count;
}

// Over `ms`, every title is a waiting title of `group` (or the bare title before the first tick), and each
// new one counts one more than the last; at least one new title per 300 ms.
void CheckWaiting(const PlayerWindows& player, int group, DWORD ms) {
    std::wstring last;
    int lastCount = -1;
    int changes = 0;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        const std::wstring title = player.Title();
        if (title != last) {
            const int count = WaitingCount(title, group);
            if (count < 0 && !(lastCount < 0 && title == kTitle)) {
                Failed("waiting title", Narrow(title));
                return;
            }
            if (count >= 0 && lastCount >= 0 && count != ((lastCount + 1) & 127))
                Failed("waiting pattern", "from " + Narrow(last) + " to " + Narrow(title));
            if (count >= 0) {
                if (lastCount >= 0) ++changes;
                lastCount = count;
            }
            last = title;
        }
        Sleep(10);
    }
    Report("waiting", std::to_string(changes) + " pattern changes in " + std::to_string(ms) + " ms, last \"" +
                          Narrow(last) + "\"");
    if (changes < static_cast<int>(ms / 300)) Failed("waiting pattern", "too few changes");
}

bool WaitForRunning(const PlayerWindows& player, int group) {
    const std::wstring running = GroupText(group) + L"Run...";
    if (gui::WaitUntil([&] { return player.Title() == running && player.Video() != nullptr; }, 20000)) return true;
    Failed("running title", Narrow(player.Title()));
    return false;
}

struct Area {
    double x, y, width, height;
};

std::string RectText(const RECT& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%ld, %ld) %ldx%ld", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return text;
}

int BarHeight(HWND bar) {
    RECT r{};
    GetWindowRect(bar, &r);
    return r.bottom - r.top;
}

// Where the video window should be, computed here in doubles, for the main window's client area now.
Area ExpectedArea(const PlayerWindows& player, const char* mode, const PlayerIni& ini) {
    RECT client{};
    GetClientRect(player.main, &client);
    const double pw = g_sizes.displayWidth;
    const double ph = g_sizes.displayHeight;
    const double tb = BarHeight(player.Toolbar());
    const double sb = BarHeight(player.StatusBar());
    const bool full = std::string(mode).find("full") == 0;
    const double w = client.right;
    const double h = full ? client.bottom : client.bottom - tb - sb;
    const double top = full ? 0 : tb;
    if (std::string(mode) == "stretched") return {0, tb, w, h};
    if (std::string(mode) == "actual size") return {0, tb, pw, ph};
    if (std::string(mode) == "full screen with crops") {
        const double vw = pw - ini.cropLeft - ini.cropRight;
        const double vh = ph - ini.cropTop - ini.cropBottom;
        return {-w * ini.cropLeft / vw, -h * ini.cropTop / vh, w * pw / vw, h * ph / vh};
    }
    const double s = std::min(w / pw, h / ph);
    return {(w - pw * s) / 2, top + (h - ph * s) / 2, pw * s, ph * s};
}

// The video window is where `mode` puts it and shows the live picture: one painted after `paintedSince`
// and at most kLiveMs ago.
void CheckShown(const PlayerWindows& player, const char* mode, const PlayerIni& ini, std::uint64_t paintedSince) {
    gui::Flush(player.main);
    Sleep(700);  // a few frames in the new layout
    const Area want = ExpectedArea(player, mode, ini);
    ShownMeasure m{};
    const bool read = WaitForLivePicture(
        player.Video(), g_sizes, [&] { return std::max(paintedSince, NowMs() - kLiveMs); }, kLeastPsnr,
        kShownWithinMs, &m);
    const RECT& p = m.placed;
    const bool placed = std::fabs(p.left - want.x) <= 1 && std::fabs(p.top - want.y) <= 1 &&
                        std::fabs(p.right - p.left - want.width) <= 1 && std::fabs(p.bottom - p.top - want.height) <= 1;
    char detail[256];
    std::snprintf(detail, sizeof detail, "placed %s (expected (%.1f, %.1f) %.1fx%.1f), visible %s, PSNR %.2f dB",
                  RectText(p).c_str(), want.x, want.y, want.width, want.height, RectText(m.visible).c_str(),
                  read ? m.psnr : 0.0);
    Report(mode, detail);
    if (!placed) Failed(mode, "video window misplaced");
    if (!read) Failed(mode, "no live picture with a readable counter");
    else if (m.psnr < kLeastPsnr) Failed(mode, "PSNR below 25 dB");
}

// Full screen: a maximised popup without menu and bars over the whole screen, topmost; windowed: the
// overlapped window with its menu and bars.
void CheckFullScreenWindow(const PlayerWindows& player, bool on) {
    gui::Flush(player.main);
    RECT r{};
    GetWindowRect(player.main, &r);
    const LONG style = GetWindowLongW(player.main, GWL_STYLE);
    const LONG exStyle = GetWindowLongW(player.main, GWL_EXSTYLE);
    const bool covers = r.left == 0 && r.top == 0 && r.right == GetSystemMetrics(SM_CXSCREEN) &&
                        r.bottom == GetSystemMetrics(SM_CYSCREEN);
    const bool bars = IsWindowVisible(player.Toolbar()) && IsWindowVisible(player.StatusBar());
    const bool full = (style & WS_POPUP) && (style & WS_MAXIMIZE) && (style & WS_CAPTION) != WS_CAPTION &&
                      !GetMenu(player.main) && !bars && (exStyle & WS_EX_TOPMOST) && covers;
    const bool windowed = (style & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW && GetMenu(player.main) && bars &&
                          !(exStyle & WS_EX_TOPMOST);
    if (on ? !full : !windowed) {
        char detail[256];
        std::snprintf(detail, sizeof detail, "main window %s, style %08lx, extended style %08lx, menu %s, bars %s",
                      RectText(r).c_str(), style, exStyle, GetMenu(player.main) ? "shown" : "none",
                      bars ? "shown" : "hidden");
        Failed(on ? "entering full screen" : "leaving full screen", detail);
    }
}

// The full-screen key (Enter) switches to full screen showing the picture as `mode` places it; `leaveKey`
// switches back. `screenshot` names a screenshot taken in between, if any.
void CheckFullScreen(const PlayerWindows& player, const char* mode, const PlayerIni& ini, std::uint64_t paintedSince,
                     WPARAM leaveKey, const char* screenshot) {
    gui::PressKey(player.main, VK_RETURN);
    CheckFullScreenWindow(player, true);
    CheckShown(player, mode, ini, paintedSince);
    if (screenshot) Screenshot(screenshot);
    gui::PressKey(player.main, leaveKey);
    CheckFullScreenWindow(player, false);
}

// Starts the player beside this program with a configuration file named on its command line.
PlayerWindows StartPlayer(gui::Program& program, const char* name, const PlayerIni& ini) {
    const std::string path = InDir(std::string(name) + ".ini");
    PlayerWindows windows{nullptr};
    if (WriteIni(path, ini) && program.Start(gui::ExecutableFolder() + L"vqxPlayer.exe", L"\"" + Widen(path) + L"\""))
        windows.main = program.WaitForWindow(L"VQXPLAYER", nullptr, gui::kProgramStartTimeoutMs);
    if (!windows.main) Failed("start", "vqxPlayer did not open its window with " + path);
    return windows;
}

// Closes the window and answers No to the save question.
void ClosePlayer(gui::Program& program, const PlayerWindows& player) {
    PostMessageW(player.main, WM_CLOSE, 0, 0);
    const HWND question = program.WaitForMessageBox(kTitle);
    if (!question || !gui::DismissMessageBox(question, IDNO) || !program.WaitForExit(20000))
        Failed("close", "the player did not end after No to the save question");
}

// Distinct pictures shown per second over `ms` must reach half the sent rate; the status bar's frame-rate
// text is reported (under Wine the Video Renderer reports no average frame rate, so it reads 0.00).
void CheckFrameRate(const PlayerWindows& player, DWORD ms) {
    const double rate = ShownPictureRate(player.Video(), g_sizes, ms);
    char detail[64];
    std::snprintf(detail, sizeof detail, "%.2f pictures/s shown", rate);
    Report("frame rate", detail);
    if (rate < kSentRate / 2.0) Failed("frame rate", "below half the sent rate");
    std::wstring text;
    gui::WaitUntil([&] { return !(text = gui::StatusBarText(player.StatusBar(), 0)).empty(); }, 3000);
    Report("status bar", Narrow(text));
    float reported = 0;
    if (std::swscanf(text.c_str(), L"FPS : %f", &reported) != 1) Failed("frame-rate text", Narrow(text));
}

}  // namespace

int RunPlayerStation(const Options& options) {
    vqx::PictureSizes sizes{};
    if (!vqx::LookupPictureSizes(options.Number("resolution"), sizes)) return Fault("bad --resolution"), 2;
    g_sizes = {sizes.displayWidth, sizes.displayHeight, sizes.codedWidth, sizes.codedHeight};
    g_dir = options.Text("dir");
    g_shots = options.Text("shots");
    const std::string name = std::to_string(sizes.displayWidth) + "x" + std::to_string(sizes.displayHeight);
    g_case = name.c_str();
    const bool first = options.Number("first") != 0;
    // The video area is never smaller than the coded picture: the Video Renderer's shrinking under Wine
    // smears the picture. The first case's window sits beside the sender's picture window; the larger
    // pictures need a window over it, started after the sender so that it lies above.
    const PlayerIni window = first ? PlayerIni{0, sizes.displayWidth, 0, 1000, 760, 1, 0, 0, 0, 0}
                                   : PlayerIni{0, 0, 0, sizes.codedWidth + 300, sizes.codedHeight + 200, 1, 0, 0, 0, 0};
    const PlayerIni fitted = window;
    PlayerIni cropped = window;
    cropped.autoScale = 0;
    cropped.cropLeft = 16;
    cropped.cropTop = 12;
    cropped.cropRight = 80;
    cropped.cropBottom = 60;
    PlayerIni otherGroup = window;
    otherGroup.group = 1;

    {
        gui::Program program;
        std::uint64_t started = first ? 0 : StartSender(1);
        const PlayerWindows player = StartPlayer(program, "fitted", fitted);
        if (!player.main) return 1;
        if (first) {
            CheckWaiting(player, 0, 2000);
            Screenshot("waiting");
            started = StartSender(1);
        }
        if (WaitForRunning(player, 0)) {
            CheckShown(player, "windowed aspect fit", fitted, started);
            if (first) Screenshot("running-window");
            CheckFrameRate(player, 2000);
            if (!gui::ClickToolbarButton(player.Toolbar(), ID_TOOLBAR_ACTUAL_SIZE)) Failed("toolbar", "no actual-size button");
            CheckShown(player, "actual size", fitted, started);
            gui::ClickToolbarButton(player.Toolbar(), ID_TOOLBAR_ACTUAL_SIZE);
            CheckShown(player, "windowed aspect fit", fitted, started);
            CheckFullScreen(player, "full screen", fitted, started, VK_ESCAPE, first ? "full-screen" : nullptr);
            CheckShown(player, "windowed aspect fit", fitted, started);
            if (first) {
                // The sender stops and a new one starts: the player shows its stream by itself.
                StopSender(1);
                Sleep(1000);
                const std::uint64_t restarted = StartSender(2);
                Report("sender restarted", "the next picture must come from the new stream");
                CheckShown(player, "windowed aspect fit", fitted, restarted);
                const std::wstring running = GroupText(0) + L"Run...";
                if (player.Title() != running) Failed("title after the restart", Narrow(player.Title()));
            }
        }
        ClosePlayer(program, player);
    }
    if (first) {
        gui::Program program;
        const PlayerWindows player = StartPlayer(program, "other-group", otherGroup);
        if (player.main) {
            CheckWaiting(player, 1, 2000);
            if (player.Video()) Failed("other group", "a video window appeared");
            ClosePlayer(program, player);
        }
    }
    {
        gui::Program program;
        const PlayerWindows player = StartPlayer(program, "cropped", cropped);
        if (player.main && WaitForRunning(player, 0)) {
            const std::uint64_t joined = NowMs();
            CheckShown(player, "stretched", cropped, joined);
            CheckFullScreen(player, "full screen with crops", cropped, joined, VK_RETURN,
                            first ? "full-screen-crops" : nullptr);
        }
        if (player.main) ClosePlayer(program, player);
    }
    StopSender(first ? 2 : 1);
    return Faults() == 0 ? 0 : 1;
}

}  // namespace e2e

int main(int argc, char** argv) {
    const e2e::Options options(argc, argv);
    return e2e::RunPlayerStation(options);
}
