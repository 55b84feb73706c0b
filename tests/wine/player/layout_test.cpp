// Where the player puts the video window, with a stream from a sender on this station (multicast over
// loopback): the aspect fit, the stretch, actual size, full screen with and without crops, and a second
// Start while the stream runs.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "core/layout.h"
#include "ini_text.h"
#include "player_driver.h"
#include "resource.h"

namespace player_test {
namespace {

// The test sender: the moving test picture streamed to group 0 until its stop file appears.
class Sender {
public:
    Sender(const PlayerFolder& folder, int resolutionIndex) : stopFile_(folder.File(L"stop-sender")) {
        wchar_t arguments[512];
        std::swprintf(arguments, 512, L"send --resolution=%d --channel=0 --rate=15 \"--stop=%ls\"", resolutionIndex,
                      stopFile_.c_str());
        started_ = program_.Start(gui::ExecutableFolder() + L"vqx_e2e_station.exe", arguments, folder.Path());
    }
    ~Sender() {
        HANDLE file = CreateFileW(stopFile_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        program_.WaitForExit(10000);
    }
    bool Started() const { return started_; }

private:
    std::wstring stopFile_;
    gui::Program program_;
    bool started_ = false;
};

const std::wstring kRunning = std::wstring(kTitle) + L" Group:0  Port:20487  Run...";

bool WaitForRunning(const StartedPlayer& started) {
    return gui::WaitUntil([&] { return gui::Text(started.window) == kRunning; }, 30000);
}

// The video window: the child of the main window that is neither bar.
HWND VideoWindow(HWND main) {
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring name = gui::ClassName(child);
        if (name != TOOLBARCLASSNAMEW && name != STATUSCLASSNAMEW) return child;
    }
    return nullptr;
}

// The video window's place in the main window's client coordinates.
vqx::DrawArea VideoArea(HWND main) {
    RECT rect = {};
    HWND video = VideoWindow(main);
    GetWindowRect(video, &rect);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

int Height(HWND window) {
    const RECT rect = gui::WindowRect(window);
    return rect.bottom - rect.top;
}

// Where the layout rules put a picture for the main window as it is now.
vqx::DrawArea ExpectedArea(HWND main, int pictureWidth, int pictureHeight, int autoScale, bool fullScreen,
                           const int (&crops)[4] = {0, 0, 0, 0}) {
    const RECT client = gui::ClientRect(main);
    vqx::LayoutInput in = {};
    in.clientWidth = client.right;
    in.clientHeight = client.bottom;
    in.toolbarHeight = Height(gui::Item(main, IDC_TOOLBAR));
    in.statusBarHeight = Height(gui::Item(main, IDC_STATUS_BAR));
    in.pictureWidth = pictureWidth;
    in.pictureHeight = pictureHeight;
    in.fullScreenActive = fullScreen;
    in.autoScale = autoScale;
    in.cropLeft = crops[0];
    in.cropTop = crops[1];
    in.cropRight = crops[2];
    in.cropBottom = crops[3];
    vqx::DrawArea area = {};
    vqx::ComputeDrawArea(in, area);
    return area;
}

bool SameArea(const vqx::DrawArea& a, const vqx::DrawArea& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Waits until the video window is at `expected`.
::testing::AssertionResult AreaIs(HWND main, const vqx::DrawArea& expected) {
    vqx::DrawArea area = {};
    if (gui::WaitUntil([&] { return SameArea(area = VideoArea(main), expected); }, 3000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "video window at " << area.x << "," << area.y << " " << area.width << "x"
                                         << area.height << ", expected " << expected.x << "," << expected.y << " "
                                         << expected.width << "x" << expected.height;
}

TEST(PlayerLayout, WindowedFitStretchActualSizeAndFullScreenOfARunningStream) {
    StartedPlayer started(IniWith({}), true);
    ASSERT_NE(started.window, nullptr);
    Sender sender(started.folder, 5);  // 1280 x 720
    ASSERT_TRUE(sender.Started());
    ASSERT_TRUE(WaitForRunning(started)) << Narrow(gui::Text(started.window));
    ASSERT_NE(VideoWindow(started.window), nullptr);

    // The area between the bars made 800 x 600: the picture fits as 800 x 450, 75 pixels down.
    const int bars = Height(gui::Item(started.window, IDC_TOOLBAR)) + Height(gui::Item(started.window, IDC_STATUS_BAR));
    RECT frame = {0, 0, 800, 600 + bars};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, TRUE, 0);
    SetWindowPos(started.window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    const int toolbar = Height(gui::Item(started.window, IDC_TOOLBAR));
    EXPECT_TRUE(AreaIs(started.window, {0, toolbar + 75, 800, 450}));
    EXPECT_TRUE(AreaIs(started.window, ExpectedArea(started.window, 1280, 720, 1, false)));

    // Display OFF stretches over the whole area between the bars at once.
    HWND display = started.OpenDialog(IDM_DISPLAY, L"Display");
    ASSERT_NE(display, nullptr);
    gui::Click(display, IDC_DISPLAY_ASPECT_OFF);
    ASSERT_TRUE(EndDialogWith(display, IDOK));
    EXPECT_TRUE(AreaIs(started.window, {0, toolbar, 800, 600}));

    // Actual size: the area between the bars becomes the picture, and back.
    started.ClickToolbar(ID_TOOLBAR_ACTUAL_SIZE);
    EXPECT_TRUE(AreaIs(started.window, {0, toolbar, 1280, 720}));
    EXPECT_TRUE(started.ToolbarChecked(ID_TOOLBAR_ACTUAL_SIZE));
    started.ClickToolbar(ID_TOOLBAR_ACTUAL_SIZE);
    EXPECT_TRUE(AreaIs(started.window, {0, toolbar, 800, 600}));
    EXPECT_FALSE(started.ToolbarChecked(ID_TOOLBAR_ACTUAL_SIZE));

    // Full screen keeps the aspect ratio whatever AutoScale says.
    SendKey(started.window, VK_RETURN);
    EXPECT_TRUE(IsFullScreen(started.window));
    const RECT screen = gui::ClientRect(started.window);
    EXPECT_EQ(screen.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(screen.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(AreaIs(started.window, ExpectedArea(started.window, 1280, 720, 0, true)));
    SendKey(started.window, VK_ESCAPE);
    EXPECT_FALSE(IsFullScreen(started.window));
    EXPECT_TRUE(AreaIs(started.window, ExpectedArea(started.window, 1280, 720, 0, false)));
    EXPECT_EQ(started.NetworkFromTheMenu(), nullptr) << "the new menu keeps Network greyed while a stream is held";

    // Start again while the stream runs: the library refuses, the stream goes on.
    started.ClickToolbar(ID_TOOLBAR_START);
    HWND box = started.player.WaitForDialog(5000, L"ERROR");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gui::MessageBoxText(box), L"ERROR CODE:0x2718");
    EXPECT_TRUE(gui::DismissMessageBox(box, IDOK));
    EXPECT_TRUE(started.ToolbarChecked(ID_TOOLBAR_STOP));
    EXPECT_EQ(gui::Text(started.window), kRunning);
    EXPECT_NE(VideoWindow(started.window), nullptr);
    EXPECT_TRUE(started.player.CloseAnswering(IDNO));
}

// The size of the area between the bars.
SIZE BetweenBars(HWND main) {
    const RECT client = gui::ClientRect(main);
    return {client.right,
            client.bottom - Height(gui::Item(main, IDC_TOOLBAR)) - Height(gui::Item(main, IDC_STATUS_BAR))};
}

TEST(PlayerLayout, ActualSizeDoesNothingBeforeThePictureAndAfterStopUsesTheLastPictureSize) {
    StartedPlayer started;
    ASSERT_NE(started.window, nullptr);
    const RECT before = gui::WindowRect(started.window);

    // No picture yet: only the button's look changes, twice.
    for (const bool checked : {true, false}) {
        started.ClickToolbar(ID_TOOLBAR_ACTUAL_SIZE);
        EXPECT_TRUE(gui::WaitUntil([&] { return started.ToolbarChecked(ID_TOOLBAR_ACTUAL_SIZE) == checked; }, 3000));
        gui::Flush(started.window);
        const RECT now = gui::WindowRect(started.window);
        EXPECT_TRUE(EqualRect(&now, &before)) << "toggled to " << checked;
    }

    Sender sender(started.folder, 1);  // 640 x 480
    ASSERT_TRUE(sender.Started());
    started.ClickToolbar(ID_TOOLBAR_START);
    ASSERT_TRUE(WaitForRunning(started)) << Narrow(gui::Text(started.window));
    started.ClickToolbar(ID_TOOLBAR_STOP);
    ASSERT_TRUE(gui::WaitUntil([&] { return gui::Text(started.window) == std::wstring(kTitle) + L" Stop"; }));
    EXPECT_EQ(VideoWindow(started.window), nullptr);

    // After Stop the toggle still sizes the window for the last picture, and then back.
    started.ClickToolbar(ID_TOOLBAR_ACTUAL_SIZE);
    EXPECT_TRUE(gui::WaitUntil([&] { return BetweenBars(started.window).cx == 640; }, 3000));
    EXPECT_EQ(BetweenBars(started.window).cy, 480);
    EXPECT_EQ(gui::StatusBarText(gui::Item(started.window, IDC_STATUS_BAR), 2), L"640x480");
    started.ClickToolbar(ID_TOOLBAR_ACTUAL_SIZE);
    EXPECT_TRUE(gui::WaitUntil(
        [&] {
            const RECT now = gui::WindowRect(started.window);
            return now.right - now.left == before.right - before.left && now.bottom - now.top == before.bottom - before.top;
        },
        3000));
    EXPECT_TRUE(started.player.CloseAnswering(IDNO));
}

TEST(PlayerLayout, FullScreenFromTheFileStartsWithTheStreamAndFillsTheCrops) {
    const int crops[4] = {100, 60, 100, 0};  // left, top, right, bottom
    // No AutoScale key: it reads 0, so the windowed picture is stretched.
    std::string ini =
        IniWith({"vqxApp.FullScreen=1", "vqxApp.CropLeft=100", "vqxApp.CropTop=60", "vqxApp.CropRight=100"});
    ini.erase(ini.find("AutoScale=1\r\n"), 13);
    StartedPlayer started(ini, true);
    ASSERT_NE(started.window, nullptr);
    const std::wstring waiting = std::wstring(kTitle) + L" Group:0  Port:20487  Please wait";
    ASSERT_TRUE(gui::WaitUntil([&] { return gui::Text(started.window).rfind(waiting, 0) == 0; }, 5000));
    EXPECT_FALSE(IsFullScreen(started.window));

    Sender sender(started.folder, 2);  // 800 x 600
    ASSERT_TRUE(sender.Started());
    ASSERT_TRUE(WaitForRunning(started));
    EXPECT_TRUE(gui::WaitUntil([&] { return IsFullScreen(started.window); }, 3000));
    EXPECT_TRUE(AreaIs(started.window, ExpectedArea(started.window, 800, 600, 1, true, crops)));
    const vqx::DrawArea area = VideoArea(started.window);
    EXPECT_LT(area.x, 0);
    EXPECT_LT(area.y, 0);
    EXPECT_GT(area.width, GetSystemMetrics(SM_CXSCREEN));

    // Windowed, the picture is stretched between the bars (AutoScale read 0).
    SendKey(started.window, VK_ESCAPE);
    EXPECT_FALSE(IsFullScreen(started.window));
    EXPECT_NE(GetMenu(started.window), nullptr);
    const RECT client = gui::ClientRect(started.window);
    const int toolbar = Height(gui::Item(started.window, IDC_TOOLBAR));
    const int status = Height(gui::Item(started.window, IDC_STATUS_BAR));
    EXPECT_TRUE(AreaIs(started.window, {0, toolbar, client.right, client.bottom - toolbar - status}));

    // Stop keeps full-screen mode (the command itself: the bars are hidden there).
    SendKey(started.window, VK_RETURN);
    EXPECT_TRUE(IsFullScreen(started.window));
    gui::ChooseCommand(started.window, ID_TOOLBAR_STOP);
    EXPECT_TRUE(gui::WaitUntil([&] { return gui::Text(started.window) == std::wstring(kTitle) + L" Stop"; }));
    EXPECT_TRUE(IsFullScreen(started.window));
    SendKey(started.window, VK_ESCAPE);
    EXPECT_FALSE(IsFullScreen(started.window));
    EXPECT_TRUE(started.player.CloseAnswering(IDNO));
}

}  // namespace
}  // namespace player_test
