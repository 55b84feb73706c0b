#pragma once
// The frame counter of a shown test picture, read from its bar-code corner.
#include <windows.h>

#include <cstdint>
#include <memory>

#include "dib_image.h"
#include "test_picture.h"

namespace e2e {

// Reads the counter from the bar-code corner of a shown picture; the corner's bitmap is kept from one
// reading to the next while the size stays.
class CounterReader {
public:
    // From what `window` itself holds at its top-left corner (its own surface, whatever lies over it).
    bool FromWindow(HWND window, const vqx::test::ShownGeometry& geometry, std::uint32_t* counter);
    // From what the screen shows at (x, y).
    bool FromScreen(int x, int y, const vqx::test::ShownGeometry& geometry, std::uint32_t* counter);

private:
    bool Read(HDC source, int x, int y, const vqx::test::ShownGeometry& geometry, std::uint32_t* counter);

    std::unique_ptr<DibImage> m_corner;
};

}  // namespace e2e
