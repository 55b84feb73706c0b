#pragma once
// The converter's view of a video subtype.
#include <guiddef.h>

#include "kit/pixel/bgr_layout.h"

namespace vqx::colorconv {

// RGB32, RGB24, RGB555 and RGB565: their pixel layout; false for any other subtype.
bool RgbLayoutOfSubtype(const GUID& subtype, kit::BgrLayout* layout);
// IYUV and UYVY (both read as planar 4:2:0).
bool IsYuvSubtype(const GUID& subtype);

}  // namespace vqx::colorconv
