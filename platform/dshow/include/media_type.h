#pragma once
// CMediaType: an AM_MEDIA_TYPE that owns its format block, and the media type helpers.
#include <dshow.h>

class CMediaType : public AM_MEDIA_TYPE {
public:
    CMediaType();
    explicit CMediaType(const GUID* majortype);
    CMediaType(const AM_MEDIA_TYPE& type, HRESULT* phr = nullptr);
    CMediaType(const CMediaType& type, HRESULT* phr = nullptr);
    ~CMediaType();

    CMediaType& operator=(const AM_MEDIA_TYPE& type);
    CMediaType& operator=(const CMediaType& type);
    BOOL operator==(const CMediaType& type) const;
    BOOL operator!=(const CMediaType& type) const;

    // A full copy of rt, format block and object included; E_OUTOFMEMORY leaves this type empty.
    HRESULT Set(const CMediaType& rt);
    HRESULT Set(const AM_MEDIA_TYPE& rt);

    BOOL IsValid() const;  // a major type is set
    const GUID* Type() const { return &majortype; }
    const GUID* Subtype() const { return &subtype; }
    const GUID* FormatType() const { return &formattype; }
    ULONG FormatLength() const { return cbFormat; }
    BYTE* Format() const { return pbFormat; }
    ULONG GetSampleSize() const;
    BOOL IsFixedSize() const { return bFixedSizeSamples; }
    BOOL IsTemporalCompressed() const { return bTemporalCompression; }

    void SetType(const GUID* ptype) { majortype = *ptype; }
    void SetSubtype(const GUID* ptype) { subtype = *ptype; }
    void SetFormatType(const GUID* pformattype) { formattype = *pformattype; }
    void SetTemporalCompression(BOOL bCompressed) { bTemporalCompression = bCompressed; }
    void SetSampleSize(ULONG sz);  // 0 means variable-size samples
    void SetVariableSize();
    BOOL SetFormat(BYTE* pFormat, ULONG length);  // copies length bytes

    // A new zero-filled format block of length bytes (the old one is freed); NULL when out of memory.
    BYTE* AllocFormatBuffer(ULONG length);
    // Resizes the format block keeping its content (new bytes are zero); NULL when out of memory.
    BYTE* ReallocFormatBuffer(ULONG length);
    void ResetFormatBuffer();
    // Back to the empty type of the default constructor (format block freed).
    void InitMediaType();
    // A partial type (GUID_NULL fields) matches every type that agrees in the fields it sets.
    BOOL MatchesPartial(const CMediaType* ppartial) const;
    BOOL IsPartiallySpecified() const;
};

// Frees the format block and the object of a media type (the structure itself stays).
void WINAPI FreeMediaType(AM_MEDIA_TYPE& mt);
// Frees a media type made with CreateMediaType or the task allocator, structure included.
void WINAPI DeleteMediaType(AM_MEDIA_TYPE* pmt);
// A task-allocator copy of a media type; NULL when out of memory.
AM_MEDIA_TYPE* WINAPI CreateMediaType(const AM_MEDIA_TYPE* pSrc);
HRESULT WINAPI CopyMediaType(AM_MEDIA_TYPE* pmtTarget, const AM_MEDIA_TYPE* pmtSource);

// The media subtype that a bitmap header describes (RGB by bit count, or the FOURCC of the compression).
GUID WINAPI GetBitmapSubtype(const BITMAPINFOHEADER* pbmiHeader);

// The VIDEOINFOHEADER of a FORMAT_VideoInfo type whose format block holds a whole one; NULL otherwise.
const VIDEOINFOHEADER* VideoInfoOf(const AM_MEDIA_TYPE& type);
// The bitmap header of such a type; NULL for any other type and for a NULL type.
const BITMAPINFOHEADER* VideoInfoBitmap(const AM_MEDIA_TYPE* type);

// Bytes of the bitmap a header describes: rows padded to whole 32-bit units, times the height taken without
// its sign (a top-down bitmap is as large); 0 for a width of 0 or below or a bit count of 0.
DWORD DibSize(const BITMAPINFOHEADER& header);

// The subtype GUID {FOURCC-0000-0010-8000-00AA00389B71} of a four-character code.
class FOURCCMap : public GUID {
public:
    explicit FOURCCMap(DWORD fourcc = 0) { SetFOURCC(fourcc); }
    explicit FOURCCMap(const GUID* pGuid) : GUID(*pGuid) {}
    DWORD GetFOURCC() const { return Data1; }
    void SetFOURCC(DWORD fourcc);
};

// The bitmap header inside a VIDEOINFOHEADER format block.
#define HEADER(pVideoInfo) (&((reinterpret_cast<VIDEOINFOHEADER*>(pVideoInfo))->bmiHeader))
