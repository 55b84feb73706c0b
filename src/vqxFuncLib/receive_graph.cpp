/*
 * Adds the receive filter, the decoder and a newly created video renderer, then reads the receive
 * filter's settings, overwrites the network, rate and size fields and writes them back.
 */
#include "receive_graph.h"

#include <cstring>

#include "vqxCodec.h"
#include "vqxDataFilters.h"

namespace vqx {
namespace {

// Written into every receive setting, whatever rate the sender captures at.
constexpr std::uint16_t kReceiveFrameRate = 50;

}  // namespace

bool AddReceiveFilters(GraphRecord* record, IBaseFilter** renderer) {
    *renderer = nullptr;
    if (!AddFilterByFriendlyName(record, CLSID_LegacyAmFilterCategory, L"vqxDataRecv") ||
        !AddFilterByFriendlyName(record, CLSID_LegacyAmFilterCategory, VQX_DECODER_NAME))
        return false;
    IBaseFilter* made = nullptr;
    if (FAILED(CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                reinterpret_cast<void**>(&made))))
        return false;
    // AddFilterObject takes the reference only on success, so a failed add releases it here.
    if (!AddFilterObject(record, made)) {
        made->Release();
        return false;
    }
    *renderer = made;
    return true;
}

bool ConfigureReceiveFilter(GraphRecord* record, const char* address, std::uint16_t port, bool multicast,
                            DisplaySize coded) {
    RecvSettings settings{};
    // The result is not checked; with no receive entry, `settings` stays zeroed and the final
    // SetFilterProperty returns -2, giving false.
    GetFilterProperty(vqxDataRecvPropSet, &settings, record);
    // An address over 15 characters is cut, and the terminator is always set.
    std::strncpy(settings.address, address, sizeof settings.address - 1);
    settings.address[sizeof settings.address - 1] = '\0';
    settings.port = port;
    settings.multicast = multicast ? 1 : 0;
    settings.frameRate = kReceiveFrameRate;
    settings.width = coded.width;
    settings.height = coded.height;
    settings.acceptVideo = 1;
    return SetFilterProperty(L"vqxDataRecv", vqxDataRecvPropSet, &settings, sizeof settings, record) == 0;
}

}  // namespace vqx
