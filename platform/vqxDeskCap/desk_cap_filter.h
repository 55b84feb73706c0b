#pragma once
// CvqxDeskCap: the desktop capture source filter. One output pin from creation; its settings arrive as a
// DeskCapSettings record through IKsPropertySet::Set (AMPROPSETID_Pin, property id 0, no instance data).
// A live source: it delivers nothing while paused (GetState answers VFW_S_CANT_CUE) and, while running,
// captures each frame when the frame's time has come.
#include <streams.h>

#include <atomic>

#include "core/capture_layout.h"

class CvqxDeskCapStream;

class CvqxDeskCap : public CSource, public IKsPropertySet {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CvqxDeskCap() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IMediaFilter
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;
    STDMETHODIMP GetState(DWORD dwMilliSecsTimeout, FILTER_STATE* State) override;

    // IKsPropertySet
    STDMETHODIMP Set(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                     LPVOID pPropData, DWORD cbPropData) override;
    STDMETHODIMP Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                     LPVOID pPropData, DWORD cbPropData, DWORD* pcbReturned) override;
    STDMETHODIMP QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport) override;

    // The current settings, copied under the settings lock (the streaming thread takes one per frame).
    vqx::DeskCapSettings Settings();
    bool IsRunning() const { return m_running.load(); }
    // The stream time of the graph's clock; false without a clock.
    bool CurrentStreamTime(REFERENCE_TIME* now);

private:
    CvqxDeskCap(LPUNKNOWN pUnk, HRESULT* phr);

    CCritSec m_settingsLock;
    vqx::DeskCapSettings m_settings;
    CvqxDeskCapStream* m_stream;
    std::atomic<bool> m_running;
};
