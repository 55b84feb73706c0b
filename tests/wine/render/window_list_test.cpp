// The capture window list over the windows of a helper process.
#include "window_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "helper_process.h"
#include "render_test_support.h"

namespace {

// The helper is started once for the whole suite, and every test looks up its windows by the title
// the helper printed.
class WindowListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_helper = new render_test::HelperProcess(render_test::BinPath(L"render_window_helper.exe"));
        ASSERT_TRUE(s_helper->Ready());
        // The closing "ready" line fails %p and is skipped. The untitled window's line matches
        // only the handle (sscanf returns 1), so that window is kept under the empty title.
        for (const std::string& line : s_helper->Lines()) {
            void* handle = nullptr;
            char title[128] = "";
            if (std::sscanf(line.c_str(), "%p %127[^\n]", &handle, title) >= 1)
                s_windows.insert({title, static_cast<HWND>(handle)});
        }
        Sleep(300);  // let the window manager settle the frames
    }
    static void TearDownTestSuite() {
        delete s_helper;
        s_helper = nullptr;
        s_windows.clear();
    }

    // Returns null for an unknown title. For a title held twice, such as Helper Twin,
    // std::multimap::find gives any one of the two.
    static HWND Window(const char* title) {
        auto found = s_windows.find(title);
        return found == s_windows.end() ? nullptr : found->second;
    }
    // The records of the list with this window handle.
    static std::vector<const WindowInfo*> Records(const CWindowList& list, HWND window) {
        std::vector<const WindowInfo*> found;
        // Only slots below count are read. All matches are returned, not just the first, so a
        // window recorded twice is caught.
        for (INT32 i = 0; i < list.count; ++i)
            if (list.slots[i]->hwnd == window)
                found.push_back(list.slots[i]);
        return found;
    }

    static render_test::HelperProcess* s_helper;
    // A multimap, because two helper windows share the title Helper Twin.
    static std::multimap<std::string, HWND> s_windows;
};

render_test::HelperProcess* WindowListTest::s_helper = nullptr;
std::multimap<std::string, HWND> WindowListTest::s_windows;

TEST_F(WindowListTest, ListsCapturableWindowsAndSkipsTheOthers) {
    CWindowList list;
    ASSERT_TRUE(list.Refresh());
    // A list built without a size holds 128 records.
    EXPECT_EQ(list.capacity, 128);
    const struct {
        const char* title;
        bool listed;
    } cases[] = {
        {"Helper Main", true},          {"Helper Tool", false},     // owned by a visible window
        {"Helper Owned Dialog", true},  {"Helper Hidden Owner", false},  // owner hidden and empty
        {"Program Manager", true},      {"Helper Case", true},      // another class than Progman
        {"Helper Minimised", true},     {"Helper Invisible", false}, {"", false},  // no title
    };
    // Each case expects exactly one record for a listed window and none for a skipped one, so a
    // duplicate record also fails.
    for (const auto& c : cases) {
        HWND window = Window(c.title);
        ASSERT_NE(window, nullptr) << c.title;
        EXPECT_EQ(Records(list, window).size(), c.listed ? 1u : 0u) << c.title;
    }
    // The desktop's own shell window, where the system has one, is never listed.
    if (HWND progman = FindWindowW(L"Progman", L"Program Manager")) {
        EXPECT_TRUE(Records(list, progman).empty());
    }
}

TEST_F(WindowListTest, RecordHoldsTheWindowsTextsModuleAndFrame) {
    CWindowList list;
    list.Refresh();
    const auto records = Records(list, Window("Helper Main"));
    ASSERT_EQ(records.size(), 1u);
    const WindowInfo& info = *records[0];
    EXPECT_STREQ(info.title, L"Helper Main");
    EXPECT_STREQ(info.className, L"HelperWindow");
    EXPECT_STREQ(info.moduleName, L"render_window_helper.exe");
    const std::wstring path = info.modulePath;
    // Only the path's tail is compared, because the folder the helper runs from depends on
    // BinPath.
    EXPECT_EQ(path.substr(path.size() - wcslen(L"\\render_window_helper.exe")), L"\\render_window_helper.exe");
    // Both translations carry both texts: the walk ends on the last.
    EXPECT_STREQ(info.fileDescription, L"Helper second description");
    EXPECT_STREQ(info.productName, L"Helper product two");
    EXPECT_EQ(info.isIconic, 0);
    // A running process has a nonzero working set, so zero here means the counters were not filled
    // in.
    EXPECT_GT(info.memoryCounters.WorkingSetSize, 0u);
    RECT frame;
    ASSERT_TRUE(list.GetFrameRect(info.hwnd, &frame));
    EXPECT_TRUE(EqualRect(&frame, &info.frameRect));
    // 300 x 200 is the size Helper Main was created with.
    EXPECT_EQ(info.frameRect.right - info.frameRect.left, 300);
    EXPECT_EQ(info.frameRect.bottom - info.frameRect.top, 200);

    const auto minimised = Records(list, Window("Helper Minimised"));
    ASSERT_EQ(minimised.size(), 1u);
    EXPECT_EQ(minimised[0]->isIconic, 1);
}

