// The send filter library: its class templates (registration and entry points: platform/dshow).
#include "send/data_send.h"
#include "send/data_send_prop.h"

namespace {
// Video with a null subtype: the pin is registered for any video subtype, which matches
// CheckMediaType accepting every type.
const AMOVIESETUP_MEDIATYPE kVideoAny = {&MEDIATYPE_Video, &GUID_NULL};
const AMOVIESETUP_PIN kInputPin = {const_cast<LPWSTR>(L"InPut"), FALSE, FALSE, FALSE, FALSE, &CLSID_NULL,
                                   nullptr, 1, &kVideoAny};
// MERIT_DO_NOT_USE keeps automatic graph building from picking the filter; it is added by CLSID.
const AMOVIESETUP_FILTER kSendFilter = {&CLSID_vqxDataSend, L"vqxDataSend", MERIT_DO_NOT_USE, 1, &kInputPin,
                                        &CLSID_LegacyAmFilterCategory};
}  // namespace

// The page has no setup data, so only the filter entry is registered as a filter.
CFactoryTemplate g_Templates[] = {
    {L"vqxDataSend", &CLSID_vqxDataSend, CvqxDataSend::CreateInstance, nullptr, &kSendFilter},
    {L"vqxDataSendProp", &CLSID_vqxDataSendProp, CvqxDataSendProp::CreateInstance, nullptr, nullptr},
};
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
