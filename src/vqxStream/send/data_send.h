#pragma once
// The network send filter: a video renderer that sends every coded frame it presents as stream datagrams.
#include "socket/simple_socket.h"  // winsock2.h before windows.h

#include <streams.h>

#include "vqxDataFilters.h"

class CvqxDataSend;

// The filter's only pin; its end of stream holds the filter's interface lock.
class CVideoInputPin : public CRendererInputPin {
public:
    CVideoInputPin(CvqxDataSend* filter, CCritSec* interfaceLock, HRESULT* phr);
    ~CVideoInputPin() override;

    STDMETHODIMP EndOfStream() override;

private:
    CCritSec* m_interfaceLock;
};

class CvqxDataSend : public CBaseVideoRenderer, public IKsPropertySet, public ISpecifyPropertyPages, public IvqxDataSend {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    CvqxDataSend(LPUNKNOWN pUnk, HRESULT* phr);
    ~CvqxDataSend() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    CBasePin* GetPin(int n) override;
    void OnReceiveFirstSample(IMediaSample* sample) override;
    void PrepareRender() override {}
    HRESULT Active() override { return CBaseRenderer::Active(); }
    HRESULT BreakConnect() override;
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT CompleteConnect(IPin* pin) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }

    // IKsPropertySet: vqxDataSendPropSet, any property id; the data is one SendSettings.
    STDMETHODIMP Set(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data,
                     DWORD dataLength) override;
    STDMETHODIMP Get(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data, DWORD dataLength,
                     DWORD* returned) override;
    STDMETHODIMP QuerySupported(REFGUID set, DWORD id, DWORD* support) override;

    STDMETHODIMP GetPages(CAUUID* pages) override;

    STDMETHODIMP GetSettings(SendSettings* settings) override;
    STDMETHODIMP SetSettings(SendSettings settings) override;

    void CreateSendSocket();

private:
    // m_format := the VIDEOINFOHEADER of m_mediaType with a positive height; refuses any other format block.
    HRESULT KeepFormat();
    void CloseSocket();
    void RebuildSocket();

    unsigned short m_sendPort;
    char m_destinationAddress[16];
    char m_localAddress[16];
    unsigned char m_ttl;
    int m_multicast;
    CVideoInputPin m_inputPin;
    CMediaType m_mediaType;
    unsigned short m_frameCounter;
    VIDEOINFOHEADER* m_format;
    CSimpleUDPSocket* m_socket;
};
