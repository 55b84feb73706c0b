/*
 * Manages AM_MEDIA_TYPE values whose format block lives in CoTaskMem and whose pUnk holds a
 * reference. CopyMediaType makes the deep copy that CreateMediaType and CMediaType::Set build on.
 * FreeMediaType gives up what a value owns, and CMediaType wraps a value so that its destructor
 * frees it. The rest reads format data: partial matching, VIDEOINFOHEADER access, DIB sizing and
 * subtype lookup from a bitmap header.
 */
#include "media_type.h"

#include "base_com.h"

#include <uuids.h>

#include <cstring>

namespace {
// In the cleared state all GUIDs are GUID_NULL, there is no format, and samples are fixed-size at
// 1 byte.
void ClearType(AM_MEDIA_TYPE& mt) {
    std::memset(&mt, 0, sizeof(mt));
    mt.bFixedSizeSamples = TRUE;
    mt.lSampleSize = 1;
}
}  // namespace

// Leaves the GUIDs and sample fields as they are; only the format block and pUnk are given up.
void WINAPI FreeMediaType(AM_MEDIA_TYPE& mt) {
    if (mt.cbFormat != 0 || mt.pbFormat) CoTaskMemFree(mt.pbFormat);
    mt.cbFormat = 0;
    mt.pbFormat = nullptr;
    if (mt.pUnk) {
        mt.pUnk->Release();
        mt.pUnk = nullptr;
    }
}

void WINAPI DeleteMediaType(AM_MEDIA_TYPE* pmt) {
    if (!pmt) return;
    FreeMediaType(*pmt);
    CoTaskMemFree(pmt);
}

// The target's old format block and pUnk are overwritten, not freed, so the target must hold
// nothing owned; Set frees it first. On allocation failure the target keeps the source's GUIDs but
// has no format and no pUnk. A copied pUnk gets its own reference.
HRESULT WINAPI CopyMediaType(AM_MEDIA_TYPE* pmtTarget, const AM_MEDIA_TYPE* pmtSource) {
    CheckPointer(pmtTarget, E_POINTER);
    CheckPointer(pmtSource, E_POINTER);
    *pmtTarget = *pmtSource;
    if (pmtSource->cbFormat != 0 && pmtSource->pbFormat) {
        pmtTarget->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(pmtSource->cbFormat));
        if (!pmtTarget->pbFormat) {
            pmtTarget->cbFormat = 0;
            pmtTarget->pUnk = nullptr;
            return E_OUTOFMEMORY;
        }
        std::memcpy(pmtTarget->pbFormat, pmtSource->pbFormat, pmtSource->cbFormat);
    } else {
        pmtTarget->cbFormat = 0;
        pmtTarget->pbFormat = nullptr;
    }
    if (pmtTarget->pUnk) pmtTarget->pUnk->AddRef();
    return S_OK;
}

// A null source gives a cleared type. The result is freed with DeleteMediaType.
AM_MEDIA_TYPE* WINAPI CreateMediaType(const AM_MEDIA_TYPE* pSrc) {
    auto* pmt = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (!pmt) return nullptr;
    if (pSrc == nullptr) {
        ClearType(*pmt);
        return pmt;
    }
    if (FAILED(CopyMediaType(pmt, pSrc))) {
        CoTaskMemFree(pmt);
        return nullptr;
    }
    return pmt;
}

CMediaType::CMediaType() : AM_MEDIA_TYPE() { ClearType(*this); }

CMediaType::CMediaType(const GUID* type) : CMediaType() { majortype = *type; }

// *phr is written only on failure, so the caller sets it beforehand.
CMediaType::CMediaType(const AM_MEDIA_TYPE& type, HRESULT* phr) : CMediaType() {
    const HRESULT hr = Set(type);
    if (phr && FAILED(hr)) *phr = hr;
}

