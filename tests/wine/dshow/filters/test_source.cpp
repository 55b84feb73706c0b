// The test source: numbered RGB32 frames, time-stamped at a set rate.
#include <cstring>
#include <new>

#include "test_control.h"

namespace {

class TestSourceFilter;

class TestSourceStream : public CSourceStream {
public:
    TestSourceStream(HRESULT* phr, CSource* filter) : CSourceStream(NAME("Test source pin"), phr, filter, L"Out") {}

    HRESULT GetMediaType(CMediaType* type) override {
        return MakeTestVideoType(type, m_width, m_height, m_fps);
    }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override {
        request->cBuffers = 2;
        request->cbBuffer = m_width * m_height * 4;
        ALLOCATOR_PROPERTIES actual;
        const HRESULT hr = allocator->SetProperties(request, &actual);
        if (FAILED(hr)) return hr;
        return actual.cbBuffer < request->cbBuffer ? E_FAIL : S_OK;
    }
    HRESULT OnThreadCreate() override {
        m_next = 0;
        return S_OK;
    }
    HRESULT FillBuffer(IMediaSample* sample) override {
        if (m_frames > 0 && m_next >= m_frames) return S_FALSE;
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        const LONG bytes = m_width * m_height * 4;
        if (sample->GetSize() < bytes) return E_FAIL;
        for (LONG i = 0; i < bytes; ++i) data[i] = TestFrameByte(m_next, i);
        std::memcpy(data, &m_next, sizeof(m_next));
        sample->SetActualDataLength(bytes);
        const REFERENCE_TIME frameTime = 10000000 / m_fps;
        REFERENCE_TIME start = m_next * frameTime, stop = start + frameTime;
        sample->SetTime(&start, &stop);
        sample->SetSyncPoint(TRUE);
        ++m_next;
        return S_OK;
    }

    HRESULT SetFormat(LONG width, LONG height, LONG fps, LONG frames) {
        {
            CAutoLock lock(m_pFilter->pStateLock());
            if (!m_pFilter->IsStopped()) return VFW_E_NOT_STOPPED;
            m_width = width;
            m_height = height;
            m_fps = fps > 0 ? fps : 1;
            m_frames = frames;
        }
        if (!IsConnected()) return S_OK;
        CMediaType type;
        GetMediaType(&type);
        if (CMediaType(m_mt) == type) return S_OK;
        if (GetConnected()->QueryAccept(&type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
        return m_pFilter->ReconnectPin(this, nullptr);
    }

private:
    LONG m_width = 64, m_height = 48, m_fps = 30, m_frames = 0, m_next = 0;
};

class TestSourceFilter : public CSource, public TestControlDefaults {
public:
    TestSourceFilter(LPUNKNOWN pUnk, HRESULT* phr) : CSource(NAME("Test source"), pUnk, CLSID_vqxTestSource) {
        m_stream = new (std::nothrow) TestSourceStream(phr, this);
        if (!m_stream) *phr = E_OUTOFMEMORY;
    }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_ITestControl)) return GetInterface(static_cast<ITestControl*>(this), ppv);
        return CSource::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP SetFormat(LONG width, LONG height, LONG fps, LONG frames) override {
        return m_stream->SetFormat(width, height, fps, frames);
    }

private:
    TestSourceStream* m_stream;  // owned by CSource
};

}  // namespace

CUnknown* CALLBACK CreateTestSource(LPUNKNOWN pUnk, HRESULT* phr) {
    auto* filter = new (std::nothrow) TestSourceFilter(pUnk, phr);
    if (!filter) *phr = E_OUTOFMEMORY;
    return filter;
}
