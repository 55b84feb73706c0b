// The whole-system tests' player watcher: runs on a player station beside the real vqxPlayer.exe (which
// the test's script starts with its ini file) and checks what the station's user sees of it.
//
//   vqx_system_watch --resolution=N [--name=TEXT] [--counter-offset=N] [options...]
//
// --resolution is the sent picture size's index (1 640x480 ... 6 1920x1080); --name names the station in
// every line (default "player"); --counter-offset is the offset its sender's picture is painted with
// (vqx_e2e_station paint --counter-offset, default 0). A shown counter that, less that offset, was not
// painted within the last minute belongs to another sender: "the other group's picture", a fault unless
// --other-fault=0 (under loss a damaged picture's bar code can read as any counter; such readings are skipped).
// Times: the station clock of the test picture; a picture's paint time is known to its 40 ms tick.
//
// The checks, in this order:
//   1. the player's window appears within --window-within ms (default 60000, a loaded machine's start);
//   2. with --since=FILE: FILE (written by the script, waited for up to --file-within ms, default 120000)
//      holds a time T in milliseconds since 1970 (date +%s%3N), written whole (renamed into place) before
//      the event it times; the player must show a picture painted at or after T with a PSNR of at least
//      --least-psnr within --within ms (default 3000) of T (a late-started player, a restarted sender, the
//      end of a loss);
//   3. the player runs the stream (title "...Run..." and a video window) within --running-within ms
//      (default 60000), and shows no box;
//   4. it shows a live picture (painted at most --live ms ago, default 1500) within 10 s, with a PSNR
//      against the source picture of its counter of at least --least-psnr (default 25); a low reading is
//      taken again from later pictures for about a second (a grab can meet a picture half drawn);
//   5. over --rate-ms (default 2000): new pictures per second at least --least-rate (default 5), and the
//      delay from painting to showing (the median over the new pictures, at first sight) at most --live;
//   6. with --watch=S: for S seconds it keeps showing new pictures, none later than --stall ms (default
//      1000) after the last; with --watch-psnr=P no two readings in a row (250 ms apart) below P dB;
//   7. with --shot=PNG: a picture of the player's window is saved there;
//   8. with --close=1: the player is closed by its close box, answering No to its save question.
// Lines go to stdout; each failed check to stderr, as "NAME: FAILED: ...". The last line (stdout) is
//   NAME: PSNR 38.12 dB, delay 212 ms, 11.50 pictures/s: passed   (or ": failed, N faults")
// Exit code: 0 when every check passed, 1 when one failed, 2 for a bad command line.
#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/picture_sizes.h"
#include "gui_driver.h"
#include "median.h"
#include "player_watch.h"
#include "shown_video.h"
#include "station_clock.h"
#include "stations.h"