CMediaType::CMediaType(const CMediaType& type, HRESULT* phr) : CMediaType() {
    const HRESULT hr = Set(type);
    if (phr && FAILED(hr)) *phr = hr;
}

CMediaType::~CMediaType() { FreeMediaType(*this); }

CMediaType& CMediaType::operator=(const AM_MEDIA_TYPE& type) {
    Set(type);
    return *this;
}

CMediaType& CMediaType::operator=(const CMediaType& type) {
    Set(type);
    return *this;
}

HRESULT CMediaType::Set(const CMediaType& rt) { return Set(static_cast<const AM_MEDIA_TYPE&>(rt)); }

HRESULT CMediaType::Set(const AM_MEDIA_TYPE& rt) {
    // Without this guard, FreeMediaType would free the very block about to be copied.
    if (&rt == this) return S_OK;
    FreeMediaType(*this);
    const HRESULT hr = CopyMediaType(this, &rt);
    // A failed copy leaves a cleared type rather than a half-copied one.
    if (FAILED(hr)) ClearType(*this);
    return hr;
}

// Compares GUIDs and format bytes only; sample size and pUnk take no part.
BOOL CMediaType::operator==(const CMediaType& rt) const {
    return IsEqualGUID(majortype, rt.majortype) && IsEqualGUID(subtype, rt.subtype) &&
           IsEqualGUID(formattype, rt.formattype) && cbFormat == rt.cbFormat &&
           (cbFormat == 0 || std::memcmp(pbFormat, rt.pbFormat, cbFormat) == 0);
}

BOOL CMediaType::operator!=(const CMediaType& rt) const { return !(*this == rt); }

BOOL CMediaType::IsValid() const { return !IsEqualGUID(majortype, GUID_NULL); }

ULONG CMediaType::GetSampleSize() const { return bFixedSizeSamples ? lSampleSize : 0; }

// A size of 0 switches to variable size and leaves lSampleSize alone; GetSampleSize then reports
// 0.
void CMediaType::SetSampleSize(ULONG sz) {
    if (sz == 0) {
        SetVariableSize();
    } else {
        bFixedSizeSamples = TRUE;
        lSampleSize = sz;
    }
}

void CMediaType::SetVariableSize() { bFixedSizeSamples = FALSE; }

BOOL CMediaType::SetFormat(BYTE* pFormat, ULONG length) {
    if (!AllocFormatBuffer(length) && length != 0) return FALSE;
    if (length) std::memcpy(pbFormat, pFormat, length);
    return TRUE;
}

BYTE* CMediaType::AllocFormatBuffer(ULONG length) {
    ResetFormatBuffer();
    if (length == 0) return nullptr;
    pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(length));
    if (!pbFormat) return nullptr;
    std::memset(pbFormat, 0, length);
    cbFormat = length;
    return pbFormat;
}

// Keeps the first min(old, new) bytes and zero-fills the rest: growing 40 bytes to 88 keeps 40 and
// zeroes 48. If the new block can't be allocated, null is returned and the old block stays.
BYTE* CMediaType::ReallocFormatBuffer(ULONG length) {
    if (length == 0) {
        ResetFormatBuffer();
        return nullptr;
    }
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(length));
    if (!block) return nullptr;
    std::memset(block, 0, length);
    if (pbFormat) std::memcpy(block, pbFormat, cbFormat < length ? cbFormat : length);
    CoTaskMemFree(pbFormat);
    pbFormat = block;
    cbFormat = length;
    return pbFormat;
}

void CMediaType::ResetFormatBuffer() {
    CoTaskMemFree(pbFormat);
    pbFormat = nullptr;
    cbFormat = 0;
}

void CMediaType::InitMediaType() {
    FreeMediaType(*this);
    ClearType(*this);
}

BOOL CMediaType::IsPartiallySpecified() const {
    return IsEqualGUID(majortype, GUID_NULL) || IsEqualGUID(subtype, GUID_NULL) ||
           IsEqualGUID(formattype, GUID_NULL);
}

