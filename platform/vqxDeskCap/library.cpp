// The vqxDeskCap filter library: one template, registered in the video capture category.
#include <streams.h>

#include "desk_cap_filter.h"
#include "vqxDeskCapIds.h"

namespace {
// The pin offers RGB32 video only.
const AMOVIESETUP_MEDIATYPE kRgb32 = {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB32};
// An output pin named Capture that is not rendered, not optional, and not many; it names no filter
// or pin it connects to.
const AMOVIESETUP_PIN kCapturePin = {const_cast<LPWSTR>(L"Capture"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL,
                                     nullptr, 1, &kRgb32};
// MERIT_DO_NOT_USE keeps automatic graph building from picking the filter, while the category
// lists it among video capture devices.
const AMOVIESETUP_FILTER kDeskCapSetup = {&CLSID_vqxDeskCap, VQX_DESKCAP_NAME, MERIT_DO_NOT_USE, 1, &kCapturePin,
                                          &CLSID_VideoInputDeviceCategory};
}  // namespace

CFactoryTemplate g_Templates[] = {
    {VQX_DESKCAP_NAME, &CLSID_vqxDeskCap, CvqxDeskCap::CreateInstance, nullptr, &kDeskCapSetup},
};
// The count follows the array, so adding a template needs no other change.
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
