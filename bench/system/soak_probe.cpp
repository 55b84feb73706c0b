// The soak's probe on one station: every --every seconds, the memory and handle count of the station's
// processes named in --names; with --resolution, also what vqxPlayer's video window shows, read as fast as
// it can be grabbed (each new counter, its paint time, the delay to showing), with a PSNR at each sample.
//   vqx_soak_probe --seconds=N --every=S --names=a.exe,b.exe [--resolution=R] [--aside=X,Y]
// --aside keeps the sender's dialog at X,Y (below the captured picture: Wine shows the dialog again
// over it after the unattended start minimised it).
// Lines on stdout:
//   process T NAME PID handles=H table=K workingset=KB private=KB
//   shown T counter=C delay=MS psnr=DB pictures=N
//   summary pictures=N unreadable=U grabs=G largest-gap=MS gaps-over-1s=K largest-sampling=MS delay-first-minute=MS
//           delay-last-minute=MS psnr-min=DB psnr-median=DB
#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "dib_image.h"
#include "median.h"
#include "player_windows.h"
#include "shown_video.h"
#include "station_clock.h"
#include "stations.h"
#include "core/picture_sizes.h"

namespace {

constexpr std::uint64_t kGapMs = 1000;         // a longer wait for a new picture is a stall
constexpr std::uint64_t kMinuteMs = 60000;
// How long to wait at the start for the player's main and video windows.
constexpr DWORD kPlayerWithinMs = 60000;

// Empty items are dropped, so "a.exe,,b.exe" gives two names.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> parts;
    std::stringstream in(list);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// The handles every process holds, from the system's handle table (Wine answers this from its server).
struct HandleTableEntry {
    USHORT processId;
    USHORT creatorBackTraceIndex;
    UCHAR objectTypeIndex;
    UCHAR attributes;
    USHORT value;
    PVOID object;
    ULONG grantedAccess;
};
struct HandleTable {
    ULONG count;
    // The array is declared with one element, but count entries follow in the buffer.
    HandleTableEntry entries[1];
};
constexpr int kSystemHandleInformation = 16;
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);

class HandleCounter {
public:
    // Handles of `processId` in the table read last; -1 when the table could not be read.
    long Count(DWORD processId) const {
        // Gives -1 when the last Read failed, so a failed read is not reported as zero handles.
        if (!m_read) return -1;
        const auto* table = reinterpret_cast<const HandleTable*>(m_buffer.data());
        long count = 0;
        for (ULONG i = 0; i < table->count; ++i)
            if (table->entries[i].processId == static_cast<USHORT>(processId)) ++count;
        return count;
    }
    void Read() {
        m_read = false;
        // Starts at 1 MiB. The buffer is kept between calls, so later reads start from the size
        // that last worked.
        if (m_buffer.empty()) m_buffer.resize(1 << 20);
        for (int attempt = 0; attempt < 8; ++attempt) {
            ULONG needed = 0;
            const NTSTATUS status =
                NtQuerySystemInformation(static_cast<SYSTEM_INFORMATION_CLASS>(kSystemHandleInformation),
                                         m_buffer.data(), static_cast<ULONG>(m_buffer.size()), &needed);
            if (status == kInfoLengthMismatch) {
                // Grows to at least double the size, or to the reported need plus 4096, because
                // the table can grow between calls. After 8 tries m_read stays false.
                m_buffer.resize(std::max<std::size_t>(m_buffer.size() * 2, needed + 4096));
                continue;
            }
            // NT success and informational statuses are non-negative.
            m_read = status >= 0;
            return;
        }
    }

private:
    std::vector<unsigned char> m_buffer;
    bool m_read = false;
};

