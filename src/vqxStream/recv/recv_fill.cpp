// The worker thread's part of the receive pin: the socket, and one sample per fill.
#include "recv/data_recv.h"

#include <mmsystem.h>

#include <new>

#include "core/frame_reassembly.h"

namespace {

// 6291456 bytes is 6 × 1048576, the receive buffer size asked of the socket.
constexpr int kRecvBufferBytes = 6291456;

// Reassembly on the pin's socket and sample, timed by the multimedia clock.
class SampleFillPorts final : public vqx::stream::ReassemblyPorts {
public:
    SampleFillPorts(CSimpleUDPSocket* socket, IMediaSample* sample) : m_socket(socket), m_sample(sample) {}

    // Without a socket the call still waits the full timeout and reports no bytes, so a fill
    // without a socket takes time as a quiet socket would.
    int ReceiveDatagram(std::uint8_t* buffer, int capacity, std::uint32_t timeoutMs) override {
        if (!m_socket) {
            Sleep(timeoutMs);
            return 0;
        }
        return m_socket->RecvDatagram(buffer, capacity, timeoutMs);
    }
    void ReplyToSender(const std::uint8_t* reply, int length) override {
        if (m_socket) m_socket->ReplyToPeer(reply, length);
    }
    void SetDataLength(std::uint32_t length) override { m_sample->SetActualDataLength(static_cast<long>(length)); }
    // Milliseconds from the multimedia timer; the value wraps after about 49.7 days.
    std::uint32_t NowMs() override { return timeGetTime(); }

private:
    CSimpleUDPSocket* m_socket;
    IMediaSample* m_sample;
};

}  // namespace

HRESULT CvqxDataRecvOut::OnThreadCreate() {
    // Timestamps restart at 0 on each run of the worker. The socket's result is not looked at, so
    // the thread always starts.
    m_streamTime = 0;
    OpenRecvSocket();
    return S_OK;
}

int CvqxDataRecvOut::OpenRecvSocket() {
    if (m_socketOpen) return 0;
    RecvSettings settings;
    {
        CAutoLock lock(&m_settingsLock);
        // Copied under the lock so the socket is built from one consistent record even if Set runs
        // meanwhile.
        settings = m_settings;
    }
    if (settings.multicast != 0)
        m_recvSocket = new (std::nothrow) CRecvSocket;
    else
        m_recvSocket = new (std::nothrow) CSimpleUDPSocket;
    if (m_recvSocket) {
        m_recvSocket->Create();
        m_recvSocket->SetRecvBufferSize(kRecvBufferBytes);
        m_recvSocket->Bind(settings.address, settings.port);
    }
    // Set even when allocation failed, so no new attempt is made until OnThreadDestroy clears it;
    // fills then run with no socket.
    m_socketOpen = TRUE;
    return 0;
}

HRESULT CvqxDataRecvOut::OnThreadDestroy() {
    if (m_socketOpen) {
        if (m_recvSocket) m_recvSocket->Close();
        delete m_recvSocket;
        m_recvSocket = nullptr;
        m_socketOpen = FALSE;
    }
    return S_OK;
}

FillParameters CvqxDataRecvOut::TakeFillParameters() {
    CAutoLock lock(&m_settingsLock);
    const VIDEOINFOHEADER* info = VideoInfoOf(m_mt);
    return {info ? info->AvgTimePerFrame : 0, m_settings.acceptVideo != 0};
}

HRESULT CvqxDataRecvOut::FillBuffer(IMediaSample* sample) {
    const FillParameters parameters = TakeFillParameters();
    // With frameRate 30 the frame time is 333333, so the first sample spans 0 to 333333 and the
    // next 333333 to 666666, in 100-nanosecond units.
    if (parameters.frameTime > 0) {
        REFERENCE_TIME start = m_streamTime;
        m_streamTime = start + parameters.frameTime;
        sample->SetTime(&start, &m_streamTime);
    } else {
        sample->SetTime(nullptr, nullptr);  // shown as it comes
    }
    sample->SetSyncPoint(TRUE);
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    // A sample without a buffer is filled with a capacity of 0.
    const long size = data ? sample->GetSize() : 0;
    SampleFillPorts ports(m_recvSocket, sample);
    vqx::stream::FillFrame(ports, m_recvBuffer, data, size > 0 ? static_cast<std::uint32_t>(size) : 0,
                           parameters.acceptVideo);
    // Always S_OK, so the worker keeps asking for samples until it is stopped.
    return S_OK;
}
