#pragma once
// The capture filter's settings record as the send graph fills it from CaptureConfig.

#include <cstdint>

#include "core/picture_sizes.h"
#include "vqxDeskCapSettings.h"
#include "vqxFuncLibRecords.h"

namespace vqx {

DeskCapSettings BuildDeskCapSettings(const CaptureConfig& capture, std::uint64_t sourceWindow,
                                     const PictureSizes& sizes);

}  // namespace vqx
