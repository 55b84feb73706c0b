/*
 * Runs the send filter, a video renderer whose one input pin hands each sample's frame to
 * SendFrame, which writes the stream's datagrams through a UDP socket. The socket is made in the
 * constructor from the defaults and rebuilt whenever Set or SetSettings stores new settings. The
 * destination's first octet decides between a multicast socket and a plain one. m_format points
 * into m_mediaType's format block; KeepFormat sets it after each type change and a disconnect
 * clears it, and while it is null samples send nothing.
 */
#include "send/data_send.h"

#include <cstring>
#include <new>

#include "core/datagram_writer.h"
#include "core/multicast_rules.h"
#include "vqxStreamDefaults.h"

namespace {

// Until a Set names one, multicast leaves through the interface that the system chooses.
constexpr char kDefaultLocalAddress[] = "0.0.0.0";

// inet_addr turns the dotted text into a network-order address, and FirstOctet takes from it the
// octet that SendsThroughMulticastSocket judges.
bool IsMulticastSendDestination(const char* address) {
    return vqx::stream::SendsThroughMulticastSocket(vqx::stream::FirstOctet(inet_addr(address)));
}

}  // namespace

CUnknown* CALLBACK CvqxDataSend::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr) {
    auto* filter = new (std::nothrow) CvqxDataSend(pUnk, phr);
    if (!filter && phr) *phr = E_OUTOFMEMORY;
    return filter;
}

CvqxDataSend::CvqxDataSend(LPUNKNOWN pUnk, HRESULT* phr)
    : CBaseVideoRenderer(CLSID_vqxDataSend, nullptr, pUnk, phr),
      m_sendPort(vqx::kDefaultStreamPort),
      m_destinationAddress{},
      m_localAddress{},
      m_ttl(1),
      m_multicast(0),
      m_inputPin(this, &m_InterfaceLock, phr),
      m_frameCounter(0),
      m_format(nullptr),
      m_socket(nullptr) {
    vqx::FormatGroupAddress(vqx::kDefaultGroup, m_destinationAddress);
    std::memcpy(m_localAddress, kDefaultLocalAddress, sizeof kDefaultLocalAddress);
    // The socket is built here from the default group and port, so the filter can send before any
    // setting is given.
    CreateSendSocket();
    m_frameCounter = 0;
}

CvqxDataSend::~CvqxDataSend() {
    CloseSocket();
    m_mediaType.ResetFormatBuffer();
}

STDMETHODIMP CvqxDataSend::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    CheckPointer(ppv, E_POINTER);
    if (IsEqualIID(riid, IID_ISpecifyPropertyPages))
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    if (IsEqualIID(riid, IID_IKsPropertySet)) return GetInterface(static_cast<IKsPropertySet*>(this), ppv);
    if (IsEqualIID(riid, IID_IvqxDataSend)) return GetInterface(static_cast<IvqxDataSend*>(this), ppv);
    return CBaseVideoRenderer::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin* CvqxDataSend::GetPin(int n) { return n == 0 ? &m_inputPin : nullptr; }

// A sample that arrives while paused is sent at once, so a paused graph already sends its first
// frame.
void CvqxDataSend::OnReceiveFirstSample(IMediaSample* sample) { DoRenderSample(sample); }

HRESULT CvqxDataSend::BreakConnect() {
    CAutoLock lock(&m_InterfaceLock);
    const HRESULT hr = CBaseRenderer::BreakConnect();
    if (FAILED(hr)) return hr;
    if (m_inputPin.IsConnected()) SendNotifyWindow(&m_inputPin, nullptr);
    // With m_format cleared, DoRenderSample drops samples until a new type is stored.
    m_format = nullptr;
    m_mediaType.ResetFormatBuffer();
    return S_OK;
}

// Also runs for a type that a sample brings during streaming, so the stored header follows it. A type whose
// format block is no VIDEOINFOHEADER is refused: the connection, or the sample that carries it.
HRESULT CvqxDataSend::SetMediaType(const CMediaType* pmt) {
    CheckPointer(pmt, E_POINTER);
    CAutoLock lock(&m_InterfaceLock);
    if (!VideoInfoOf(*pmt)) return VFW_E_TYPE_NOT_ACCEPTED;
    CMediaType copy;
    if (FAILED(copy.Set(*pmt))) return E_OUTOFMEMORY;
    m_mediaType = copy;
    return KeepFormat();
}

HRESULT CvqxDataSend::KeepFormat() {
    m_format = nullptr;
    if (!VideoInfoOf(m_mediaType)) return VFW_E_TYPE_NOT_ACCEPTED;
    m_format = reinterpret_cast<VIDEOINFOHEADER*>(m_mediaType.Format());
    // A top-down header (negative height) is stored with a positive height, so SendFrame always
    // gets the absolute picture height; for example, -720 becomes 720.
    if (m_format->bmiHeader.biHeight < 0) m_format->bmiHeader.biHeight = -m_format->bmiHeader.biHeight;
    return S_OK;
}

HRESULT CvqxDataSend::CompleteConnect(IPin* pin) {
    CAutoLock lock(&m_InterfaceLock);
    // The base class's answer is ignored; the connection succeeds or fails on whether the stored
    // type has a VIDEOINFOHEADER.
    CBaseRenderer::CompleteConnect(pin);
    return KeepFormat();
}