void SampleProcesses(const std::vector<std::string>& names, double seconds, HandleCounter& table) {
    // The handle table is read once per sample and shared by every process that matches.
    table.Read();
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        std::string exe;
        // The name is narrowed the same way as in the status text and must equal a --names entry
        // exactly.
        for (const WCHAR* c = entry.szExeFile; *c; ++c) exe += *c < 128 ? static_cast<char>(*c) : '?';
        if (std::find(names.begin(), names.end(), exe) == names.end()) continue;
        // A process that cannot be opened is still printed, with zero handles and zero memory.
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, entry.th32ProcessID);
        DWORD handles = 0;
        PROCESS_MEMORY_COUNTERS_EX memory{};
        memory.cb = sizeof memory;
        if (process) {
            GetProcessHandleCount(process, &handles);
            GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
            CloseHandle(process);
        }
        std::printf("process %.0f %s %lu handles=%lu table=%ld workingset=%zu private=%zu\n", seconds,
                    exe.c_str(), entry.th32ProcessID, handles, table.Count(entry.th32ProcessID),
                    memory.WorkingSetSize / 1024, memory.PrivateUsage / 1024);
    }
    CloseHandle(snapshot);
    std::fflush(stdout);
}

void PutDialogsAside(int x, int y) {
    struct Place {
        int x;
        int y;
    } place{x, y};
    // Moves each visible dialog that is not already at X,Y to that spot at the bottom of the
    // z-order, without resizing or activating it.
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            const auto* p = reinterpret_cast<const Place*>(parameter);
            wchar_t name[16] = L"";
            GetClassNameW(window, name, 16);
            RECT r{};
            GetWindowRect(window, &r);
            if (IsWindowVisible(window) && lstrcmpW(name, L"#32770") == 0 && (r.left != p->x || r.top != p->y))
                SetWindowPos(window, HWND_BOTTOM, p->x, p->y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&place));
}

// The sender dialog's title, which carries its measured frame rate while it sends.
std::string SenderTitle() {
    std::string title;
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            char name[16] = "";
            GetClassNameA(window, name, 16);
            // Takes the title of the first dialog that EnumWindows reports, and stops enumerating
            // there by returning FALSE. The title stays empty when no dialog exists.
            if (lstrcmpA(name, "#32770") != 0) return TRUE;
            char text[128] = "";
            GetWindowTextA(window, text, 128);
            *reinterpret_cast<std::string*>(parameter) = text;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&title));
    return title;
}

// A new picture: when the probe first read its counter, and how long that was after the counter's
// paint time.
struct Shown {
    std::uint64_t seenAt;
    double delayMs;
};

}  // namespace

