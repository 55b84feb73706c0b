#pragma once
// The receive graph's filters and the receive filter's settings, shared by vqxRecvStream and the programs
// that build the receive graph with probes between its filters.
#include <cstdint>

#include "core/stream_probe.h"
#include "graph_record.h"

namespace vqx {

// Adds the receive filter, the decoder and a video renderer ("Video Render", the record holds it, its
// pointer in `renderer`). False when one of them could not be made or added.
bool AddReceiveFilters(GraphRecord* record, IBaseFilter** renderer);

// Hands the receive filter the address, port, multicast flag, the receive frame rate and the coded size,
// keeping the rest of what it reported. False when the filter refused them.
bool ConfigureReceiveFilter(GraphRecord* record, const char* address, std::uint16_t port, bool multicast,
                            DisplaySize coded);

}  // namespace vqx
