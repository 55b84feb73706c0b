#pragma once
// A moving test picture that carries its frame counter, what a receiver should show of it, and the
// measures that compare the two. Pixels are 32-bit B, G, R, X, top-down, as GDI DIB sections hold them.

#include <cstddef>
#include <cstdint>

#include "psnr.h"

namespace vqx::test {

struct ImageView {
    std::uint8_t* pixels;
    int width;
    int height;
    std::ptrdiff_t stride;  // bytes from one row to the next

    std::uint8_t* Row(int y) const { return pixels + y * stride; }
};

// The counter is a 24-bit number; it is drawn as a bar code in the picture's top-left corner.
constexpr std::uint32_t kCounterMask = 0xFFFFFF;

// Draws the picture of `counter` into `image`: smooth colour waves and a box that move with the counter,
// and the bar code. Every size of at least 640 x 480 holds the whole bar code.
void DrawTestPicture(std::uint32_t counter, const ImageView& image);

// How a sent picture comes back: the sender codes it into a frame of the coded size with the picture at
// the top-left corner and black elsewhere, and the receiver stretches the whole coded frame onto a window
// of the display size.
struct ShownGeometry {
    int displayWidth;
    int displayHeight;
    int codedWidth;
    int codedHeight;
};

// What a receiver's window should show for the display-size picture `source`; `shown` is display size.
void RenderShownPicture(const ImageView& source, const ShownGeometry& geometry, const ImageView& shown);

// Reads the counter from a shown picture, or from its top-left part if that holds the bar code (a view
// of at least BarCodeExtent of the shown window). False when the bar code is not readable.
bool ReadCounter(const ImageView& shown, const ShownGeometry& geometry, std::uint32_t* counter);

// The top-left part of a shown window that holds the whole bar code.
void BarCodeExtent(const ShownGeometry& geometry, int* width, int* height);

// Peak signal-to-noise ratio over the B, G and R samples of two images of one size, in dB;
// kEqualPicturesPsnr when they are equal, 0 when their sizes differ.
double Psnr(const ImageView& a, const ImageView& b);

}  // namespace vqx::test
