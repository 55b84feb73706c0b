// What a video window shows on the screen: every new picture (the test picture's counter, read from the
// bar code's corner grabbed from the screen) over a while, beside vqx_frame_steps or vqxPlayer.
//   vqx_frame_count --resolution=R --seconds=N [--player=1]
//   prints: screen pictures=N seconds=S largest-gap=MS area=WxH status="the player's frame-rate text"
#include <windows.h>

#include <cstdio>
#include <string>

#include "core/picture_sizes.h"
#include "gui_driver.h"
#include "player_windows.h"
#include "shown_video.h"
#include "stations.h"

namespace {

const wchar_t kOwnerName[] = L"vqx frame steps";  // the owner window of vqx_frame_steps
constexpr DWORD kWarmUpMs = 2000;

HWND FindVideo(bool player) {
    // For the player, the video window is found through the player's main window. Otherwise it is
    // the first child of the owner window that vqx_frame_steps creates.
    if (player) return e2e::PlayerWindows{FindWindowW(L"VQXPLAYER", nullptr)}.Video();
    HWND owner = FindWindowW(nullptr, kOwnerName);
    return owner ? GetWindow(owner, GW_CHILD) : nullptr;
}

int RunCount(const e2e::Options& options) {
    vqx::PictureSizes sizes{};
    if (!vqx::LookupPictureSizes(options.Number("resolution"), sizes)) return std::fprintf(stderr, "bad --resolution\n"), 2;
    const e2e::StreamSizes stream{sizes.displayWidth, sizes.displayHeight, sizes.codedWidth, sizes.codedHeight};
    const bool player = !options.Text("player").empty();
    // Defaults to 10 seconds, then converts to milliseconds.
    const DWORD ms = static_cast<DWORD>(options.Number("seconds") > 0 ? options.Number("seconds") : 10) * 1000;
    HWND video = nullptr;
    std::uint32_t counter = 0;
    const DWORD looking = GetTickCount();
    // Polls every 50 ms for up to a minute until the window exists, is visible and shows a
    // readable counter. The unsigned GetTickCount differences stay correct across a tick
    // wraparound.
    while (GetTickCount() - looking < 60000 &&
           !((video = FindVideo(player)) && IsWindowVisible(video) && e2e::ShownCounter(video, stream, &counter)))
        Sleep(50);
    // Only a missing window ends the run. A window that was found but never read within the minute
    // is still counted.
    if (!video) return std::fprintf(stderr, "count: no video window\n"), 1;
    Sleep(kWarmUpMs);
    // This sentinel means no counter has been seen yet, so the first picture is counted but opens
    // no gap.
    std::uint32_t last = 0xFFFFFFFF;
    long pictures = 0;
    DWORD largestGap = 0;
    DWORD lastNewAt = 0;
    const DWORD began = GetTickCount();
    while (GetTickCount() - began < ms) {
        // A picture counts as new when its counter differs from the last one read. Polling every 2
        // ms limits how finely gaps are measured.
        if (e2e::ShownCounter(video, stream, &counter) && counter != last) {
            const DWORD now = GetTickCount();
            // The gap runs from one new picture to the next. New pictures at ticks 1000 and 1080
            // give a gap of 80 ms.
            if (last != 0xFFFFFFFF && now - lastNewAt > largestGap) largestGap = now - lastNewAt;
            last = counter;
            lastNewAt = now;
            ++pictures;
        }
        Sleep(2);
    }
    const DWORD spent = GetTickCount() - began;
    RECT placed{};
    GetWindowRect(video, &placed);
    std::string status;
    if (player) {
        const std::wstring text = vqx_test::gui::StatusBarText(e2e::PlayerWindows{GetParent(video)}.StatusBar(), 0);
        // Characters outside ASCII become '?' so that the narrow printf can show the text.
        for (wchar_t c : text) status += c < 128 ? static_cast<char>(c) : '?';
    }
    std::printf("screen pictures=%ld seconds=%.2f largest-gap=%lu area=%ldx%ld status=\"%s\"\n", pictures,
                spent / 1000.0, largestGap, placed.right - placed.left, placed.bottom - placed.top, status.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return RunCount(e2e::Options(argc, argv));
}
