// The codec filter library: its two factory templates (registration and entry points: platform/dshow).
#include "decoder_filter.h"
#include "encoder_filter.h"
#include "vqxCodec.h"

namespace {
const AMOVIESETUP_MEDIATYPE kOutputType = {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB32};
// GUID_NULL registers the input pin for video without naming a subtype.
const AMOVIESETUP_MEDIATYPE kInputType = {&MEDIATYPE_Video, &GUID_NULL};
// The pin table of both filters.
const AMOVIESETUP_PIN kPins[] = {
    {const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kOutputType},
    {const_cast<LPWSTR>(L"Input"), TRUE, FALSE, FALSE, FALSE, &CLSID_NULL, L"Input", 1, &kInputType},
};
// Both filters register the same pin table. MERIT_DO_NOT_USE keeps automatic graph building from
// choosing them.
const AMOVIESETUP_FILTER kDecoderSetup = {&CLSID_vqxDecoder, VQX_DECODER_NAME, MERIT_DO_NOT_USE, 2, kPins, nullptr};
const AMOVIESETUP_FILTER kEncoderSetup = {&CLSID_vqxEncoder, VQX_ENCODER_NAME, MERIT_DO_NOT_USE, 2, kPins, nullptr};
}  // namespace

// One template per filter, tying each CLSID to its CreateInstance and its setup data.
CFactoryTemplate g_Templates[] = {
    {VQX_DECODER_NAME, &CLSID_vqxDecoder, vqx::codec::CvqxDecoder::CreateInstance, nullptr, &kDecoderSetup},
    {VQX_ENCODER_NAME, &CLSID_vqxEncoder, vqx::codec::CvqxEncoder::CreateInstance, nullptr, &kEncoderSetup},
};
// The count follows the array, so adding a template needs no other change.
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);
