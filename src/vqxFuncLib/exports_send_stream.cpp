// vqxSendStream: build the send graph from the context's records and run it.
#include <cstring>

#include "context.h"
#include "core/desk_cap_settings.h"
#include "core/group_address.h"
#include "core/picture_sizes.h"
#include "vqxCodec.h"
#include "vqxColorConv.h"
#include "vqxDataFilters.h"
#include "vqxFuncLib.h"

namespace {

// Each name is both the friendly name searched for in a filter category and the entry name that
// later property and connect calls look up.
const wchar_t kCapture[] = L"vqxDeskCap";
const wchar_t kConverter[] = VQX_COLOR_CONV_NAME;
const wchar_t kEncoder[] = VQX_ENCODER_NAME;
const wchar_t kSender[] = L"vqxDataSend";

SendSettings BuildSendSettings(const NetworkConfig& network) {
    SendSettings s{};
    std::memcpy(s.localAddress, network.localAddress, sizeof s.localAddress);
    if (network.channel == vqx::kSingleReceiverChannel)
        std::memcpy(s.destinationAddress, network.destinationAddress, sizeof s.destinationAddress);
    else
        vqx::FormatGroupAddress(network.channel, s.destinationAddress);
    s.port = network.port;
    return s;
}

}  // namespace

// The steps run in order: add four filters, derive settings, set properties, connect the chain,
// run; each failure returns its own code at once.
extern "C" vqxResult vqxSendStream(vqxHandle handle, HWND sourceWindow) {
    if (!handle) return VQX_ERR_NULL_HANDLE;
    if (!sourceWindow) return VQX_ERR_NO_SOURCE_WINDOW;
    // A context builds one stream; calls after a successful start get VQX_ERR_STREAMING.
    if (handle->streaming) return VQX_ERR_STREAMING;

    vqx::GraphRecord* record = handle->graph;
    // The capture filter is found among video input devices, the other three among legacy filters.
    if (!vqx::AddFilterByFriendlyName(record, CLSID_VideoInputDeviceCategory, kCapture) ||
        !vqx::AddFilterByFriendlyName(record, CLSID_LegacyAmFilterCategory, kConverter) ||
        !vqx::AddFilterByFriendlyName(record, CLSID_LegacyAmFilterCategory, kEncoder) ||
        !vqx::AddFilterByFriendlyName(record, CLSID_LegacyAmFilterCategory, kSender))
        return VQX_ERR_ADD_FILTER;

    const vqx::ConfigStore& config = handle->config;
    vqx::PictureSizes sizes{};
    // A resolution index outside 1 to 6 stops here with VQX_ERR_RESOLUTION.
    if (!vqx::LookupPictureSizes(config.capture.resolutionIndex, sizes)) return VQX_ERR_RESOLUTION;
    const vqx::DeskCapSettings capture = vqx::BuildDeskCapSettings(
        config.capture, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(sourceWindow)), sizes);
    const SendSettings send = BuildSendSettings(config.network);
    BitrateConfig bitRate = config.bitRate;

    // SetFilterProperty fails only when no entry has the name; a filter without a property set
    // still counts as set.
    if (vqx::SetFilterProperty(kCapture, AMPROPSETID_Pin, &capture, sizeof capture, record) != 0 ||
        vqx::SetFilterProperty(kEncoder, vqxEncoderPropSet, &bitRate, sizeof bitRate, record) != 0 ||
        vqx::SetFilterProperty(kSender, vqxDataSendPropSet, &send, sizeof send, record) != 0)
        return VQX_ERR_SET_PROPERTY;

    // The sender entry exists because its add succeeded above, so the lookup gives an entry here.
    StoreQualProp(handle, vqx::FindEntry(record, kSender, true)->filter);

    // Links capture to converter to encoder to sender, each time the first output pin to the next
    // filter's first input pin.
    if (!vqx::ConnectFilters(record, kCapture, kConverter) || !vqx::ConnectFilters(record, kConverter, kEncoder) ||
        !vqx::ConnectFilters(record, kEncoder, kSender))
        return VQX_ERR_CONNECT;
    if (vqx::RunGraph(record) != 0) return VQX_ERR_RUN;
    // The flag is set only after the graph runs, so any earlier failure leaves the context able to
    // try again.
    handle->streaming = 1;
    return VQX_OK;
}
