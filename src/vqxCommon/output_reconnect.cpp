#include "output_reconnect.h"

namespace vqx {

HRESULT ReconnectOutput(CBaseFilter& filter, CBasePin& output, const CMediaType* type) {
    IPin* downstream = output.GetConnected();
    if (!downstream) return VFW_E_TYPE_NOT_ACCEPTED;
    // The output takes the type first; the reconnection negotiates from there.
    const CMediaType connected = output.CurrentMediaType();
    if (FAILED(output.SetMediaType(type))) return VFW_E_TYPE_NOT_ACCEPTED;
    if (SUCCEEDED(filter.ReconnectPin(downstream, nullptr))) return S_OK;
    if (output.IsConnected()) output.SetMediaType(&connected);
    return VFW_E_TYPE_NOT_ACCEPTED;
}

}  // namespace vqx
