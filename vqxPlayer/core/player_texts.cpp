/*
 * Builds the window titles and status texts with swprintf into fixed buffers. Its capacity
 * argument truncates any longer result, and "%.99ls" limits the title part. The waiting title adds
 * a seven-character dot pattern that is derived from the tick count.
 */
#include "core/player_texts.h"

#include <cwchar>

namespace vqx {

void WaitingPattern(int waitTicks, wchar_t (&pattern)[8]) {
    const unsigned int ticks = static_cast<unsigned int>(waitTicks);
    // Bit 0 goes first: waitTicks 5 (binary 101) gives ". ." followed by four blanks.
    for (int bit = 0; bit < 7; ++bit) pattern[bit] = (ticks >> bit) & 1u ? L'.' : L' ';
    pattern[7] = L'\0';
}

void FormatRunningTitle(const wchar_t* title, std::uint16_t group, std::uint16_t port, ComposedTitle& out) {
    // Group prints in upper-case hex, so group 10 shows as "A".
    std::swprintf(out, kComposedTitleCapacity, L"%.99ls Group:%X  Port:%d  Run...", title, unsigned{group},
                  int{port});
}

void FormatWaitingTitle(const wchar_t* title, std::uint16_t group, std::uint16_t port, int waitTicks,
                        ComposedTitle& out) {
    wchar_t pattern[8];
    WaitingPattern(waitTicks, pattern);
    std::swprintf(out, kComposedTitleCapacity, L"%.99ls Group:%X  Port:%d  Please wait%ls", title, unsigned{group},
                  int{port}, pattern);
}

void FormatStoppedTitle(const wchar_t* title, ComposedTitle& out) {
    std::swprintf(out, kComposedTitleCapacity, L"%.99ls Stop", title);
}

void FormatErrorCodeText(int code, ShortText& out) {
    // The cast makes a negative code print in two's complement: -1 shows as "ffffffff".
    std::swprintf(out, kShortTextCapacity, L"ERROR CODE:0x%x", static_cast<unsigned int>(code));
}

void FormatFrameRateText(float framesPerSecond, ShortText& out) {
    std::swprintf(out, kShortTextCapacity, L"FPS : %.2f", static_cast<double>(framesPerSecond));
}

void FormatAreaSizeText(int width, int height, ShortText& out) {
    std::swprintf(out, kShortTextCapacity, L"%dx%d", width, height);
}

}  // namespace vqx
