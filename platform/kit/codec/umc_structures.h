#pragma once
// Statuses and colour formats shared by the kit's media classes.

namespace UMC {

using Status = int;

enum : Status {
    UMC_OK = 0,
    UMC_ERR_FAILED = -1,             // the coder failed for a reason of its own
    UMC_ERR_NOT_INITIALIZED = -2,    // no successful Init since construction or Close
    UMC_ERR_INVALID_PARAMS = -3,     // a parameter or descriptor the coder cannot use
    UMC_ERR_NULL_PTR = -4,
    UMC_ERR_NOT_ENOUGH_BUFFER = -5,  // the output buffer is too small
    UMC_ERR_NOT_ENOUGH_DATA = -6,    // no input, or the input gave no picture
    UMC_ERR_INVALID_STREAM = -7,     // damaged or incomplete coded data
    UMC_ERR_ALLOC = -8,
    UMC_ERR_UNSUPPORTED = -9,
};

// Pixel layouts of a frame descriptor. Multi-byte words are little-endian.
enum ColorFormat {
    YUV420,  // planar Y, U, V 4:2:0, 8 bits per sample
    RGB32,   // bytes B, G, R, X
    RGB24,   // bytes B, G, R
    RGB565,  // 16-bit word: red 0xF800, green 0x07E0, blue 0x001F
    RGB555,  // 16-bit word: red 0x7C00, green 0x03E0, blue 0x001F
};

}  // namespace UMC