HRESULT CvqxDataSend::DoRenderSample(IMediaSample* sample) {
    if (!m_format) return S_OK;
    const REFERENCE_TIME frameTime = m_format->AvgTimePerFrame;
    BYTE* frame = nullptr;
    if (!sample || FAILED(sample->GetPointer(&frame)) || !frame) {
        // A sample without data still advances m_frameCounter by the frame time; SendFrame takes
        // the same counter.
        vqx::stream::AdvanceFrame(m_frameCounter, frameTime);
        return S_OK;
    }
    const long length = sample->GetActualDataLength();
    // The socket pointer is read once per sample; when it is null, the send callback skips every
    // write.
    CSimpleUDPSocket* socket = m_socket;
    auto send = [socket](const std::uint8_t* data, int bytes) {
        if (socket) socket->SendAll(data, bytes);
    };
    return vqx::stream::SendFrame(frame, length > 0 ? static_cast<std::uint32_t>(length) : 0,
                                  m_format->bmiHeader.biWidth, m_format->bmiHeader.biHeight, frameTime,
                                  m_frameCounter, send);
}

void CvqxDataSend::CreateSendSocket() {
    // Decided anew on every build, so a destination change can switch between a multicast socket
    // and a plain one.
    m_multicast = IsMulticastSendDestination(m_destinationAddress) ? 1 : 0;
    if (m_multicast) {
        auto* socket = new (std::nothrow) CSimpleMulticastSocket;
        m_socket = socket;
        // If allocation fails, m_socket stays null and the send callback then drops every frame.
        if (!socket) return;
        socket->Create();
        // The local address picks the outgoing interface. The TTL is m_ttl, set to 1 in the
        // constructor and changed by no shown code.
        socket->SetMulticastInterface(m_localAddress);
        socket->SetMulticastTTL(m_ttl);
    } else {
        m_socket = new (std::nothrow) CSimpleUDPSocket;
        if (!m_socket) return;
        m_socket->Create();
    }
    m_socket->SetDestination(m_destinationAddress, m_sendPort);
}

void CvqxDataSend::CloseSocket() {
    if (!m_socket) return;
    m_socket->Close();
    delete m_socket;
    m_socket = nullptr;
}

void CvqxDataSend::RebuildSocket() {
    CloseSocket();
    CreateSendSocket();
}

STDMETHODIMP CvqxDataSend::Set(REFGUID set, DWORD, LPVOID, DWORD, LPVOID data, DWORD dataLength) {
    const HRESULT checked = CheckRecordCall(set, vqxDataSendPropSet, data, dataLength, sizeof(SendSettings));
    if (checked != S_OK) return checked;
    SendSettings settings;
    std::memcpy(&settings, data, sizeof settings);
    // Both texts must end within their fields before anything is stored. The local address is used
    // only when the destination takes a multicast socket. Unlike SetSettings, this path applies in
    // any filter state.
    if (!AddressTextTerminated(settings.localAddress) || !AddressTextTerminated(settings.destinationAddress))
        return E_INVALIDARG;
    CAutoLock lock(&m_InterfaceLock);
    std::memcpy(m_localAddress, settings.localAddress, sizeof m_localAddress);
    std::memcpy(m_destinationAddress, settings.destinationAddress, sizeof m_destinationAddress);
    m_sendPort = settings.port;
    RebuildSocket();
    return S_OK;
}

STDMETHODIMP CvqxDataSend::Get(REFGUID set, DWORD, LPVOID, DWORD, LPVOID data, DWORD dataLength, DWORD* returned) {
    const HRESULT checked = CheckRecordCall(set, vqxDataSendPropSet, data, dataLength, sizeof(SendSettings), returned);
    if (checked != S_OK) return checked;
    CAutoLock lock(&m_InterfaceLock);
    SendSettings settings;
    std::memcpy(settings.localAddress, m_localAddress, sizeof settings.localAddress);
    std::memcpy(settings.destinationAddress, m_destinationAddress, sizeof settings.destinationAddress);
    settings.port = m_sendPort;
    std::memcpy(data, &settings, sizeof settings);
    return S_OK;
}

STDMETHODIMP CvqxDataSend::QuerySupported(REFGUID, DWORD, DWORD*) { return E_PROP_ID_UNSUPPORTED; }

STDMETHODIMP CvqxDataSend::GetPages(CAUUID* pages) { return OnePropertyPage(pages, CLSID_vqxDataSendProp); }

// Only the destination and port cross this interface; the local address in *settings keeps the
// caller's value.
STDMETHODIMP CvqxDataSend::GetSettings(SendSettings* settings) {
    CheckPointer(settings, E_POINTER);
    CAutoLock lock(&m_InterfaceLock);
    std::memcpy(settings->destinationAddress, m_destinationAddress, sizeof settings->destinationAddress);
    settings->port = m_sendPort;
    return S_OK;
}

STDMETHODIMP CvqxDataSend::SetSettings(SendSettings settings) {
    if (!AddressTextTerminated(settings.destinationAddress)) return E_INVALIDARG;
    CAutoLock lock(&m_InterfaceLock);
    FILTER_STATE state = State_Running;
    // State starts as State_Running, so a failed GetState counts as not stopped. While the filter
    // is not stopped, the record is dropped and S_OK is still returned. The local address is never
    // taken from this record.
    GetState(100, &state);
    if (state != State_Stopped) return S_OK;
    std::memcpy(m_destinationAddress, settings.destinationAddress, sizeof m_destinationAddress);
    m_sendPort = settings.port;
    RebuildSocket();
    return S_OK;
}
