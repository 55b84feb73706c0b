/*
 * Holds the receive pin's settings record and the media type m_mt derived from it. A change
 * through IKsPropertySet::Set or IvqxDataRecv::SetSettings replaces the record under
 * m_settingsLock and rebuilds m_mt with BuildRecvMediaType. It then offers the new type downstream
 * and reconnects if that pin accepts it. Where both locks are taken, the filter's state lock comes
 * first and the settings lock second.
 */
#include "recv/data_recv.h"

#include <cstring>

#include "vqxStreamDefaults.h"

namespace {

// FormatOf reads bitCount only for the RGB data type, so the 32 here has no effect on the MP4V
// default.
RecvSettings DefaultRecvSettings() {
    RecvSettings settings{};
    vqx::FormatGroupAddress(vqx::kDefaultGroup, settings.address);
    settings.port = vqx::kDefaultStreamPort;
    settings.multicast = 1;
    settings.frameRate = 30;
    settings.width = 1280;
    settings.height = 720;
    settings.dataType = RecvDataMP4V;
    settings.bitCount = 32;
    settings.acceptVideo = 0;
    return settings;
}

}  // namespace

CvqxDataRecvOut::CvqxDataRecvOut(HRESULT* phr, CvqxDataRecv* filter)
    : CSourceStream(NAME("CvqxDataRecvOut"), phr, filter, L"Capture"),
      m_streamTime(0),
      m_settings(DefaultRecvSettings()),
      m_recvSocket(nullptr),
      m_socketOpen(FALSE),
      m_recvBuffer{} {
    // Gives the pin a current type from the start, so CheckMediaType and DecideBufferSize have a
    // format before any setting arrives. If building fails, m_mt stays empty.
    RebuildType();
}

STDMETHODIMP CvqxDataRecvOut::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    CheckPointer(ppv, E_POINTER);
    if (IsEqualIID(riid, IID_IAMStreamConfig)) return GetInterface(static_cast<IAMStreamConfig*>(this), ppv);
    if (IsEqualIID(riid, IID_IKsPropertySet)) return GetInterface(static_cast<IKsPropertySet*>(this), ppv);
    if (IsEqualIID(riid, IID_ISpecifyPropertyPages))
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    if (IsEqualIID(riid, IID_IvqxDataRecv)) return GetInterface(static_cast<IvqxDataRecv*>(this), ppv);
    return CSourceStream::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CvqxDataRecvOut::GetMediaType(CMediaType* type) {
    CheckPointer(type, E_POINTER);
    CAutoLock lock(&m_settingsLock);
    return BuildRecvMediaType(m_settings, type);
}

HRESULT CvqxDataRecvOut::CheckMediaType(const CMediaType* type) {
    CheckPointer(type, E_POINTER);
    CAutoLock lock(&m_settingsLock);
    // Only the exact current type is accepted, so a downstream pin connects only with what the
    // settings produced or SetFormat stored.
    return *type == m_mt ? S_OK : E_INVALIDARG;
}

HRESULT CvqxDataRecvOut::SetMediaType(const CMediaType* type) {
    CAutoLock lock(&m_settingsLock);
    return CSourceStream::SetMediaType(type);
}

HRESULT CvqxDataRecvOut::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    CheckPointer(allocator, E_POINTER);
    CheckPointer(request, E_POINTER);
    // State lock before settings lock, in the same order as GetSettings and SetSettings. The
    // request is one buffer of the header's image size; if the allocator grants less, the call
    // fails.
    CAutoLock stateLock(m_pFilter->pStateLock());
    {
        CAutoLock lock(&m_settingsLock);
        const VIDEOINFOHEADER* info = VideoInfoOf(m_mt);
        if (!info) return E_FAIL;
        request->cBuffers = 1;
        request->cbBuffer = static_cast<long>(info->bmiHeader.biSizeImage);
    }
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr)) return hr;
    return actual.cbBuffer < request->cbBuffer ? E_FAIL : S_OK;
}

void CvqxDataRecvOut::RebuildType() {
    CAutoLock lock(&m_settingsLock);
    CMediaType type;
    if (SUCCEEDED(BuildRecvMediaType(m_settings, &type))) SetMediaType(&type);
}

// The type is copied under the lock and offered outside it, so the lock is not held while the
// other pin answers. A refusal leaves the old connection in place.
void CvqxDataRecvOut::ReconnectWithType() {
    IPin* connected = GetConnected();
    if (!connected) return;
    CMediaType type;
    {
        CAutoLock lock(&m_settingsLock);
        type = m_mt;
    }
    if (FAILED(connected->QueryAccept(&type))) return;
    m_pFilter->ReconnectPin(this, nullptr);
}

STDMETHODIMP CvqxDataRecvOut::Set(REFGUID set, DWORD, LPVOID, DWORD, LPVOID data, DWORD dataLength) {
    const HRESULT checked = CheckRecordCall(set, vqxDataRecvPropSet, data, dataLength, sizeof(RecvSettings));
    if (checked != S_OK) return checked;
    RecvSettings settings;
    std::memcpy(&settings, data, sizeof settings);
    // Checked before the lock is taken, so a record with an unterminated address never replaces
    // the current one. Unlike SetSettings, this path applies in any filter state and copies the
    // whole record.
    if (!AcceptableRecvSettings(settings)) return E_INVALIDARG;
    {
        CAutoLock lock(&m_settingsLock);
        m_settings = settings;
        RebuildType();
    }
    ReconnectWithType();
    return S_OK;
}

STDMETHODIMP CvqxDataRecvOut::Get(REFGUID set, DWORD, LPVOID, DWORD, LPVOID data, DWORD dataLength,
                                  DWORD* returned) {
    const HRESULT checked = CheckRecordCall(set, vqxDataRecvPropSet, data, dataLength, sizeof(RecvSettings), returned);
    if (checked != S_OK) return checked;
    CAutoLock lock(&m_settingsLock);
    std::memcpy(data, &m_settings, sizeof m_settings);
    return S_OK;
}

STDMETHODIMP CvqxDataRecvOut::QuerySupported(REFGUID, DWORD, DWORD*) { return E_PROP_ID_UNSUPPORTED; }

STDMETHODIMP CvqxDataRecvOut::GetPages(CAUUID* pages) { return OnePropertyPage(pages, CLSID_vqxDataRecvProp); }

STDMETHODIMP CvqxDataRecvOut::GetSettings(RecvSettings* settings) {
    CheckPointer(settings, E_POINTER);
    CAutoLock stateLock(m_pFilter->pStateLock());
    CAutoLock lock(&m_settingsLock);
    // Only the first kRecvInterfaceBytes bytes of the record cross this interface; any bytes of
    // *settings beyond them keep the caller's values.
    std::memcpy(settings, &m_settings, kRecvInterfaceBytes);
    return S_OK;
}

STDMETHODIMP CvqxDataRecvOut::SetSettings(RecvSettings settings) {
    if (!AcceptableRecvSettings(settings)) return E_INVALIDARG;
    CAutoLock stateLock(m_pFilter->pStateLock());
    FILTER_STATE state = State_Running;
    // State starts as State_Running, so a failed or timed-out GetState counts as not stopped.
    // While the filter is not stopped, the record is dropped and S_OK is still returned.
    m_pFilter->GetState(100, &state);
    if (state != State_Stopped) return S_OK;
    {
        CAutoLock lock(&m_settingsLock);
        std::memcpy(&m_settings, &settings, kRecvInterfaceBytes);
        RebuildType();
    }
    ReconnectWithType();
    return S_OK;
}
