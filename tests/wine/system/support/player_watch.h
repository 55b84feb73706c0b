#pragma once
// Watching the real programs of a station from beside them, as their user would: the player's window and
// whether it runs the stream, the boxes a program shows, and ending a program by its close box.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "player_windows.h"

namespace e2e {

// vqxPlayer's main window on this station, waited for; null after the time-out.
HWND WaitForPlayerWindow(DWORD timeoutMs);

// The player runs the stream: its title ends with "Run..." and its video window exists.
bool PlayerRuns(const PlayerWindows& player);

// The visible dialog-class windows (message boxes among them) of the process that owns `window`, except
// `window` itself.
std::vector<HWND> BoxesOf(HWND window);

// Ends the program of `window` as its close box does, lets `answer` deal with what the program asks,
// and waits for it to end; false when it still runs after the time-out.
bool CloseProgram(HWND window, DWORD timeoutMs, DWORD* exitCode, const std::function<void()>& answer = {});

// Closes the player by its close box and answers No to its save question, whose text is given back
// (empty when it asked nothing within 5 s).
bool ClosePlayer(const PlayerWindows& player, DWORD timeoutMs, DWORD* exitCode, std::wstring* question);

}  // namespace e2e
