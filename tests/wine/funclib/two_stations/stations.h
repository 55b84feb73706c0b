#pragma once
// The roles of the end-to-end station program and what they share.
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

namespace e2e {

// --name=value arguments.
class Options {
public:
    Options(int argc, char** argv);
    int Number(const char* name) const;
    std::string Text(const char* name) const;

private:
    std::map<std::string, std::string> m_values;
};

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

int RunSendStation(const Options& options);
int RunPaintStation(const Options& options);
int RunShowStation(const Options& options);

}  // namespace e2e
