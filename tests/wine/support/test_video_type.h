#pragma once
// Video media types as the test filters offer and accept them.
#include <streams.h>

namespace vqx_test {

// An uncompressed-looking VIDEOINFOHEADER type; every field is written as given.
struct VideoTypeSpec {
    GUID subtype = MEDIASUBTYPE_RGB32;
    DWORD compression = BI_RGB;
    WORD bitCount = 32;
    LONG width = 64;
    LONG height = 48;  // negative: top-down
    REFERENCE_TIME frameTime = 333333;
    DWORD imageBytes = 0;  // biSizeImage
    ULONG sampleSize = 0;  // 0: variable-size samples
};

HRESULT MakeVideoType(const VideoTypeSpec& spec, CMediaType* type);

// Bytes a buffer needs for one sample of the type: the larger of the sample and the image size.
LONG BufferBytes(const VideoTypeSpec& spec);

// Video with a whole VIDEOINFOHEADER, of `subtype` unless that is GUID_NULL.
bool IsVideoInfo(const CMediaType* type, const GUID& subtype = GUID_NULL);

}  // namespace vqx_test
