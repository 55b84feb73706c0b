/*
 * Implements the helpers the stations share: a fault count that is also printed to stderr, a black
 * station window at the screen's corner, a message pump that runs for a given time, and number
 * files that are written to a temporary file and then renamed.
 */
#include "stations.h"

#include <cstdio>

#include "popup_window.h"

namespace e2e {
namespace {
int g_faults = 0;
}

void Fault(const char* format, long value) {
    std::fprintf(stderr, "station: ");
    std::fprintf(stderr, format, value);
    std::fprintf(stderr, "\n");
    std::fflush(stderr);
    ++g_faults;
}

int Faults() { return g_faults; }

HWND MakeStationWindow(const wchar_t* name, WNDPROC procedure, int width, int height) {
    return MakePopupWindow(name, procedure, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 0, 0, width, height);
}

void Pump(DWORD ms) {
    // The end time may wrap around; the signed difference in the loop test still compares it
    // correctly.
    const DWORD end = GetTickCount() + ms;
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        // Sleeps at most 5 ms between passes, so messages wait no longer than that; with ms 0 the
        // loop runs once and does not sleep.
        if (ms > 0) Sleep(ms < 5 ? ms : 5);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

bool FileExists(const std::string& path) {
    return !path.empty() && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Written beside the target and renamed, so a reader never sees half a number.
void WriteNumberFile(const std::string& path, std::uint64_t value) {
    const std::string partial = path + ".part";
    if (FILE* file = std::fopen(partial.c_str(), "w")) {
        std::fprintf(file, "%llu\n", static_cast<unsigned long long>(value));
        std::fclose(file);
        // The rename replaces any existing file; when fopen fails nothing is written and the old
        // file stays.
        MoveFileExA(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
}

bool ReadNumberFile(const std::string& path, std::uint64_t* value) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return false;
    unsigned long long read = 0;
    const bool ok = std::fscanf(file, "%llu", &read) == 1;
    std::fclose(file);
    // value is left unchanged when no number could be read.
    if (ok) *value = read;
    return ok;
}

}  // namespace e2e
