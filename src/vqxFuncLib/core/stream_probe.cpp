/*
 * Takes the display width and height from a probed datagram header at the stream format's offsets,
 * and turns a display size into the matching row's coded size.
 */
#include "core/stream_probe.h"

#include "core/datagram_format.h"
#include "core/picture_sizes.h"

namespace vqx {

bool ReadProbedDisplaySize(const std::uint8_t (&header)[kProbeBufferSize], int received, DisplaySize& size) {
    // Every byte up to the end of the 2-byte height field must have been received, or the size is
    // not read.
    if (received < static_cast<int>(stream::offset::kDisplayHeight + 2)) return false;
    size.width = stream::LoadU16(header + stream::offset::kDisplayWidth);
    size.height = stream::LoadU16(header + stream::offset::kDisplayHeight);
    return true;
}

DisplaySize CodedSizeForDisplay(DisplaySize display) {
    const PictureSizeRow* row = RowForDisplaySize(display.width, display.height);
    if (!row) return display;
    return {static_cast<std::uint16_t>(row->sizes.codedWidth), static_cast<std::uint16_t>(row->sizes.codedHeight)};
}

}  // namespace vqx
