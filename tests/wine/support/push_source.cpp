/*
 * Implements a DirectShow push source whose one output pin streams frames written by a filler the
 * caller supplies. The pin's streaming thread asks the source for its video type, gets buffers
 * sized from that type, has the filler write frame n, and then stamps the frame's times through
 * MarkFrame. SetType changes the type only while stopped and under the filter's state lock.
 * Reconnect then renegotiates a connected pin whose current type differs.
 */
#include "push_source.h"

#include <new>

namespace vqx_test {

class PushSource::Stream : public CSourceStream {
public:
    Stream(PushSource* source, HRESULT* phr)
        : CSourceStream(NAME("Test push source pin"), phr, source, L"Out"), m_source(source) {}

    HRESULT GetMediaType(CMediaType* type) override { return MakeVideoType(m_source->Type(), type); }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override {
        // Each buffer holds one frame; the allocator may grant more buffers than asked.
        request->cBuffers = 2;
        request->cbBuffer = BufferBytes(m_source->Type());
        ALLOCATOR_PROPERTIES actual;
        const HRESULT hr = allocator->SetProperties(request, &actual);
        if (FAILED(hr)) return hr;
        // The allocator can grant less than asked; a buffer too small for one frame fails the
        // connection.
        return actual.cbBuffer < request->cbBuffer ? E_FAIL : S_OK;
    }
    HRESULT OnThreadCreate() override {
        // Runs each time the streaming thread starts, so each run's frame numbers and times start
        // again at 0.
        m_next = 0;
        return S_OK;
    }
    HRESULT FillBuffer(IMediaSample* sample) override {
        BYTE* data = nullptr;
        if (FAILED(sample->GetPointer(&data))) return E_FAIL;
        const LONG length = m_source->m_fill(m_next, data, sample->GetSize());
        // A negative length ends the stream: S_FALSE makes the base stream class deliver end of
        // stream and stop its loop.
        if (length < 0) return S_FALSE;
        sample->SetActualDataLength(length);
        m_source->MarkFrame(m_next, sample);
        ++m_next;
        return S_OK;
    }

private:
    PushSource* m_source;
    LONG m_next = 0;
};

PushSource::PushSource(const VideoTypeSpec& type, FrameFiller fill, HRESULT* phr, LPUNKNOWN outer,
                       const CLSID& clsid)
    : CSource(NAME("Test push source"), outer, clsid, phr), m_type(type), m_fill(std::move(fill)) {
    // The pin is created without throwing; CSourceStream's constructor adds it to this filter,
    // which deletes it with itself.
    m_stream = new (std::nothrow) Stream(this, phr);
    if (!m_stream) *phr = E_OUTOFMEMORY;
}

IPin* PushSource::OutputPin() const { return m_stream; }

// Without the state lock: the streaming thread asks, and Stop holds that lock while it waits for the thread.
// The type changes only while stopped.
VideoTypeSpec PushSource::Type() { return m_type; }

HRESULT PushSource::SetType(const VideoTypeSpec& type) {
    CAutoLock lock(pStateLock());
    if (!IsStopped()) return VFW_E_NOT_STOPPED;
    m_type = type;
    return S_OK;
}

HRESULT PushSource::Reconnect() {
    if (!m_stream->IsConnected()) return S_OK;
    CMediaType type;
    const HRESULT hr = MakeVideoType(Type(), &type);
    if (FAILED(hr)) return hr;
    // When the types are equal there is nothing to do; otherwise the peer is asked first, so a
    // refused type leaves the connection as it is.
    if (m_stream->CurrentMediaType() == type) return S_OK;
    if (m_stream->GetConnected()->QueryAccept(&type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    return ReconnectPin(m_stream, nullptr);
}

void PushSource::MarkFrame(LONG n, IMediaSample* sample) {
    const REFERENCE_TIME frameTime = Type().frameTime;
    // Times are in 100 ns units: frame 3 with a frameTime of 666666 starts at 1999998 and stops at
    // 2666664.
    REFERENCE_TIME start = n * frameTime, stop = start + frameTime;
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(TRUE);
}

}  // namespace vqx_test
