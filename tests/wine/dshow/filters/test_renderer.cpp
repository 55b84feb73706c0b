// The test renderer: records every presented frame (number, integrity, time stamp, presentation time).
#include <cstring>
#include <new>
#include <vector>

#include "test_control.h"

namespace {

class TestRenderer : public CBaseVideoRenderer, public TestControlDefaults {
public:
    TestRenderer(LPUNKNOWN pUnk, HRESULT* phr)
        : CBaseVideoRenderer(CLSID_vqxTestRenderer, NAME("Test renderer"), pUnk, phr) {
        m_frames.reserve(4096);
    }

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_ITestControl)) return GetInterface(static_cast<ITestControl*>(this), ppv);
        return CBaseVideoRenderer::NonDelegatingQueryInterface(riid, ppv);
    }

    HRESULT CheckMediaType(const CMediaType* type) override {
        LONG w, h;
        if (!IsEqualGUID(*type->Type(), MEDIATYPE_Video) || !IsEqualGUID(*type->Subtype(), MEDIASUBTYPE_RGB32) ||
            !TestVideoSize(type, &w, &h))
            return E_FAIL;
        return S_OK;
    }
    // As the system's send filter does: a sample that arrives while paused is shown at once.
    void OnReceiveFirstSample(IMediaSample* sample) override {
        ++m_firstSampleCalls;
        DoRenderSample(sample);
    }
    HRESULT DoRenderSample(IMediaSample* sample) override {
        TestFrameRecord record{};
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        record.bytes = sample->GetActualDataLength();
        if (record.bytes >= 4) std::memcpy(&record.number, data, sizeof(record.number));
        record.intact = record.bytes >= 4;
        for (LONG i = 4; i < record.bytes && record.intact; ++i)
            record.intact = data[i] == TestFrameByte(record.number, i);
        REFERENCE_TIME stop;
        if (FAILED(sample->GetTime(&record.start, &stop))) record.start = -1;
        record.shownAt = -1;
        StreamTime(record.shownAt);
        if (m_frames.size() < m_frames.capacity()) m_frames.push_back(record);
        return S_OK;
    }

    STDMETHODIMP GetFrames(TestFrameRecord* records, LONG capacity, LONG* count) override {
        CAutoLock lock(&m_RendererLock);
        LONG n = 0;
        for (const auto& record : m_frames) {
            if (n >= capacity) break;
            records[n++] = record;
        }
        *count = n;
        return S_OK;
    }
    STDMETHODIMP GetFirstSampleCalls(LONG* count) override {
        *count = m_firstSampleCalls;
        return S_OK;
    }

private:
    std::vector<TestFrameRecord> m_frames;
    LONG m_firstSampleCalls = 0;
};

}  // namespace

CUnknown* CALLBACK CreateTestRenderer(LPUNKNOWN pUnk, HRESULT* phr) {
    auto* filter = new (std::nothrow) TestRenderer(pUnk, phr);
    if (!filter) *phr = E_OUTOFMEMORY;
    return filter;
}
