// The receive filter library: its class templates (registration and entry points: platform/dshow).
#include "recv/data_recv.h"
#include "recv/data_recv_prop.h"

namespace {
const AMOVIESETUP_MEDIATYPE kVideoAny = {&MEDIATYPE_Video, &GUID_NULL};
// An output pin that is not rendered and allows neither zero nor many instances.
const AMOVIESETUP_PIN kOutputPin = {const_cast<LPWSTR>(L"OutPut"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL,
                                    nullptr, 1, &kVideoAny};
// MERIT_DO_NOT_USE keeps graph building from picking the filter on its own.
const AMOVIESETUP_FILTER kRecvFilter = {&CLSID_vqxDataRecv, L"vqxDataRecv", MERIT_DO_NOT_USE, 1, &kOutputPin,
                                        &CLSID_LegacyAmFilterCategory};
}  // namespace

// The page template has no setup data, so only the filter is registered with its pin.
CFactoryTemplate g_Templates[] = {
    {L"vqxDataRecv", &CLSID_vqxDataRecv, CvqxDataRecv::CreateInstance, nullptr, &kRecvFilter},
    {L"vqxDataRecvProp", &CLSID_vqxDataRecvProp, CvqxDataRecvProp::CreateInstance, nullptr, nullptr},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
