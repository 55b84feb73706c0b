#pragma once
// The network receive filter: a source whose one pin turns the stream datagrams of a port into media samples.
#include "socket/simple_socket.h"  // winsock2.h before windows.h

#include <streams.h>

#include <cstdint>

#include "core/datagram_format.h"
#include "settings_record_checks.h"
#include "vqxDataFilters.h"

class CvqxDataRecv : public CSource {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    CvqxDataRecv(LPUNKNOWN pUnk, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

private:
    class CvqxDataRecvOut* m_pin;  // owned by CSource
};

// What one fill works with, taken at its start in one step: never half old and half new settings.
struct FillParameters {
    REFERENCE_TIME frameTime;  // 0 or below: no frame time, the samples leave without times
    bool acceptVideo;
};

class CvqxDataRecvOut : public CSourceStream,
                        public IAMStreamConfig,
                        public IKsPropertySet,
                        public ISpecifyPropertyPages,
                        public IvqxDataRecv {
public:
    CvqxDataRecvOut(HRESULT* phr, CvqxDataRecv* filter);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnThreadCreate() override;
    HRESULT OnThreadDestroy() override;
    HRESULT GetMediaType(CMediaType* type) override;
    using CSourceStream::GetMediaType;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

    // IAMStreamConfig
    STDMETHODIMP SetFormat(AM_MEDIA_TYPE* type) override;
    STDMETHODIMP GetFormat(AM_MEDIA_TYPE** type) override;
    STDMETHODIMP GetNumberOfCapabilities(int* count, int* size) override;
    STDMETHODIMP GetStreamCaps(int index, AM_MEDIA_TYPE** type, BYTE* caps) override;

    // IKsPropertySet: vqxDataRecvPropSet, any property id; the data is one RecvSettings.
    STDMETHODIMP Set(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data,
                     DWORD dataLength) override;
    STDMETHODIMP Get(REFGUID set, DWORD id, LPVOID instance, DWORD instanceLength, LPVOID data, DWORD dataLength,
                     DWORD* returned) override;
    STDMETHODIMP QuerySupported(REFGUID set, DWORD id, DWORD* support) override;

    STDMETHODIMP GetPages(CAUUID* pages) override;

    STDMETHODIMP GetSettings(RecvSettings* settings) override;
    STDMETHODIMP SetSettings(RecvSettings settings) override;

    int OpenRecvSocket();

private:
    // The current type := the type of the settings (under the settings lock).
    void RebuildType();
    // Offers the current type to the connected pin and reconnects when it does not refuse it.
    void ReconnectWithType();
    FillParameters TakeFillParameters();

    REFERENCE_TIME m_streamTime;
    RecvSettings m_settings;
    CSimpleUDPSocket* m_recvSocket;
    BOOL m_socketOpen;
    std::uint8_t m_recvBuffer[vqx::stream::kDatagramBufferSize];
    // Guards m_settings and the current type against a change while the worker takes its fill parameters.
    CCritSec m_settingsLock;
};

// The type that `settings` describe; E_OUTOFMEMORY when the format block cannot be had.
HRESULT BuildRecvMediaType(const RecvSettings& settings, CMediaType* type);
// A settings record that the filter can take: address text terminated within its field.
bool AcceptableRecvSettings(const RecvSettings& settings);
