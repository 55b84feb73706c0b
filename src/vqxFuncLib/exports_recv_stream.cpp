// vqxRecvStream: probe the stream for its picture size, then build and run the receive graph in a window.
#include "socket/simple_socket.h"  // winsock2.h before windows.h

#include <cstring>

#include "context.h"
#include "core/group_address.h"
#include "core/stream_probe.h"
#include "receive_graph.h"
#include "vqxCodec.h"
#include "vqxDataFilters.h"
#include "vqxFuncLib.h"

namespace {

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
    IBaseFilter* renderer = nullptr;
    if (!vqx::AddReceiveFilters(record, &renderer)) return VQX_ERR_ADD_FILTER;
    StoreQualProp(handle, renderer);

    if (!vqx::ConfigureReceiveFilter(record, group, handle->config.recvChannel.port, true,
                                     vqx::CodedSizeForDisplay(display)))
        return VQX_ERR_SET_PROPERTY;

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
