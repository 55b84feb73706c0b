#pragma once
// Texts the player composes: window titles while waiting, running and stopped, the error-code box, the
// frame-rate and size texts of the status bar. Every text fits its buffer; `title` is cut at 99 characters.

#include <cstddef>
#include <cstdint>

namespace vqx {

constexpr std::size_t kTitleCapacity = 100;          // a title of up to 99 characters
constexpr std::size_t kComposedTitleCapacity = 160;  // the title with the longest addition
constexpr std::size_t kShortTextCapacity = 64;  // "FPS : " and the largest float with two decimals

using ComposedTitle = wchar_t[kComposedTitleCapacity];
using ShortText = wchar_t[kShortTextCapacity];

// Seven characters for the bits 1 to 64 of `waitTicks`, lowest first: '.' for a set bit, ' ' for a clear one.
void WaitingPattern(int waitTicks, wchar_t (&pattern)[8]);

// "<title> Group:<hex>  Port:<decimal>  Run..."
void FormatRunningTitle(const wchar_t* title, std::uint16_t group, std::uint16_t port, ComposedTitle& out);

// "<title> Group:<hex>  Port:<decimal>  Please wait" and the waiting pattern of `waitTicks`.
void FormatWaitingTitle(const wchar_t* title, std::uint16_t group, std::uint16_t port, int waitTicks,
                        ComposedTitle& out);

// "<title> Stop"
void FormatStoppedTitle(const wchar_t* title, ComposedTitle& out);

// "ERROR CODE:0x<lower-case hex>"
void FormatErrorCodeText(int code, ShortText& out);

// "FPS : <two decimals>"
void FormatFrameRateText(float framesPerSecond, ShortText& out);

// "<width>x<height>"
void FormatAreaSizeText(int width, int height, ShortText& out);

}  // namespace vqx