// GUID_NULL fields in the partial type act as wildcards; the format bytes are compared only when
// the partial type names a format type.
BOOL CMediaType::MatchesPartial(const CMediaType* ppartial) const {
    if (!IsEqualGUID(ppartial->majortype, GUID_NULL) && !IsEqualGUID(majortype, ppartial->majortype)) return FALSE;
    if (!IsEqualGUID(ppartial->subtype, GUID_NULL) && !IsEqualGUID(subtype, ppartial->subtype)) return FALSE;
    if (!IsEqualGUID(ppartial->formattype, GUID_NULL)) {
        if (!IsEqualGUID(formattype, ppartial->formattype)) return FALSE;
        if (cbFormat != ppartial->cbFormat) return FALSE;
        if (cbFormat && std::memcmp(pbFormat, ppartial->pbFormat, cbFormat) != 0) return FALSE;
    }
    return TRUE;
}

void FOURCCMap::SetFOURCC(DWORD fourcc) {
    Data1 = fourcc;
    Data2 = 0x0000;
    Data3 = 0x0010;
    const BYTE tail[8] = {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
    std::memcpy(Data4, tail, sizeof(tail));
}

// Returns null unless the format type is FORMAT_VideoInfo and the block is present and at least a
// VIDEOINFOHEADER long.
const VIDEOINFOHEADER* VideoInfoOf(const AM_MEDIA_TYPE& type) {
    if (!IsEqualGUID(type.formattype, FORMAT_VideoInfo) || type.cbFormat < sizeof(VIDEOINFOHEADER) || !type.pbFormat)
        return nullptr;
    return reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
}

const BITMAPINFOHEADER* VideoInfoBitmap(const AM_MEDIA_TYPE* type) {
    const VIDEOINFOHEADER* info = type ? VideoInfoOf(*type) : nullptr;
    return info ? &info->bmiHeader : nullptr;
}

// Rows are padded to 4 bytes, and negative heights count by their size. Width 3 at 24 bits gives
// (72 + 31) / 32 * 4 = 12 bytes a row, so height -2 gives 24. A zero or negative width, or a zero
// bit count, gives 0.
DWORD DibSize(const BITMAPINFOHEADER& header) {
    if (header.biWidth <= 0 || header.biBitCount == 0) return 0;
    const ULONGLONG row = (static_cast<ULONGLONG>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    const ULONGLONG rows = header.biHeight < 0 ? 0ull - static_cast<ULONGLONG>(static_cast<LONGLONG>(header.biHeight))
                                               : static_cast<ULONGLONG>(header.biHeight);
    return static_cast<DWORD>(row * rows);
}

GUID WINAPI GetBitmapSubtype(const BITMAPINFOHEADER* pbmiHeader) {
    const DWORD compression = pbmiHeader->biCompression;
    // Any compression other than BI_RGB or BI_BITFIELDS is taken as a FOURCC and wrapped into a
    // GUID.
    if (compression != BI_RGB && compression != BI_BITFIELDS) return FOURCCMap(compression);
    switch (pbmiHeader->biBitCount) {
    case 1: return MEDIASUBTYPE_RGB1;
    case 4: return MEDIASUBTYPE_RGB4;
    case 8: return MEDIASUBTYPE_RGB8;
    case 16: {
        if (compression == BI_BITFIELDS) {
            // With BI_BITFIELDS the three colour masks follow the header directly; masks other
            // than the listed ones give RGB555.
            const auto* masks = reinterpret_cast<const DWORD*>(pbmiHeader + 1);
            if (masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F) return MEDIASUBTYPE_RGB565;
        }
        return MEDIASUBTYPE_RGB555;
    }
    case 24: return MEDIASUBTYPE_RGB24;
    case 32: return MEDIASUBTYPE_RGB32;
    default: return GUID_NULL;
    }
}
