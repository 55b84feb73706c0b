#pragma once
// What the user sees of a video window: its part inside its owner's client area and the screen, grabbed
// from the screen and compared with the source picture of the counter it shows, stretched as the window is.
#include <windows.h>

#include <cstdint>
#include <functional>

#include "counter_reader.h"

namespace e2e {

struct ShownMeasure {
    RECT placed;   // the video window in its owner's client coordinates
    RECT visible;  // the part that is on the screen, in the same coordinates
    std::uint32_t counter;
    double psnr;
};

// The stream's picture sizes: display (sent) and coded.
struct StreamSizes {
    int displayWidth;
    int displayHeight;
    int codedWidth;
    int codedHeight;
};

// False when nothing of the window is visible or its bar code cannot be read.
bool MeasureShownVideo(HWND video, const StreamSizes& sizes, ShownMeasure* measure);

// The counter that the window shows, read from the screen's grab of only its bar-code corner (quick);
// false when that corner is not wholly on the screen or not readable.
bool ShownCounter(HWND video, const StreamSizes& sizes, std::uint32_t* counter, CounterReader& reader);
bool ShownCounter(HWND video, const StreamSizes& sizes, std::uint32_t* counter);

// The window shows a picture painted at or after `since` (the stations' clock, NowMs).
bool ShowsPictureSince(HWND video, const StreamSizes& sizes, std::uint64_t since, ShownMeasure* measure);

// Waits up to `withinMs` until the window shows a picture painted at or after since(), asked anew for each
// reading. A reading below `leastPsnr` is taken again from later pictures for about a second: a grab of the
// screen can meet the renderer halfway through drawing a large stretched picture, and a player that joined
// in the middle of a stream shows whole pictures from its next key frame on. False when no such picture was
// read; `measure` holds the last reading.
// The loop of WaitForLivePicture for any reading: waits until read() succeeds, then while low() takes it again
// for about a second. False when a reading did not succeed within `withinMs`.
bool ReadAgainWhileLow(const std::function<bool()>& read, const std::function<bool()>& low, DWORD withinMs);

bool WaitForLivePicture(HWND video, const StreamSizes& sizes, const std::function<std::uint64_t()>& since,
                        double leastPsnr, DWORD withinMs, ShownMeasure* measure);

// Distinct pictures the window shows per second, counted over `ms`.
double ShownPictureRate(HWND video, const StreamSizes& sizes, DWORD ms);

}  // namespace e2e
