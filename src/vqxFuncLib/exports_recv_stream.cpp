// vqxRecvStream: probe the stream for its picture size, then build and run the receive graph in a window.
#include "socket/simple_socket.h"  // winsock2.h before windows.h

#include <cstring>

#include "context.h"
#include "core/group_address.h"
#include "core/stream_probe.h"
#include "vqxCodec.h"
#include "vqxDataFilters.h"
#include "vqxFuncLib.h"

namespace {

constexpr std::uint16_t kReceiveFrameRate = 50;
constexpr LONG kChildWindowStyle = WS_CHILD | WS_CLIPSIBLINGS;

// Waits up to `waitMs` for the first datagram on the group; false when none arrived (or one too short to
// carry the display size). Socket failures give VQX_ERR_RECV_SOCKET in `failure`.
bool ProbeStream(const char (&group)[16], std::uint16_t port, std::uint32_t waitMs, vqx::DisplaySize& display,
                 vqxResult& failure) {
    CRecvSocket socket;
    if (socket.Create() != 0 || socket.Bind(group, port) != 0) {
        socket.Close();
        failure = VQX_ERR_RECV_SOCKET;
        return false;
    }
    std::uint8_t header[vqx::kProbeBufferSize];
    const int received = socket.RecvDatagram(header, sizeof header, waitMs);
    socket.Close();
    failure = VQX_ERR_NO_DATA;
    return received >= 1 && vqx::ReadProbedDisplaySize(header, received, display);
}

// Hands the receive filter the group, port, multicast flag, frame rate and coded size, keeping the rest of
// what it reported.
vqxResult ConfigureReceiver(vqx::GraphRecord* record, const char (&group)[16], std::uint16_t port,
                            vqx::DisplaySize coded) {
    RecvSettings settings{};
    vqx::GetFilterProperty(vqxDataRecvPropSet, &settings, record);
    std::memcpy(settings.address, group, sizeof settings.address);
    settings.port = port;
    settings.multicast = 1;
    settings.frameRate = kReceiveFrameRate;
    settings.width = coded.width;
    settings.height = coded.height;
    settings.acceptVideo = 1;
    if (vqx::SetFilterProperty(L"vqxDataRecv", vqxDataRecvPropSet, &settings, sizeof settings, record) != 0)
        return VQX_ERR_SET_PROPERTY;
    return VQX_OK;
}

}  // namespace

extern "C" vqxResult vqxRecvStream(vqxHandle handle, HWND ownerWindow, uint32_t waitMilliseconds) {
    if (!handle) return VQX_ERR_NULL_HANDLE;
    if (handle->streaming) return VQX_ERR_STREAMING;

    char group[16];
    vqx::FormatGroupAddress(handle->config.recvChannel.channel, group);
    vqx::DisplaySize display{};
    vqxResult failure = VQX_OK;
    if (!ProbeStream(group, handle->config.recvChannel.port, waitMilliseconds, display, failure)) return failure;

    vqx::GraphRecord* record = handle->graph;
    if (!vqx::AddFilterByFriendlyName(record, CLSID_LegacyAmFilterCategory, L"vqxDataRecv") ||
        !vqx::AddFilterByFriendlyName(record, CLSID_LegacyAmFilterCategory, VQX_DECODER_NAME))
        return VQX_ERR_ADD_FILTER;
    IBaseFilter* renderer = nullptr;
    if (FAILED(CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                reinterpret_cast<void**>(&renderer))))
        return VQX_ERR_ADD_FILTER;
    if (!vqx::AddFilterObject(record, renderer)) {
        renderer->Release();
        return VQX_ERR_ADD_FILTER;
    }
    StoreQualProp(handle, renderer);

    const vqxResult configured =
        ConfigureReceiver(record, group, handle->config.recvChannel.port, vqx::CodedSizeForDisplay(display));
    if (configured != VQX_OK) return configured;

    if (!vqx::ConnectFilters(record, L"vqxDataRecv", VQX_DECODER_NAME) ||
        !vqx::ConnectFilters(record, VQX_DECODER_NAME, L"Video Render"))
        return VQX_ERR_CONNECT;

    IVideoWindow* window = record->videoWindow;
    window->put_Owner(reinterpret_cast<OAHWND>(ownerWindow));
    window->put_WindowStyle(kChildWindowStyle);
    BSTR noCaption = SysAllocString(L"");
    window->put_Caption(noCaption);
    SysFreeString(noCaption);
    window->put_AutoShow(OAFALSE);
    window->SetWindowPosition(0, 0, display.width, display.height);

    if (vqx::RunGraph(record) != 0) return VQX_ERR_RUN;
    window->put_WindowState(SW_SHOW);
    handle->streaming = 1;
    return VQX_OK;
}
