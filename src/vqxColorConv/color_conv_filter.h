#pragma once
// CvqxColorConv: bottom-up RGB (32, 24, 5-5-5, 5-6-5 bits) to top-down IYUV, and planar YUV back to RGB32.
// The output type is the input type flipped and re-subtyped; the one output buffer is sized from the input
// connection's sample size. Transform runs under the base class's receive lock and takes no filter lock.
#include <streams.h>

#include "vqxColorConv.h"

class CvqxColorConv : public CTransformFilter, public IKsPropertySet {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CvqxColorConv() override;

    DECLARE_IUNKNOWN
    // The base filter's interfaces only: IKsPropertySet is never handed out.
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IKsPropertySet: the filter has no settings.
    STDMETHODIMP Set(REFGUID, DWORD, LPVOID, DWORD, LPVOID, DWORD) override { return S_OK; }
    STDMETHODIMP Get(REFGUID, DWORD, LPVOID, DWORD, LPVOID, DWORD, DWORD*) override { return S_OK; }
    STDMETHODIMP QuerySupported(REFGUID, DWORD, DWORD*) override { return S_OK; }

    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;
    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pprop) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* pReceivePin) override;

private:
    explicit CvqxColorConv(LPUNKNOWN pUnk);

    // Runs the conversion that the connection types choose; false when none ran.
    bool Convert(BYTE* in, long inBytes, BYTE* out, long outBytes);

    VIDEOINFOHEADER m_inputFormat;  // the input connection's format block, biHeight made positive
    int m_yuvLayout;                // 0: planar 4:2:0
    int m_bytesPerPixel;            // of the RGB input
};
