#pragma once
// The main job's watchers: what the user of each station sees, read from the real programs' windows.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "stations.h"

namespace main_job {

// Station A: vqxRender started unattended; station B: vqxPlayer started with its configuration file.
int WatchSender(const e2e::Options& options);
int WatchPlayer(const e2e::Options& options);

// A line on stdout for the job's user, flushed at once.
void Say(const char* format, ...);
// A fault on stderr; counted, so that the watcher's exit code tells.
void Fail(const char* format, ...);
int Failures();

std::string Narrow(const std::wstring& text);
std::wstring Widen(const std::string& text);

// The visible dialog-class windows (message boxes among them) of the process that owns `window`, except
// `window` itself.
std::vector<HWND> BoxesOf(HWND window);
// Reports each of them as a fault.
void FailOnBoxes(HWND window);

// Ends the program of `window` as its close box does, lets `answer` deal with what the program asks,
// and waits for it to end; false when it still runs after the time-out.
bool CloseProgram(HWND window, DWORD timeoutMs, DWORD* exitCode, const std::function<void()>& answer = {});

}  // namespace main_job
