#pragma once
// CSource and CSourceStream: a source filter whose output pins each fill and deliver samples on a
// worker thread of their own while the filter is paused or running with the pin connected.
#include "base_filter.h"

class CSourceStream;

class CSource : public CBaseFilter {
public:
    CSource(LPCTSTR pName, LPUNKNOWN lpunk, CLSID clsid);
    CSource(LPCTSTR pName, LPUNKNOWN lpunk, CLSID clsid, HRESULT* phr);
    ~CSource() override;  // deletes the pins

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;
    STDMETHODIMP FindPin(LPCWSTR Id, IPin** ppPin) override;

    CCritSec* pStateLock() { return &m_cStateLock; }
    // Called by the CSourceStream constructor and destructor.
    HRESULT AddPin(CSourceStream* pStream);
    HRESULT RemovePin(CSourceStream* pStream);
    int FindPinNumber(IPin* iPin);

protected:
    int m_iPins;
    CSourceStream** m_paStreams;  // new[] array of m_iPins pins
    CCritSec m_cStateLock;
};

class CSourceStream : public CBaseOutputPin {
public:
    CSourceStream(LPCTSTR pObjectName, HRESULT* phr, CSource* pms, LPCWSTR pName);
    ~CSourceStream() override;

    // The worker thread: OnThreadCreate, OnThreadStartPlay, then FillBuffer and Deliver until the filter
    // stops (seen between two samples) or downstream refuses a sample, then OnThreadDestroy.
    // FillBuffer: S_OK delivers the sample, S_FALSE ends the stream, an error ends it and aborts the graph.
    virtual HRESULT FillBuffer(IMediaSample* pSample) = 0;
    virtual HRESULT OnThreadCreate() { return NOERROR; }
    virtual HRESULT OnThreadDestroy() { return NOERROR; }
    virtual HRESULT OnThreadStartPlay() { return NOERROR; }
    virtual HRESULT DoBufferProcessingLoop();

    // A pin with a single type overrides GetMediaType(CMediaType*): offered at position 0, and the only
    // type that the default CheckMediaType accepts.
    virtual HRESULT GetMediaType(CMediaType* pMediaType);
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT CheckMediaType(const CMediaType* pMediaType) override;

    HRESULT Active() override;
    HRESULT Inactive() override;

    BOOL ThreadExists() const { return m_hThread != nullptr; }
    // TRUE once the filter asked the worker to stop; FillBuffer may poll it during a long fill.
    BOOL StopRequested() const { return m_stopRequested != 0; }

protected:
    CSource* m_pFilter;

private:
    static DWORD WINAPI ThreadEntry(LPVOID pv);
    DWORD ThreadProc();

    HANDLE m_hThread;
    volatile LONG m_stopRequested;
    CAMEvent m_threadStarted;
    HRESULT m_threadStartResult;
};
