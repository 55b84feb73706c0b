#pragma once
// Where the video window goes in the player's client area: the aspect fit, the crop fill in full-screen mode,
// the stretch, and the area the actual-size toggle sizes the window for.

namespace vqx {

struct DrawArea {
    int x;
    int y;
    int width;
    int height;
};

struct LayoutInput {
    int clientWidth;   // client rectangle of the main window
    int clientHeight;
    int toolbarHeight;
    int statusBarHeight;
    int pictureWidth;  // as reported when receiving started; 0 before
    int pictureHeight;
    int fullScreenActive;
    int autoScale;
    int cropLeft;
    int cropTop;
    int cropRight;
    int cropBottom;
};

// The video area for the client rectangle and settings. False when nothing can be placed: no picture yet
// (a size below 1 in either direction), crops that leave no pixel of the picture in full-screen mode, or an
// area that does not fit 32-bit integers; the caller then leaves the video window where it is.
bool ComputeDrawArea(const LayoutInput& in, DrawArea& area);

struct AreaSize {
    int width;
    int height;
};

// The area between the bars that one use of the actual-size toggle sizes the window for: the picture size
// when the toggle is off, else the saved client area less the bars. False when no picture has been received
// yet (both sizes 0): the toggle then does nothing.
bool ActualSizeToggleArea(int actualSize, int pictureWidth, int pictureHeight, int savedClientWidth,
                          int savedClientHeight, int toolbarHeight, int statusBarHeight, AreaSize& area);

}  // namespace vqx
