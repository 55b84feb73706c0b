#pragma once
// Writes a picture as a PNG file (RGB, 8 bits a channel, stored without compression).
#include <cstddef>
#include <string>

namespace vqx_test::gui {

// Rows top-down, 4 bytes a pixel in the order blue, green, red, unused.
bool WritePngFromBgrx(const std::wstring& path, const unsigned char* pixels, int width, int height, size_t stride);

}  // namespace vqx_test::gui
