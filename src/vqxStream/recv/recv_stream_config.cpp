// IAMStreamConfig of the receive pin.
#include "recv/data_recv.h"

#include <cstring>

namespace {

// GetStreamCaps never reads the index, so each of these eight indices returns the same type and
// caps.
constexpr int kCapabilityCount = 8;

// Fixed caps regardless of settings. Sizes are in pixels and frame intervals in 100-nanosecond
// units: 200000 is 20 ms and 50000000 is 5 s.
void FillStreamCaps(VIDEO_STREAM_CONFIG_CAPS& caps) {
    std::memset(&caps, 0, sizeof caps);
    caps.guid = FORMAT_VideoInfo;
    caps.InputSize = {640, 480};
    caps.MinCroppingSize = {80, 60};
    caps.MaxCroppingSize = {640, 480};
    caps.CropGranularityX = 80;
    caps.CropGranularityY = 60;
    caps.MinOutputSize = {80, 60};
    caps.MaxOutputSize = {640, 480};
    caps.MinFrameInterval = 200000;
    caps.MaxFrameInterval = 50000000;
    caps.MinBitsPerSecond = 23040;
    caps.MaxBitsPerSecond = 368640000;
}

}  // namespace

// Stores the type only as m_mt and leaves m_settings untouched, so the next Set or SetSettings
// rebuilds m_mt from the record and replaces it.
STDMETHODIMP CvqxDataRecvOut::SetFormat(AM_MEDIA_TYPE* type) {
    CheckPointer(type, E_POINTER);
    // The worker reads the frame time and DecideBufferSize the image size from the header.
    if (!VideoInfoOf(*type)) return VFW_E_INVALIDMEDIATYPE;
    CMediaType copy;
    if (FAILED(copy.Set(*type))) return E_OUTOFMEMORY;
    {
        CAutoLock lock(&m_settingsLock);
        if (FAILED(SetMediaType(&copy))) return E_OUTOFMEMORY;
    }
    // A connected pin is reconnected without first asking downstream whether it accepts the type,
    // unlike ReconnectWithType.
    if (IsConnected()) m_pFilter->ReconnectPin(this, nullptr);
    return S_OK;
}

STDMETHODIMP CvqxDataRecvOut::GetFormat(AM_MEDIA_TYPE** type) {
    CheckPointer(type, E_POINTER);
    CAutoLock lock(&m_settingsLock);
    *type = CreateMediaType(&m_mt);
    return *type ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CvqxDataRecvOut::GetNumberOfCapabilities(int* count, int* size) {
    CheckPointer(count, E_POINTER);
    CheckPointer(size, E_POINTER);
    *count = kCapabilityCount;
    *size = sizeof(VIDEO_STREAM_CONFIG_CAPS);
    return S_OK;
}

// The offered type is the current type with its format block cut to a plain VIDEOINFOHEADER and
// rewritten as uncompressed. Size, bit depth and image size come from the record, and the subtype
// is RGB24 whatever bitCount holds.
STDMETHODIMP CvqxDataRecvOut::GetStreamCaps(int, AM_MEDIA_TYPE** type, BYTE* caps) {
    CheckPointer(type, E_POINTER);
    CheckPointer(caps, E_POINTER);
    CMediaType offered;
    {
        CAutoLock lock(&m_settingsLock);
        const VIDEOINFOHEADER* current = VideoInfoOf(m_mt);
        if (!current || FAILED(offered.Set(m_mt))) return E_OUTOFMEMORY;
        // ReallocFormatBuffer keeps the leading bytes of the copied block, so fields such as the
        // frame time survive.
        auto* info = reinterpret_cast<VIDEOINFOHEADER*>(offered.ReallocFormatBuffer(sizeof(VIDEOINFOHEADER)));
        if (!info) return E_OUTOFMEMORY;
        BITMAPINFOHEADER& header = info->bmiHeader;
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = m_settings.width;
        header.biHeight = m_settings.height;
        header.biPlanes = 1;
        header.biBitCount = m_settings.bitCount;
        header.biCompression = BI_RGB;
        header.biSizeImage = DibSize(header);
        header.biClrImportant = 0;
        // Empty rectangles mean the whole picture.
        SetRectEmpty(&info->rcSource);
        SetRectEmpty(&info->rcTarget);
        offered.SetType(&MEDIATYPE_Video);
        offered.SetSubtype(&MEDIASUBTYPE_RGB24);
        offered.SetFormatType(&FORMAT_VideoInfo);
        offered.SetSampleSize(header.biSizeImage);
        offered.bFixedSizeSamples = FALSE;
        offered.SetTemporalCompression(FALSE);
    }
    *type = CreateMediaType(&offered);
    if (!*type) return E_OUTOFMEMORY;
    VIDEO_STREAM_CONFIG_CAPS config;
    FillStreamCaps(config);
    std::memcpy(caps, &config, sizeof config);
    return S_OK;
}
