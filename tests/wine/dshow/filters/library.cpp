// The test filter library: templates, registration and exports.
#include "test_control.h"

#include <new>

namespace {
// Major type video with a GUID_NULL subtype; every registered pin below uses this single entry.
const AMOVIESETUP_MEDIATYPE kVideoAny = {&MEDIATYPE_Video, &GUID_NULL};
// Fields in order: name, rendered, output, zero, many, connects-to filter and pin, then media-type
// count and list; only the renderer's input pin is flagged as rendered.
const AMOVIESETUP_PIN kOutputPin = {const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL,
                                    nullptr, 1, &kVideoAny};
const AMOVIESETUP_PIN kTransformPins[] = {
    {const_cast<LPWSTR>(L"Input"), FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideoAny},
    {const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideoAny}};
const AMOVIESETUP_PIN kInputPin = {const_cast<LPWSTR>(L"Input"), TRUE, FALSE, FALSE, FALSE, &CLSID_NULL,
                                   nullptr, 1, &kVideoAny};

// MERIT_DO_NOT_USE keeps automatic graph building from choosing these filters. Only the source
// gives a category, so it registers under the video input device category.
const AMOVIESETUP_FILTER kSourceSetup = {&CLSID_vqxTestSource, VQX_TEST_SOURCE_NAME, MERIT_DO_NOT_USE, 1,
                                         &kOutputPin, &CLSID_VideoInputDeviceCategory};
const AMOVIESETUP_FILTER kTransformSetup = {&CLSID_vqxTestTransform, VQX_TEST_TRANSFORM_NAME, MERIT_DO_NOT_USE, 2,
                                            kTransformPins};
const AMOVIESETUP_FILTER kRendererSetup = {&CLSID_vqxTestRenderer, VQX_TEST_RENDERER_NAME, MERIT_DO_NOT_USE, 1,
                                           &kInputPin};
}  // namespace

// The base-class factory and registration code walks this table by CLSID; the page row has no
// setup data, so it is created but not registered as a filter.
CFactoryTemplate g_Templates[] = {
    {VQX_TEST_SOURCE_NAME, &CLSID_vqxTestSource, CreateTestSource, nullptr, &kSourceSetup},
    {VQX_TEST_TRANSFORM_NAME, &CLSID_vqxTestTransform, CreateTestTransform, nullptr, &kTransformSetup},
    {VQX_TEST_RENDERER_NAME, &CLSID_vqxTestRenderer, CreateTestRenderer, nullptr, &kRendererSetup},
    {L"vqxTestPage", &CLSID_vqxTestPage, CreateTestPage, nullptr, nullptr},
};
// Derived from the array itself, so adding a row updates the count.
int g_cTemplates = sizeof(g_Templates) / sizeof(g_Templates[0]);

// dshow_test::ObjectsActive looks this up by name.
extern "C" LONG WINAPI vqxTestObjectsActive() { return CBaseObject::ObjectsActive(); }

vqx_test::VideoTypeSpec TestVideoType(LONG width, LONG height, LONG fps) {
    vqx_test::VideoTypeSpec type;
    type.width = width;
    type.height = height;
    // Frame time is in 100 ns units: 30 fps gives 10000000 / 30 = 333333. An fps of 0 or less is
    // treated as 1, which gives one frame per second.
    type.frameTime = 10000000 / (fps > 0 ? fps : 1);
    // Four bytes per pixel: 64 × 48 gives 12288 bytes, used as both the image size and the sample
    // size.
    type.imageBytes = type.sampleSize = static_cast<ULONG>(width * height * 4);
    return type;
}

BOOL TestVideoSize(const CMediaType* type, LONG* width, LONG* height) {
    // The format type and length are checked before the header is read, so a short or foreign
    // format block is never dereferenced.
    if (!IsEqualGUID(*type->FormatType(), FORMAT_VideoInfo) || type->FormatLength() < sizeof(VIDEOINFOHEADER))
        return FALSE;
    const BITMAPINFOHEADER* header = HEADER(type->Format());
    *width = header->biWidth;
    *height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    return TRUE;
}