TEST_F(WindowListTest, FrameComesFromTheWindowManagerWhereItAnswers) {
    CWindowList list;
    HWND window = Window("Helper Main");
    RECT expected;
    GetWindowRect(window, &expected);
    RECT bounds = {};
    HRESULT answer = E_NOTIMPL;
    // The expected frame is GetWindowRect, except on version 6 or later with dwmapi loaded: if
    // DwmGetWindowAttribute answers S_OK for attribute 9, DWMWA_EXTENDED_FRAME_BOUNDS, the
    // expected frame is the bounds the window manager gives instead.
    if (list.dwmapiModule && list.osVersion.dwMajorVersion >= 6) {
        using Get = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
        if (auto get = reinterpret_cast<Get>(
                reinterpret_cast<void*>(GetProcAddress(list.dwmapiModule, "DwmGetWindowAttribute"))))
            answer = get(window, 9, &bounds, sizeof bounds);
        if (answer == S_OK)
            expected = bounds;
    }
    // The log shows which branch set the expectation. E_NOTIMPL means the call was never made.
    std::printf("system %lu.%lu, dwmapi %s, extended frame bounds: 0x%08lx\n", list.osVersion.dwMajorVersion,
                list.osVersion.dwMinorVersion, list.dwmapiModule ? "loaded" : "missing",
                static_cast<unsigned long>(answer));
    RECT frame;
    ASSERT_TRUE(list.GetFrameRect(window, &frame));
    EXPECT_TRUE(EqualRect(&frame, &expected));
}

TEST_F(WindowListTest, FindCaptureWindowMatchesTitleAndModuleExactly) {
    CWindowList list;
    // A list that was never refreshed has no records, so even an existing window is not found.
    EXPECT_EQ(list.FindCaptureWindow(L"Helper Main", L"render_window_helper.exe"), nullptr);  // not gathered
    list.Refresh();
    const wchar_t* module = L"render_window_helper.exe";
    EXPECT_EQ(list.FindCaptureWindow(L"Helper Case", module), Window("Helper Case"));
    // Title and module must match exactly: a different case, a prefix or a null title all miss.
    EXPECT_EQ(list.FindCaptureWindow(L"helper case", module), nullptr);
    EXPECT_EQ(list.FindCaptureWindow(L"Helper Case", L"RENDER_WINDOW_HELPER.EXE"), nullptr);
    EXPECT_EQ(list.FindCaptureWindow(L"Helper Cas", module), nullptr);
    EXPECT_EQ(list.FindCaptureWindow(nullptr, module), nullptr);

    // Two windows with one title: the first in enumeration order (top of the z-order first).
    HWND first = nullptr;
    // The callback stops at the first Helper Twin by returning FALSE.
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            wchar_t title[64];
            GetWindowTextW(window, title, 64);
            if (wcscmp(title, L"Helper Twin") != 0)
                return TRUE;
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&first));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.FindCaptureWindow(L"Helper Twin", module), first);
}

TEST_F(WindowListTest, AFullListDropsTheRestAndARefreshStartsAnew) {
    // A list of capacity 4 keeps the first four windows found and drops the rest.
    CWindowList list(4);
    list.Refresh();
    EXPECT_EQ(list.count, 4);
    // A second refresh starts from an empty list, so count stays 4 rather than growing to 8.
    list.Refresh();
    EXPECT_EQ(list.count, 4);
    for (INT32 i = 0; i < 4; ++i)
        EXPECT_NE(list.slots[i], nullptr);
}

}  // namespace
