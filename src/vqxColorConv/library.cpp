// The filter library: its one factory template (registration and DLL entry: platform/dshow).
#include <streams.h>

#include "color_conv_filter.h"

namespace {

const AMOVIESETUP_MEDIATYPE kRgb32 = {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB32};
// The output pin is listed first, then the input; each pin offers the one RGB32 video type.
const AMOVIESETUP_PIN kPins[] = {
    {const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kRgb32},
    {const_cast<LPWSTR>(L"Input"), TRUE, FALSE, FALSE, FALSE, &CLSID_NULL, const_cast<LPWSTR>(L"Input"), 1, &kRgb32},
};
// MERIT_DO_NOT_USE keeps automatic graph building from picking this filter.
const AMOVIESETUP_FILTER kFilterSetup = {&CLSID_vqxColorConv, VQX_COLOR_CONV_NAME, MERIT_DO_NOT_USE, 2, kPins,
                                         nullptr};

}  // namespace

CFactoryTemplate g_Templates[] = {
    {VQX_COLOR_CONV_NAME, &CLSID_vqxColorConv, CvqxColorConv::CreateInstance, nullptr, &kFilterSetup},
};
// The count comes from the array size, so it stays in step with the entries above.
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
