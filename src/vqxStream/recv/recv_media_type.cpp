/*
 * Turns a RecvSettings record into the receive pin's media type. FormatOf picks compression and
 * bit depth by data type, and BuildRecvMediaType fills the VIDEOINFOHEADER and derives the image
 * size, frame time and subtype from it. AcceptableRecvSettings is the check that SetSettings uses
 * before storing a record.
 */
#include "recv/data_recv.h"

namespace {

constexpr ULONG kVideoInfoBytes = 1128;  // a VIDEOINFO: the header and its colour table

struct DataTypeFormat {
    DWORD compression;
    WORD bitCount;
    bool topDown;
};

// Only the RGB type takes the record's bitCount; every other type is 32 bits. An unknown data type
// is treated as uncompressed 32-bit RGB.
DataTypeFormat FormatOf(const RecvSettings& settings) {
    switch (settings.dataType) {
    case RecvDataRGB: return {BI_RGB, settings.bitCount, false};
    case RecvDataXVID: return {MAKEFOURCC('X', 'V', 'I', 'D'), 32, false};
    case RecvDataH264: return {MAKEFOURCC('H', '2', '6', '4'), 32, false};
    case RecvDataMP4V: return {MAKEFOURCC('M', 'P', '4', 'V'), 32, false};
    case RecvDataYCbCr420: return {BI_RGB, 32, true};
    default: return {BI_RGB, 32, false};
    }
}

}  // namespace

bool AcceptableRecvSettings(const RecvSettings& settings) { return AddressTextTerminated(settings.address); }

HRESULT BuildRecvMediaType(const RecvSettings& settings, CMediaType* type) {
    type->InitMediaType();
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->AllocFormatBuffer(kVideoInfoBytes));
    if (!info) return E_OUTOFMEMORY;
    const DataTypeFormat format = FormatOf(settings);
    BITMAPINFOHEADER& header = info->bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biCompression = format.compression;
    header.biBitCount = format.bitCount;
    header.biWidth = settings.width;
    header.biHeight = settings.height;
    header.biPlanes = 1;
    header.biSizeImage = DibSize(header);
    // In 100-nanosecond units: 30 frames a second give 10000000 / 30 = 333333.
    info->AvgTimePerFrame = settings.frameRate ? 10000000 / settings.frameRate : 0;  // a frame rate of 0: no frame time
    type->SetType(&MEDIATYPE_Video);
    type->SetFormatType(&FORMAT_VideoInfo);
    const GUID subtype = GetBitmapSubtype(&header);
    type->SetSubtype(&subtype);
    // YCbCr420 swaps the subtype for IYUV and negates the height after biSizeImage was computed
    // from the positive height, so 720 becomes -720.
    if (format.topDown) {
        type->SetSubtype(&MEDIASUBTYPE_IYUV);
        header.biHeight = -header.biHeight;
    }
    type->SetSampleSize(header.biSizeImage);
    type->SetTemporalCompression(TRUE);
    return S_OK;
}