namespace e2e {
namespace {

namespace gui = vqx_test::gui;

constexpr std::uint64_t kOwnWithinMs = 60000;  // a counter of this sender was painted within this
constexpr DWORD kLiveWithinMs = 10000;
constexpr DWORD kPollMs = 5;
constexpr DWORD kWatchPsnrEveryMs = 250;

struct Settings {
    std::string name = "player";
    StreamSizes sizes{};
    std::uint32_t offset = 0;
    double leastPsnr = 25;
    double leastRate = 5;
    std::uint64_t liveMs = 1500;
    DWORD windowWithinMs = gui::kProgramStartTimeoutMs;
    DWORD runningWithinMs = 60000;
    DWORD fileWithinMs = 120000;
    DWORD withinMs = 3000;
    DWORD rateMs = 2000;
    std::string since;
    DWORD watchMs = 0;
    DWORD stallMs = 1000;
    double watchPsnr = 0;
    std::string shot;
    bool close = false;
    bool otherFault = true;
};

Settings g_settings;
int g_faults = 0;
bool g_otherReported = false;

// One line "NAME: [what]text": on stderr when `what` is given (a failure), else on stdout.
void Line(const char* what, const char* format, va_list arguments) {
    char line[512];
    std::vsnprintf(line, sizeof line, format, arguments);
    FILE* out = *what ? stderr : stdout;
    std::fprintf(out, "%s: %s%s\n", g_settings.name.c_str(), what, line);
    std::fflush(out);
}

void Say(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Line("", format, arguments);
    va_end(arguments);
}

void Fail(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Line("FAILED: ", format, arguments);
    va_end(arguments);
    ++g_faults;
}

using vqx_test::gui::Narrow;

// Whether a shown counter is this sender's; gives its paint time. The other group's picture is reported
// once.
bool Own(std::uint32_t shown, std::uint64_t now, std::uint64_t* paintedAt) {
    const std::uint64_t painted = PaintTime(ClockCounter(shown, g_settings.offset), now);
    if (now - painted <= kOwnWithinMs) {
        *paintedAt = painted;
        return true;
    }
    if (!g_settings.otherFault) return false;
    if (!g_otherReported) Fail("the other group's picture: it shows counter %06X", shown);
    g_otherReported = true;
    return false;
}

// One full reading of what the video window shows: counter, paint time and PSNR.
struct Reading {
    bool read;  // a readable counter of this sender
    std::uint64_t at;
    std::uint64_t paintedAt;
    ShownMeasure measure;
};

Reading Measure(const PlayerWindows& player) {
    Reading r{};
    const HWND video = player.Video();
    r.at = NowMs();
    r.read = video && MeasureShownVideo(video, g_settings.sizes, &r.measure) && Own(r.measure.counter, r.at, &r.paintedAt);
    return r;
}

// A picture painted at or after `since` (to its tick) with a PSNR of at least `least`, seen before `until`.
// Gives the first reading painted since then, and the first whole one.
bool WaitForWholeSince(const PlayerWindows& player, std::uint64_t since, std::uint64_t until, Reading* first,
                       Reading* whole) {
    first->read = false;
    while (NowMs() < until) {
        const Reading r = Measure(player);
        if (r.read && r.paintedAt + kCounterTickMs > since) {
            if (!first->read) *first = r;
            if (r.measure.psnr >= g_settings.leastPsnr) {
                *whole = r;
                return true;
            }
        }
        Sleep(kPollMs);
    }
    return false;
}

void CheckSince(const PlayerWindows& player) {
    const std::string& file = g_settings.since;
    std::uint64_t unixMs = 0;
    if (!gui::WaitUntil([&] { return ReadNumberFile(file, &unixMs); }, g_settings.fileWithinMs)) {
        Fail("no time in %s within %lu ms", file.c_str(), g_settings.fileWithinMs);
        return;
    }
    const std::uint64_t since = unixMs + kUnixEpochMs;
    const std::uint64_t read = NowMs();
    if (read > since + g_settings.withinMs) {
        Fail("%s was read %llu ms after its time, later than the %lu ms allowed", file.c_str(),
             static_cast<unsigned long long>(read - since), g_settings.withinMs);
        return;
    }
    Reading first{};
    Reading whole{};
    const bool shown = WaitForWholeSince(player, since, since + g_settings.withinMs, &first, &whole);
    if (first.read)
        Say("since %s: the first picture painted since (%lld ms after the time) shown %llu ms after it, PSNR %.2f dB",
            file.c_str(), static_cast<long long>(first.paintedAt) - static_cast<long long>(since),
            static_cast<unsigned long long>(first.at - since), first.measure.psnr);
    if (shown)
        Say("since %s: a whole picture (PSNR %.2f dB) shown %llu ms after the time (allowed %lu ms)", file.c_str(),
            whole.measure.psnr, static_cast<unsigned long long>(whole.at - since), g_settings.withinMs);
    else if (first.read)
        Fail("no picture painted since %s with a PSNR of at least %.0f dB within %lu ms", file.c_str(),
             g_settings.leastPsnr, g_settings.withinMs);
    else
        Fail("no picture painted since %s shown within %lu ms; the title reads \"%s\"", file.c_str(),
             g_settings.withinMs, Narrow(player.Title()).c_str());
}

bool CheckRunning(const PlayerWindows& player) {
    const bool running = gui::WaitUntil([&] { return PlayerRuns(player); }, g_settings.runningWithinMs);
    for (HWND box : BoxesOf(player.main))
        Fail("the player shows a box \"%s\": %s", Narrow(gui::Text(box)).c_str(),
             Narrow(gui::MessageBoxText(box)).c_str());
    if (!running) {
        Fail("the player does not run the stream within %lu ms; its title reads \"%s\"", g_settings.runningWithinMs,
             Narrow(player.Title()).c_str());
        return false;
    }
    Say("the player's title reads \"%s\"", Narrow(player.Title()).c_str());
    return true;
}

// The live picture's PSNR; false when none is shown.
bool CheckLive(const PlayerWindows& player, double* psnr) {
    Reading r{};
    const auto live = [&] {
        r = Measure(player);
        return r.read && r.at - r.paintedAt <= g_settings.liveMs;
    };
    const bool read =
        ReadAgainWhileLow(live, [&] { return r.measure.psnr < g_settings.leastPsnr; }, kLiveWithinMs);
    if (!read) {
        Fail("no live picture (painted at most %llu ms ago) with a readable counter within %lu ms",
             static_cast<unsigned long long>(g_settings.liveMs), kLiveWithinMs);
        return false;
    }
    const RECT& p = r.measure.placed;
    Say("the video window, %ldx%ld at (%ld, %ld) in the player's client area, shows the live picture %06X: "
        "PSNR %.2f dB against its source",
        p.right - p.left, p.bottom - p.top, p.left, p.top, r.measure.counter, r.measure.psnr);
    if (r.measure.psnr < g_settings.leastPsnr) Fail("PSNR %.2f dB, below %.0f dB", r.measure.psnr, g_settings.leastPsnr);
    *psnr = r.measure.psnr;
    return true;
}

// Follows the shown counter for `ms`: the new pictures of this sender, each with its delay at first sight,
// and the longest time without a new one. With `psnrAt` > 0, a full reading every kWatchPsnrEveryMs.
struct Followed {
    int pictures = 0;
    int unreadable = 0;
    std::vector<std::uint64_t> delays;
    std::uint64_t longestGap = 0;
    int lowInRow = 0;
    int mostLowInRow = 0;
    double leastPsnr = 1e9;
};

Followed Follow(const PlayerWindows& player, DWORD ms, double psnrAt) {
    Followed f;
    std::uint32_t last = 0xFFFFFFFF;
    std::uint64_t lastPainted = 0;
    const std::uint64_t start = NowMs();
    std::uint64_t lastNew = start;
    std::uint64_t nextPsnr = start;
    for (std::uint64_t now = start; now - start < ms; now = NowMs()) {
        std::uint32_t counter = 0;
        std::uint64_t painted = 0;
        const HWND video = player.Video();
        if (!video || !ShownCounter(video, g_settings.sizes, &counter)) {
            ++f.unreadable;
        } else if (Own(counter, now, &painted) && counter != last && painted > lastPainted) {
            if (last != 0xFFFFFFFF) {
                ++f.pictures;
                f.delays.push_back(now - painted);
            }
            f.longestGap = std::max(f.longestGap, now - lastNew);
            last = counter;
            lastPainted = painted;
            lastNew = now;
        }
        if (psnrAt > 0 && now >= nextPsnr) {
            nextPsnr = now + kWatchPsnrEveryMs;
            const Reading r = Measure(player);
            if (r.read) f.leastPsnr = std::min(f.leastPsnr, r.measure.psnr);
            f.lowInRow = r.read && r.measure.psnr >= psnrAt ? 0 : f.lowInRow + 1;
            f.mostLowInRow = std::max(f.mostLowInRow, f.lowInRow);
        }
        Sleep(kPollMs);
    }
    f.longestGap = std::max(f.longestGap, NowMs() - lastNew);
    return f;
}

void CheckRate(const PlayerWindows& player, double* rate, std::uint64_t* delay) {
    const Followed f = Follow(player, g_settings.rateMs, 0);
    *rate = f.pictures * 1000.0 / g_settings.rateMs;
    *delay = vqx::test::Median(f.delays);
    const std::uint64_t least = f.delays.empty() ? 0 : *std::min_element(f.delays.begin(), f.delays.end());
    const std::uint64_t most = f.delays.empty() ? 0 : *std::max_element(f.delays.begin(), f.delays.end());
    Say("%.2f new pictures/s over %lu ms (%d grabs unreadable); painted to shown: median %llu ms (%llu to %llu)",
        *rate, g_settings.rateMs, f.unreadable, static_cast<unsigned long long>(*delay),
        static_cast<unsigned long long>(least), static_cast<unsigned long long>(most));
    if (*rate < g_settings.leastRate) Fail("%.2f new pictures/s, below %.2f", *rate, g_settings.leastRate);
    if (*delay > g_settings.liveMs)
        Fail("pictures shown %llu ms after painting, later than %llu ms", static_cast<unsigned long long>(*delay),
             static_cast<unsigned long long>(g_settings.liveMs));
}

void CheckWatch(const PlayerWindows& player) {
    const Followed f = Follow(player, g_settings.watchMs, g_settings.watchPsnr);
    Say("watched %lu ms: %d new pictures, the longest time without a new one %llu ms (%d grabs unreadable)",
        g_settings.watchMs, f.pictures, static_cast<unsigned long long>(f.longestGap), f.unreadable);
    if (f.longestGap > g_settings.stallMs)
        Fail("no new picture for %llu ms, longer than %lu ms", static_cast<unsigned long long>(f.longestGap),
             g_settings.stallMs);
    if (g_settings.watchPsnr > 0) {
        Say("watched: least PSNR %.2f dB; at most %d readings in a row below %.0f dB or unreadable", f.leastPsnr,
            f.mostLowInRow, g_settings.watchPsnr);
        if (f.mostLowInRow >= 2)
            Fail("%d readings in a row below %.0f dB or unreadable", f.mostLowInRow, g_settings.watchPsnr);
    }
}

void Close(const PlayerWindows& player) {
    DWORD exitCode = 0;
    std::wstring question;
    const bool ended = ClosePlayer(player, 15000, &exitCode, &question);
    if (!question.empty()) Say("closing, the player asks \"%s\"; answered No", Narrow(question).c_str());
    if (!ended) Fail("the player did not end after its close box and No to its save question");
    else Say("the player ended by its close box with exit code %lu", exitCode);
}

// --name=value with a default; false for a value that is not a number.
bool Number(const Options& options, const char* name, double* value) {
    const std::string text = options.Text(name);
    if (text.empty()) return true;
    char* end = nullptr;
    const double read = std::strtod(text.c_str(), &end);
    if (*end != '\0' || read < 0) return false;
    *value = read;
    return true;
}

template <typename T>
bool Number(const Options& options, const char* name, T* value) {
    double read = static_cast<double>(*value);
    if (!Number(options, name, &read)) return false;
    *value = static_cast<T>(read);
    return true;
}

bool ReadSettings(const Options& options, Settings* s) {
    if (!options.Text("name").empty()) s->name = options.Text("name");
    vqx::PictureSizes sizes{};
    if (!vqx::LookupPictureSizes(options.Number("resolution"), sizes)) return false;
    s->sizes = {sizes.displayWidth, sizes.displayHeight, sizes.codedWidth, sizes.codedHeight};
    double watchSeconds = 0;
    double close = 0;
    const bool numbers =
        Number(options, "counter-offset", &s->offset) && Number(options, "least-psnr", &s->leastPsnr) &&
        Number(options, "least-rate", &s->leastRate) && Number(options, "live", &s->liveMs) &&
        Number(options, "window-within", &s->windowWithinMs) && Number(options, "running-within", &s->runningWithinMs) &&
        Number(options, "file-within", &s->fileWithinMs) && Number(options, "within", &s->withinMs) &&
        Number(options, "rate-ms", &s->rateMs) && Number(options, "watch", &watchSeconds) &&
        Number(options, "stall", &s->stallMs) && Number(options, "watch-psnr", &s->watchPsnr) &&
        Number(options, "close", &close);
    double otherFault = 1;
    if (!Number(options, "other-fault", &otherFault)) return false;
    s->otherFault = otherFault != 0;
    s->offset &= vqx::test::kCounterMask;
    s->watchMs = static_cast<DWORD>(watchSeconds * 1000);
    s->close = close != 0;
    s->since = options.Text("since");
    s->shot = options.Text("shot");
    return numbers && s->rateMs > 0;
}

int Run(const Options& options) {
    if (!ReadSettings(options, &g_settings)) {
        std::fprintf(stderr, "usage: vqx_system_watch --resolution=1..6 [--name=TEXT] [--counter-offset=N] "
                             "[--since=FILE --within=MS] [--watch=S --stall=MS --watch-psnr=DB] [--shot=PNG] "
                             "[--close=1] (see the top of system_watch.cpp)\n");
        return 2;
    }
    const PlayerWindows player{WaitForPlayerWindow(g_settings.windowWithinMs)};
    if (!player.main) {
        Fail("vqxPlayer shows no window within %lu ms", g_settings.windowWithinMs);
        return 1;
    }
    if (!g_settings.since.empty()) CheckSince(player);
    double psnr = 0;
    double rate = 0;
    std::uint64_t delay = 0;
    if (CheckRunning(player) && CheckLive(player, &psnr)) {
        CheckRate(player, &rate, &delay);
        if (g_settings.watchMs > 0) CheckWatch(player);
    }
    if (!g_settings.shot.empty()) {
        gui::Flush(player.main);
        if (!gui::SaveScreenshot(player.main, std::wstring(g_settings.shot.begin(), g_settings.shot.end())))
            Fail("no picture of the player's window at %s", g_settings.shot.c_str());
    }
    if (g_settings.close) Close(player);
    if (g_faults == 0)
        Say("PSNR %.2f dB, delay %llu ms, %.2f pictures/s: passed", psnr, static_cast<unsigned long long>(delay), rate);
    else
        Say("PSNR %.2f dB, delay %llu ms, %.2f pictures/s: failed, %d faults", psnr,
            static_cast<unsigned long long>(delay), rate, g_faults);
    return g_faults == 0 ? 0 : 1;
}

}  // namespace
}  // namespace e2e

int main(int argc, char** argv) {
    const e2e::Options options(argc, argv);
    return e2e::Run(options);
}
