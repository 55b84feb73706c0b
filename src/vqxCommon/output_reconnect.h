#pragma once
// A filter's output pin following a new type: the pin takes the type and the graph reconnects the pin
// connected to it.
#include "streams.h"

namespace vqx {

// `output` of `filter` takes `type`, then the graph reconnects the pin connected to it; S_OK, or
// VFW_E_TYPE_NOT_ACCEPTED when the output is not connected or either step fails. A refused reconnection
// leaves an output that is still connected with the type of its connection.
HRESULT ReconnectOutput(CBaseFilter& filter, CBasePin& output, const CMediaType* type);

}  // namespace vqx
