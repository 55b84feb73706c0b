#pragma once
// The main job's watchers: what the user of each station sees, read from the real programs' windows.
#include <windows.h>

#include <string>

#include "gui_driver.h"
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

using vqx_test::gui::Narrow;
using vqx_test::gui::Widen;

// Reports each box that the program of `window` shows (e2e::BoxesOf) as a fault.
void FailOnBoxes(HWND window);

}  // namespace main_job
