/*
 * Builds and checks the VIDEOINFOHEADER video types of the test filters: MakeVideoType writes
 * every field of a spec into a CMediaType, BufferBytes sizes a buffer from the same spec, and
 * IsVideoInfo tests a type.
 */
#include "test_video_type.h"

namespace vqx_test {

HRESULT MakeVideoType(const VideoTypeSpec& spec, CMediaType* type) {
    type->InitMediaType();
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (!info) return E_OUTOFMEMORY;
    info->AvgTimePerFrame = spec.frameTime;
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = spec.width;
    info->bmiHeader.biHeight = spec.height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = spec.bitCount;
    info->bmiHeader.biCompression = spec.compression;
    info->bmiHeader.biSizeImage = spec.imageBytes;
    type->SetType(&MEDIATYPE_Video);
    type->SetSubtype(&spec.subtype);
    type->SetFormatType(&FORMAT_VideoInfo);
    type->SetTemporalCompression(FALSE);
    // A zero sampleSize marks the type variable-size instead of fixing a sample size.
    if (spec.sampleSize > 0)
        type->SetSampleSize(spec.sampleSize);
    else
        type->SetVariableSize();
    return S_OK;
}

LONG BufferBytes(const VideoTypeSpec& spec) {
    // For example, sampleSize 0 and imageBytes 12288 give 12288.
    const ULONG bytes = spec.sampleSize > spec.imageBytes ? spec.sampleSize : spec.imageBytes;
    return static_cast<LONG>(bytes);
}

bool IsVideoInfo(const CMediaType* type, const GUID& subtype) {
    // The length check lets callers read a whole VIDEOINFOHEADER; GUID_NULL accepts any subtype.
    return IsEqualGUID(*type->Type(), MEDIATYPE_Video) && IsEqualGUID(*type->FormatType(), FORMAT_VideoInfo) &&
           type->FormatLength() >= sizeof(VIDEOINFOHEADER) &&
           (IsEqualGUID(subtype, GUID_NULL) || IsEqualGUID(*type->Subtype(), subtype));
}

}  // namespace vqx_test
