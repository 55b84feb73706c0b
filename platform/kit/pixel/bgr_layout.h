#pragma once
// Input pixel layouts of the kit's BGR routines.

namespace vqx::kit {

enum class BgrLayout {
    Bgr32,   // bytes B, G, R, fourth byte ignored
    Bgr24,   // bytes B, G, R
    Rgb555,  // little-endian word: bits 0-4 blue, 5-9 green, 10-14 red
    Rgb565,  // little-endian word: bits 0-4 blue, 5-10 green, 11-15 red
};

constexpr int kBgrLayoutCount = 4;

constexpr int BytesPerPixel(BgrLayout layout) {
    return layout == BgrLayout::Bgr32 ? 4 : layout == BgrLayout::Bgr24 ? 3 : 2;
}

}  // namespace vqx::kit
