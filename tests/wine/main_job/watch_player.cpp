// Station B's watcher: finds vqxPlayer's window, waits until it runs the stream and its video window shows
// the live test picture, tells what it shows, saves a picture of the window, and closes the player by its
// close box, answering No to its save question. The picture is taken once the file --after exists.
//   vqx_main_job_watch player --resolution=N --shot=PNG [--after=FILE]
#include "core/picture_sizes.h"
#include "gui_driver.h"
#include "player_watch.h"
#include "shown_video.h"
#include "station_clock.h"
#include "vqxPlayer/resource.h"
#include "watch.h"

namespace main_job {
namespace {

namespace gui = vqx_test::gui;

constexpr DWORD kRunningWithinMs = 60000;
constexpr DWORD kShownWithinMs = 10000;
constexpr std::uint64_t kLiveMs = 1500;  // how old a shown picture may be (painting, coding, sending, drawing)
constexpr double kLeastPsnr = 25.0;
constexpr DWORD kRateMs = 2000;

}  // namespace

int WatchPlayer(const e2e::Options& options) {
    vqx::PictureSizes sizes{};
    if (!vqx::LookupPictureSizes(options.Number("resolution"), sizes)) return Fail("bad --resolution"), 2;
    const e2e::StreamSizes stream{sizes.displayWidth, sizes.displayHeight, sizes.codedWidth, sizes.codedHeight};

    const e2e::PlayerWindows player{e2e::WaitForPlayerWindow(kRunningWithinMs)};
    if (!player.main) {
        Fail("station B: vqxPlayer shows no window");
        return 1;
    }
    const bool running =
        gui::WaitUntil([&] { return e2e::PlayerRuns(player); }, kRunningWithinMs);
    FailOnBoxes(player.main);
    if (!running) {
        Fail("station B: vqxPlayer does not run the stream; its title reads \"%s\"", Narrow(player.Title()).c_str());
        return 1;
    }
    Say("station B: the player's title reads \"%s\"", Narrow(player.Title()).c_str());

    e2e::ShownMeasure shown{};
    if (!gui::WaitUntil([&] { return e2e::ShowsPictureSince(player.Video(), stream, e2e::NowMs() - kLiveMs, &shown); },
                        kShownWithinMs)) {
        Fail("station B: the video window shows no live test picture");
    } else {
        const RECT& r = shown.placed;
        Say("station B: the video window, %ldx%ld at (%ld, %ld) in the player's client area, shows the live test "
            "picture: %.1f dB PSNR against its source",
            r.right - r.left, r.bottom - r.top, r.left, r.top, shown.psnr);
        if (shown.psnr < kLeastPsnr) Fail("station B: the picture's PSNR is below %.0f dB", kLeastPsnr);
        const double rate = e2e::ShownPictureRate(player.Video(), stream, kRateMs);
        Say("station B: %.1f new pictures a second shown; the status bar reads \"%s\"", rate,
            Narrow(gui::StatusBarText(player.StatusBar(), 0)).c_str());
    }
    // Both stations share one display: once station A's picture is taken, the player is the window its user
    // works with, as on a station of its own.
    const std::string after = options.Text("after");
    if (!after.empty() && !gui::WaitUntil([&] { return e2e::FileExists(after); }, kRunningWithinMs))
        Fail("station B: no %s", after.c_str());
    SetForegroundWindow(player.main);
    if (!gui::WaitUntil([&] { return GetForegroundWindow() == player.main; }, 2000))
        Say("station B: the player's window did not become the active one");
    gui::Flush(player.main);
    if (!gui::SaveScreenshot(player.main, Widen(options.Text("shot"))))
        Fail("station B: no picture of the player's window at %s", options.Text("shot").c_str());

    DWORD exitCode = 0;
    std::wstring question;
    const bool ended = e2e::ClosePlayer(player, 15000, &exitCode, &question);
    if (!question.empty()) Say("station B: closing, the player asks \"%s\"; answered No", Narrow(question).c_str());
    if (!ended) Fail("station B: vqxPlayer did not end after its close box and No to its save question");
    else Say("station B: vqxPlayer ended by its close box with exit code %lu", exitCode);
    return Failures() == 0 ? 0 : 1;
}

}  // namespace main_job
