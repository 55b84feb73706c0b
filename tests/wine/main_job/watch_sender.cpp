// Station A's watcher: finds vqxRender's dialog as the unattended start left it, waits until it sends (its
// title shows the frame rate), tells what it sends, saves a picture of the dialog shown, and closes the
// program by its close box once the stop file appears. The shown file appears once it is done with the dialog.
//   vqx_main_job_watch sender --shot=PNG --shown=FILE --stop=FILE
#include <cstdio>
#include <cwchar>

#include "gui_driver.h"
#include "player_watch.h"
#include "vqxRender/resource.h"
#include "watch.h"

namespace main_job {
namespace {

namespace gui = vqx_test::gui;

constexpr DWORD kSendingWithinMs = 30000;
constexpr DWORD kTickMs = 1000;  // the dialog's frame-rate display
constexpr DWORD kStopWithinMs = 120000;

// The sender's dialog: a dialog-class window of this station that holds the Start button.
HWND FindSenderDialog() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            if (gui::ClassName(window) != L"#32770" || !GetDlgItem(window, IDC_START)) return TRUE;
            *reinterpret_cast<HWND*>(parameter) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The rate of a sending title, "Running...(12.34[fps])"; false for any other title.
bool TitleRate(const std::wstring& title, double* rate) {
    const std::wstring lead = L"Running...(";
    if (title.rfind(lead, 0) != 0) return false;
    wchar_t tail[16] = L"";
    return std::swscanf(title.c_str() + lead.size(), L"%lf%15ls", rate, tail) == 2 && std::wstring(tail) == L"[fps])";
}

std::string ItemText(HWND dialog, int id) { return Narrow(gui::ItemText(dialog, id)); }

void DescribeSending(HWND dialog) {
    std::string what = "the whole screen";
    if (gui::CheckState(dialog, IDC_APPLICATION) == BST_CHECKED) {
        const HWND list = gui::Item(dialog, IDC_WINDOW_LIST);
        const int item = gui::ListViewSelection(list);
        what = item < 0 ? "no window"
                        : "the window \"" + Narrow(gui::ListViewText(list, item, 1)) + "\" of " +
                              Narrow(gui::ListViewText(list, item, 2));
    }
    std::string to = "group " + ItemText(dialog, IDC_GROUP_ID);
    if (gui::CheckState(dialog, IDC_SINGLE) == BST_CHECKED) {
        DWORD a = 0;
        gui::IpAddress(gui::Item(dialog, IDC_ADDRESS), &a);
        char address[32];
        std::snprintf(address, sizeof address, "%lu.%lu.%lu.%lu", a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255);
        to = std::string("the receiver ") + address;
    }
    Say("station A: vqxRender sends %s at %s, %s frames/s, to %s, port %s; adapter \"%s\", local address \"%s\"",
        what.c_str(), ItemText(dialog, IDC_RESOLUTION_TEXT).c_str(), ItemText(dialog, IDC_FPS).c_str(), to.c_str(),
        ItemText(dialog, IDC_PORT).c_str(), ItemText(dialog, IDC_ADAPTER).c_str(),
        ItemText(dialog, IDC_LOCAL_ADDRESS).c_str());
}

// Shows the dialog restored with a frame-rate tick painted since, and saves what the screen shows of it.
void SaveDialogPicture(HWND dialog, const std::string& path) {
    if (IsIconic(dialog)) {
        PostMessageW(dialog, WM_SYSCOMMAND, SC_RESTORE, 0);
        if (!gui::WaitUntil([&] { return !IsIconic(dialog); }, 5000)) Fail("station A: the dialog was not restored");
    }
    const std::wstring title = gui::Text(dialog);
    gui::WaitUntil([&] { return gui::Text(dialog) != title; }, 2 * kTickMs);  // the same rate shows the same title
    gui::Flush(dialog);
    double shown = 0;
    const std::wstring label = gui::ItemText(dialog, IDC_MEASURED_FPS);
    if (!gui::IsVisible(dialog, IDC_MEASURED_FPS) || std::swscanf(label.c_str(), L"%lf[FPS]", &shown) != 1)
        Fail("station A: the frame-rate label is not shown: \"%s\"", Narrow(label).c_str());
    if (!gui::SaveScreenshot(dialog, Widen(path))) Fail("station A: no picture of the dialog at %s", path.c_str());
}

}  // namespace

int WatchSender(const e2e::Options& options) {
    // The shown file says that this watcher is done with the dialog, whether or not it could take its picture.
    const auto done = [&] { e2e::WriteNumberFile(options.Text("shown"), GetTickCount()); };
    HWND dialog = nullptr;
    gui::WaitUntil([&] { return (dialog = FindSenderDialog()) != nullptr; }, kSendingWithinMs);
    if (!dialog) {
        Fail("station A: vqxRender shows no dialog");
        done();
        return 1;
    }
    double rate = 0;
    const bool sending = gui::WaitUntil(
        [&] {
            return TitleRate(gui::Text(dialog), &rate) && !gui::IsEnabled(dialog, IDC_START) &&
                   gui::IsEnabled(dialog, IDC_STOP);
        },
        kSendingWithinMs);
    FailOnBoxes(dialog);
    if (!sending) {
        Fail("station A: vqxRender is not sending; its title reads \"%s\"", Narrow(gui::Text(dialog)).c_str());
        done();
        return 1;
    }
    DescribeSending(dialog);
    // Wine's modal dialog loop restores a dialog that minimised itself while it was being set up.
    Say("station A: the dialog's title reads \"%s\"; the dialog is %s", Narrow(gui::Text(dialog)).c_str(),
        IsIconic(dialog) ? "minimised" : "shown (Wine restores a dialog minimised while it is set up)");

    SaveDialogPicture(dialog, options.Text("shot"));
    done();

    const std::string stop = options.Text("stop");
    if (!gui::WaitUntil([&] { return e2e::FileExists(stop); }, kStopWithinMs)) Fail("station A: no stop file");
    DWORD exitCode = 0;
    if (!e2e::CloseProgram(dialog, 15000, &exitCode)) Fail("station A: vqxRender did not end after its close box");
    else Say("station A: vqxRender ended by its close box with exit code %lu", exitCode);
    return Failures() == 0 ? 0 : 1;
}

}  // namespace main_job
