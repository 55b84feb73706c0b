#pragma once
// What a DeskCapSettings record means for the capture: whether it is usable, the frame period, and where
// the trimmed source lands in the coded frame.

#include <cstdint>

#include "vqxDeskCapSettings.h"

namespace vqx {

// Limits of a usable record.
constexpr std::int32_t kDeskCapMaxFrameRate = 1000;
constexpr std::int32_t kDeskCapMaxSide = 8192;

// A rectangle as left, top, right, bottom (right and bottom exclusive).
struct CaptureRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
};

// The settings the filter starts with: the whole desktop at 1280x720, 15 frames per second, no cursor.
DeskCapSettings DefaultDeskCapSettings();

// A record is usable when its frame rate is 1 to kDeskCapMaxFrameRate, its coded size 1 to kDeskCapMaxSide
// on each side, its display size at least 1 and within the coded size, and no trim is negative.
bool IsUsableDeskCapSettings(const DeskCapSettings& settings);

// The frame period in 100 ns units (the value of AvgTimePerFrame); frameRate must be at least 1.
std::int64_t FramePeriod(std::int32_t frameRate);

// The bytes of one bottom-up RGB32 frame of the coded size.
std::uint32_t FrameBytes(const DeskCapSettings& settings);

// The display area inside the coded frame, in picture coordinates (top-down): its top-left corner; what
// lies right of it and below it is black.
CaptureRect DisplayArea(const DeskCapSettings& settings);

// The part of the window that is captured, in the coordinates of `frame` (the window's own rectangle,
// origin at its top-left corner): `frame` less the four trims; empty when the trims leave nothing.
CaptureRect TrimmedSource(const CaptureRect& frame, const DeskCapSettings& settings);

// Maps a source rectangle (in the source's coordinates) onto the display area the way the picture is
// scaled, rounding outwards so a small object keeps at least one pixel.
CaptureRect MapToDisplay(const CaptureRect& object, const CaptureRect& source, const CaptureRect& display);

}  // namespace vqx
