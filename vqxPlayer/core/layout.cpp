/*
 * Computes where the video window sits in the client area. ComputeDrawArea chooses a case: a crop
 * fill or an aspect fit over the whole client area in full-screen mode, or otherwise the area
 * between the toolbar and status bar, stretched or aspect-fitted. Every float result goes through
 * Truncate, so an area beyond 32-bit range reports failure instead of wrapping.
 * ActualSizeToggleArea separately gives the size the window is sized for when the actual-size
 * toggle is used.
 */
#include "core/layout.h"

#include <cstdint>

namespace vqx {
namespace {

// Truncation toward zero of a value that fits a 32-bit integer; false otherwise (NaN included).
bool Truncate(double value, int& out) {
    // The bounds are exclusive, so values from just above -2147483649 to just below 2147483648
    // truncate into int range.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return false;
    out = static_cast<int>(value);
    return true;
}

// The whole picture in width x height with its aspect ratio kept, centred, `top` added to y.
bool AspectFit(int width, int height, int top, int pictureWidth, int pictureHeight, DrawArea& area) {
    const float pw = static_cast<float>(pictureWidth);
    const float ph = static_cast<float>(pictureHeight);
    const float sx = static_cast<float>(static_cast<double>(width) / pw);
    const float sy = static_cast<float>(static_cast<double>(height) / ph);
    // The smaller scale keeps the whole picture visible: client 800x600, picture 320x180 gives sx
    // 2.5, sy 3.33, so s is 2.5 and the area is 800x450.
    const float s = sx <= sy ? sx : sy;
    DrawArea a{};
    if (!Truncate(static_cast<double>(pw) * s, a.width) || !Truncate(static_cast<double>(ph) * s, a.height))
        return false;
    const float dx = static_cast<float>(static_cast<std::int64_t>(width) - a.width);
    const float dy = static_cast<float>(static_cast<std::int64_t>(height) - a.height);
    int offsetX = 0;
    int offsetY = 0;
    // Only a positive gap is centred; in the example, dy 150 gives offsetY 75, so y is top + 75.
    if (dx > 0 && !Truncate(dx * 0.5, offsetX)) return false;
    if (dy > 0 && !Truncate(dy * 0.5, offsetY)) return false;
    if (!Truncate(static_cast<double>(top) + offsetY, a.y)) return false;
    a.x = offsetX;
    area = a;
    return true;
}

// The part of the picture inside the crops over the whole width x height, each direction scaled on its own.
bool CropFill(const LayoutInput& in, DrawArea& area) {
    const std::int64_t vw = std::int64_t{in.pictureWidth} - in.cropLeft - in.cropRight;
    const std::int64_t vh = std::int64_t{in.pictureHeight} - in.cropTop - in.cropBottom;
    if (vw < 1 || vh < 1) return false;
    const float pw = static_cast<float>(in.pictureWidth);
    const float ph = static_cast<float>(in.pictureHeight);
    // The scales enlarge the picture so the uncropped part spans the client area: picture 100 wide
    // with cropLeft and cropRight 10 gives vw 80 and a 1.25, so an 800-wide client gives width
    // 1000.
    const float a = static_cast<float>(static_cast<double>(pw) / static_cast<double>(vw));
    const float b = static_cast<float>(static_cast<double>(ph) / static_cast<double>(vh));
    const float wf = static_cast<float>(in.clientWidth);
    const float hf = static_cast<float>(in.clientHeight);
    DrawArea fill{};
    if (!Truncate(static_cast<double>(wf) * a, fill.width) || !Truncate(static_cast<double>(hf) * b, fill.height))
        return false;
    // The left crop is pushed off-screen: 800/100 × 10 × 1.25 gives x = -100, and the other 100
    // extra pixels fall past the right edge.
    if (in.cropLeft != 0 &&
        !Truncate(-(((static_cast<double>(wf) / pw) * in.cropLeft) * static_cast<double>(a)), fill.x))
        return false;
    if (in.cropTop != 0 &&
        !Truncate(-(((static_cast<double>(hf) / ph) * in.cropTop) * static_cast<double>(b)), fill.y))
        return false;
    area = fill;
    return true;
}

}  // namespace

bool ComputeDrawArea(const LayoutInput& in, DrawArea& area) {
    if (in.pictureWidth < 1 || in.pictureHeight < 1) return false;
    if (in.fullScreenActive) {
        const bool cropped = in.cropLeft != 0 || in.cropTop != 0 || in.cropRight != 0 || in.cropBottom != 0;
        if (cropped) return CropFill(in, area);
        return AspectFit(in.clientWidth, in.clientHeight, 0, in.pictureWidth, in.pictureHeight, area);
    }
    // Outside full-screen mode the area lies between the bars, starting below the toolbar.
    const std::int64_t height = std::int64_t{in.clientHeight} - in.statusBarHeight - in.toolbarHeight;
    int betweenBars = 0;
    if (!Truncate(static_cast<double>(height), betweenBars)) return false;
    if (!in.autoScale) {
        // Without auto-scale the picture stretches over the whole area between the bars.
        area = DrawArea{0, in.toolbarHeight, in.clientWidth, betweenBars};
        return true;
    }
    return AspectFit(in.clientWidth, betweenBars, in.toolbarHeight, in.pictureWidth, in.pictureHeight, area);
}

bool ActualSizeToggleArea(int actualSize, int pictureWidth, int pictureHeight, int savedClientWidth,
                          int savedClientHeight, int toolbarHeight, int statusBarHeight, AreaSize& area) {
    // Only both sizes 0 means no picture; one zero size still passes.
    if (pictureWidth == 0 && pictureHeight == 0) return false;
    if (!actualSize) {
        area = AreaSize{pictureWidth, pictureHeight};
        return true;
    }
    const std::int64_t height = std::int64_t{savedClientHeight} - toolbarHeight - statusBarHeight;
    int h = 0;
    if (!Truncate(static_cast<double>(height), h)) return false;
    area = AreaSize{savedClientWidth, h};
    return true;
}

}  // namespace vqx
