#pragma once
// The decoding step of a running graph beside the same coded frames decoded again alone afterwards, in
// the same process: what the stream costs apart from what the graph adds.
#include <cstddef>

#include "pass_probe.h"

namespace delay_split {

// What the probe before the decoder keeps of the coded frames (KeepPayloads).
constexpr std::size_t kKeptCodedBytes = 64u << 20;

// Prints one line: the median time from a coded sample leaving `coded` (the probe before the decoder) to its
// picture reaching `decoded` (the probe after it), paired by time stamp, beside the frames `coded` kept, from
// the first I-VOP on, decoded alone by libavcodec + libswscale and by the kit as the decoder filter drives it.
void PrintDecodeAlone(const PassProbe& coded, const PassProbe& decoded, int codedWidth, int codedHeight);

}  // namespace delay_split
