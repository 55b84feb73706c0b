/*
 * Implements the capture source filter as a DirectShow CSource that owns one output pin and keeps
 * the current settings record under its own lock. Settings are read and written through
 * IKsPropertySet on AMPROPSETID_Pin, property 0. Set validates the record and refuses type changes
 * while the pin is connected. Run, Pause and Stop keep an atomic running flag that the pin's
 * worker thread polls. Settings and CurrentStreamTime give that thread a per-frame copy of the
 * settings and the clock time.
 */
#include "desk_cap_filter.h"

#include <cstring>
#include <new>

#include "desk_cap_stream.h"
#include "vqxDeskCapIds.h"

CUnknown* CALLBACK CvqxDeskCap::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr) {
    auto* filter = new (std::nothrow) CvqxDeskCap(pUnk, phr);
    // Only allocation failure is set here; the constructor reports its own failures through the
    // same *phr, which the caller checks.
    if (!filter) *phr = E_OUTOFMEMORY;
    return filter;
}

CvqxDeskCap::CvqxDeskCap(LPUNKNOWN pUnk, HRESULT* phr)
    : CSource(NAME("vqxDeskCap"), pUnk, CLSID_vqxDeskCap),
      m_settings(vqx::DefaultDeskCapSettings()),
      m_stream(nullptr),
      m_running(false) {
    // The pin registers itself with the filter, which deletes it.
    m_stream = new (std::nothrow) CvqxDeskCapStream(phr, this);
    if (!m_stream) *phr = E_OUTOFMEMORY;
}

CvqxDeskCap::~CvqxDeskCap() = default;

STDMETHODIMP CvqxDeskCap::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    CheckPointer(ppv, E_POINTER);
    if (IsEqualIID(riid, IID_IKsPropertySet)) return GetInterface(static_cast<IKsPropertySet*>(this), ppv);
    return CSource::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CvqxDeskCap::Stop() {
    // The flag is cleared before the base transition so the worker thread stops waiting on frame
    // times at once. Run sets it only after the base call succeeds, so a failed run leaves the pin
    // idle.
    m_running = false;
    return CSource::Stop();
}

STDMETHODIMP CvqxDeskCap::Pause() {
    m_running = false;
    return CSource::Pause();
}

STDMETHODIMP CvqxDeskCap::Run(REFERENCE_TIME tStart) {
    const HRESULT hr = CSource::Run(tStart);
    if (SUCCEEDED(hr)) m_running = true;
    return hr;
}

STDMETHODIMP CvqxDeskCap::GetState(DWORD dwMilliSecsTimeout, FILTER_STATE* State) {
    const HRESULT hr = CSource::GetState(dwMilliSecsTimeout, State);
    // A live source has nothing to show while paused: the graph must not wait for it.
    if (hr == S_OK && *State == State_Paused) return VFW_S_CANT_CUE;
    return hr;
}

vqx::DeskCapSettings CvqxDeskCap::Settings() {
    CAutoLock lock(&m_settingsLock);
    return m_settings;
}

bool CvqxDeskCap::CurrentStreamTime(REFERENCE_TIME* now) { return StreamTime(*now) == S_OK; }

STDMETHODIMP CvqxDeskCap::Set(REFGUID guidPropSet, DWORD dwPropID, LPVOID, DWORD cbInstanceData, LPVOID pPropData,
                              DWORD cbPropData) {
    if (!IsEqualGUID(guidPropSet, AMPROPSETID_Pin)) return E_PROP_SET_UNSUPPORTED;
    if (dwPropID != 0) return E_PROP_ID_UNSUPPORTED;
    CheckPointer(pPropData, E_POINTER);
    // The size must match exactly, so a record of any other length is refused.
    if (cbInstanceData != 0 || cbPropData != sizeof(vqx::DeskCapSettings)) return E_INVALIDARG;
    vqx::DeskCapSettings incoming;
    // The record is copied and checked before either lock is taken, so m_settings never holds an
    // unusable record.
    std::memcpy(&incoming, pPropData, sizeof(incoming));
    if (!vqx::IsUsableDeskCapSettings(incoming)) return E_INVALIDARG;

    // The state lock first, the settings lock inside it: the streaming thread takes only the settings lock.
    CAutoLock stateLock(pStateLock());
    CAutoLock settingsLock(&m_settingsLock);
    // The coded size and the frame rate are the connection's type: they change only while unconnected.
    const bool typeChanges = incoming.codedWidth != m_settings.codedWidth ||
                             incoming.codedHeight != m_settings.codedHeight ||
                             incoming.frameRate != m_settings.frameRate;
    // Example: changing frameRate from 15 to 30 while connected fails with
    // VFW_E_ALREADY_CONNECTED. Changing only a trim or the display size is accepted and reaches
    // the next frame, because the stream copies the settings once per frame.
    if (typeChanges && m_stream->IsConnected()) return VFW_E_ALREADY_CONNECTED;
    m_settings = incoming;
    return S_OK;
}

STDMETHODIMP CvqxDeskCap::Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID, DWORD cbInstanceData, LPVOID pPropData,
                              DWORD cbPropData, DWORD* pcbReturned) {
    if (!IsEqualGUID(guidPropSet, AMPROPSETID_Pin)) return E_PROP_SET_UNSUPPORTED;
    if (dwPropID != 0) return E_PROP_ID_UNSUPPORTED;
    if (pcbReturned) *pcbReturned = sizeof(vqx::DeskCapSettings);
    // With no buffer, a non-null pcbReturned turns the call into a size query, answered with the
    // size of the record.
    if (!pPropData) return pcbReturned ? S_OK : E_POINTER;  // a size query
    // A larger buffer is accepted; only the record's bytes are written.
    if (cbInstanceData != 0 || cbPropData < sizeof(vqx::DeskCapSettings)) return E_INVALIDARG;
    const vqx::DeskCapSettings current = Settings();
    std::memcpy(pPropData, &current, sizeof(current));
    return S_OK;
}

STDMETHODIMP CvqxDeskCap::QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport) {
    if (!IsEqualGUID(guidPropSet, AMPROPSETID_Pin)) return E_PROP_SET_UNSUPPORTED;
    if (dwPropID != 0) return E_PROP_ID_UNSUPPORTED;
    CheckPointer(pTypeSupport, E_POINTER);
    *pTypeSupport = KSPROPERTY_SUPPORT_GET | KSPROPERTY_SUPPORT_SET;
    return S_OK;
}
