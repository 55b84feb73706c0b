/*
 * Fills a zero-initialised capture-filter settings record from the capture record's rate, cursor
 * flag and trim margins, the source window, and the coded and display sizes of the chosen
 * resolution.
 */
#include "core/desk_cap_settings.h"

namespace vqx {

DeskCapSettings BuildDeskCapSettings(const CaptureConfig& capture, std::uint64_t sourceWindow,
                                     const PictureSizes& sizes) {
    DeskCapSettings s{};
    s.reserved0 = 1;
    s.sourceWindow = sourceWindow;
    s.frameRate = capture.frameRate;
    s.showCursor = capture.showCursor;
    s.trimLeft = capture.trimLeft;
    s.trimTop = capture.trimTop;
    s.trimRight = capture.trimRight;
    s.trimBottom = capture.trimBottom;
    s.reserved52 = 1;
    s.codedWidth = sizes.codedWidth;
    s.codedHeight = sizes.codedHeight;
    s.displayWidth = sizes.displayWidth;
    s.displayHeight = sizes.displayHeight;
    return s;
}

}  // namespace vqx