int main(int argc, char** argv) {
    const e2e::Options options(argc, argv);
    const std::vector<std::string> names = Split(options.Text("names"));
    // With --seconds 0 the loop still makes one pass, because its test is <=.
    const DWORD totalMs = static_cast<DWORD>(options.Number("seconds")) * 1000;
    // The sampling interval is at least one second.
    const DWORD everyMs = static_cast<DWORD>(std::max(1, options.Number("every"))) * 1000;
    HandleCounter table;
    const std::string aside = options.Text("aside");
    int asideX = 0;
    int asideY = 0;
    if (!aside.empty() && std::sscanf(aside.c_str(), "%d,%d", &asideX, &asideY) != 2)
        return std::fprintf(stderr, "bad --aside\n"), 2;

    e2e::PlayerWindows player{nullptr};
    bool following = false;  // the player's video window
    e2e::CounterReader reader;
    e2e::StreamSizes stream{};
    if (!options.Text("resolution").empty()) {
        vqx::PictureSizes sizes{};
        if (!vqx::LookupPictureSizes(options.Number("resolution"), sizes)) return std::fprintf(stderr, "bad --resolution\n"), 2;
        stream = {sizes.displayWidth, sizes.displayHeight, sizes.codedWidth, sizes.codedHeight};
        const DWORD began = GetTickCount();
        // Waits up to kPlayerWithinMs for both the player's main window and its video window
        // before giving up.
        while (GetTickCount() - began < kPlayerWithinMs) {
            player.main = FindWindowW(L"VQXPLAYER", nullptr);
            if (player.main && player.Video()) break;
            Sleep(100);
        }
        if (!player.main || !player.Video()) return std::fprintf(stderr, "probe: no player video window\n"), 1;
        following = true;
    }

    std::vector<Shown> shown;
    // Reserves room for one new picture every 10 ms.
    shown.reserve(totalMs / 10);
    std::vector<double> psnrs;
    std::uint64_t largestGap = 0;
    long gapsOverLimit = 0;
    long unreadable = 0;
    long grabs = 0;
    // This sentinel means no counter has been read yet.
    std::uint32_t last = 0xFFFFFFFF;
    const std::uint64_t start = e2e::NowMs();
    std::uint64_t lastNewAt = start;
    std::uint64_t nextSample = start;
    std::uint64_t largestSampling = 0;  // the longest the reader was away sampling (not reading the screen)
    while (e2e::NowMs() - start <= totalMs) {
        const std::uint64_t now = e2e::NowMs();
        // Samples fall on a fixed grid counted from start, so one late sample does not shift the
        // later ones. If sampling falls behind, the samples that are due run back to back.
        if (now >= nextSample) {
            const double seconds = (now - start) / 1000.0;
            SampleProcesses(names, seconds, table);
            if (!aside.empty()) std::printf("sender %.0f %s\n", seconds, SenderTitle().c_str());
            if (following) {
                e2e::ShownMeasure m{};
                if (e2e::MeasureShownVideo(player.Video(), stream, &m)) {
                    psnrs.push_back(m.psnr);
                    std::printf("shown %.0f counter=%u delay=%.0f psnr=%.2f pictures=%zu\n", seconds, m.counter,
                                shown.empty() ? -1.0 : shown.back().delayMs, m.psnr, shown.size());
                } else {
                    std::printf("shown %.0f unreadable pictures=%zu\n", seconds, shown.size());
                }
                std::fflush(stdout);
            }
            // The screen is not read while sampling runs, so this bounds how much of a gap the
            // probe itself caused.
            largestSampling = std::max(largestSampling, e2e::NowMs() - now);
            nextSample += everyMs;
        }
        // When not following the player, the loop only samples and re-places dialogs, every 200
        // ms.
        if (!following) {
            if (!aside.empty()) PutDialogsAside(asideX, asideY);
            Sleep(200);
            continue;
        }
        std::uint32_t counter = 0;
        ++grabs;
        const std::uint64_t at = e2e::NowMs();
        // The reader object is reused across grabs.
        if (!e2e::ShownCounter(player.Video(), stream, &counter, reader)) {
            ++unreadable;
        } else if (counter != last) {
            last = counter;
            const std::uint64_t gap = at - lastNewAt;
            // Gaps are counted from the second new picture onward. The wait before the first one
            // is not counted here.
            if (!shown.empty()) {  // from one new picture to the next
                largestGap = std::max(largestGap, gap);
                if (gap > kGapMs) ++gapsOverLimit;
            }
            lastNewAt = at;
            // The delay is the time the picture was seen minus the paint time derived from its
            // counter.
            shown.push_back({at, static_cast<double>(at - e2e::PaintTime(counter, at))});
        }
        Sleep(5);
    }
    if (!following) return 0;
    const std::uint64_t end = e2e::NowMs();
    // A stall lasting until the end also counts as a gap. A last new picture 3 s before the end
    // makes the largest gap at least 3000 ms.
    if (end - lastNewAt > largestGap) largestGap = end - lastNewAt;
    std::vector<double> first;
    std::vector<double> lastMinute;
    for (const Shown& s : shown) {
        // The first minute is measured from start and the last from end. In a run shorter than two
        // minutes, a picture can fall in both.
        if (s.seenAt - start < kMinuteMs) first.push_back(s.delayMs);
        if (end - s.seenAt < kMinuteMs) lastMinute.push_back(s.delayMs);
    }
    // Medians of empty lists print -1, and so does psnr-min when no sample was measured.
    std::printf("summary pictures=%zu unreadable=%ld grabs=%ld largest-gap=%llu gaps-over-1s=%ld largest-sampling=%llu "
                "delay-first-minute=%.0f delay-last-minute=%.0f psnr-min=%.2f psnr-median=%.2f\n",
                shown.size(), unreadable, grabs, static_cast<unsigned long long>(largestGap), gapsOverLimit,
                static_cast<unsigned long long>(largestSampling), vqx::test::Median(first, -1.0),
                vqx::test::Median(lastMinute, -1.0), psnrs.empty() ? -1 : *std::min_element(psnrs.begin(), psnrs.end()),
                vqx::test::Median(psnrs, -1.0));
    return 0;
}
