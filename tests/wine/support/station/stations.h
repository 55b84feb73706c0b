#pragma once
// What the station programs of the tests and benchmarks share.
#include <windows.h>

#include <cstdint>
#include <string>

#include "command_options.h"

namespace e2e {

using vqx::test::Options;

// Reports a fault on stderr and counts it; the program's exit code says whether there were any.
void Fault(const char* format, long value = 0);
int Faults();

// A borderless window at the top-left corner of the display.
HWND MakeStationWindow(const wchar_t* name, WNDPROC procedure, int width, int height);
// Dispatches this thread's messages for `ms` milliseconds.
void Pump(DWORD ms);

bool FileExists(const std::string& path);
void WriteNumberFile(const std::string& path, std::uint64_t value);
bool ReadNumberFile(const std::string& path, std::uint64_t* value);

}  // namespace e2e
