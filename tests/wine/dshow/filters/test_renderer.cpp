// The test renderer: records every presented frame (number, integrity, time stamp, presentation time).
#include <cstring>
#include <new>

#include "sample_recorder.h"
#include "test_control.h"

namespace {

class TestRenderer : public vqx_test::SampleRecorder<TestFrameRecord>, public TestControlDefaults {
public:
    TestRenderer(LPUNKNOWN pUnk, HRESULT* phr)
        : vqx_test::SampleRecorder<TestFrameRecord>(MEDIASUBTYPE_RGB32, 4096, phr, pUnk, CLSID_vqxTestRenderer) {}

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_ITestControl)) return GetInterface(static_cast<ITestControl*>(this), ppv);
        return vqx_test::SampleRecorder<TestFrameRecord>::NonDelegatingQueryInterface(riid, ppv);
    }

    // As the system's send filter does: a sample that arrives while paused is shown at once.
    void OnReceiveFirstSample(IMediaSample* sample) override {
        // Counted so tests can check how often the pause path presented a sample; the sample is
        // then rendered at once instead of waiting for its time.
        ++m_firstSampleCalls;
        DoRenderSample(sample);
    }

    // Copies records oldest first and stops at capacity; records beyond it are left out without
    // error, and count holds the number copied.
    STDMETHODIMP GetFrames(TestFrameRecord* records, LONG capacity, LONG* count) override {
        LONG n = 0;
        for (const auto& record : Records()) {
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

protected:
    TestFrameRecord Describe(IMediaSample* sample) override {
        TestFrameRecord record{};
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        record.bytes = sample->GetActualDataLength();
        // Samples shorter than four bytes keep number 0 and are marked not intact.
        if (record.bytes >= 4) std::memcpy(&record.number, data, sizeof(record.number));
        record.intact = record.bytes >= 4;
        // Compares each byte from offset 4 onward with the source's pattern and stops at the first
        // mismatch; for frame 7, byte 4 must be 11.
        for (LONG i = 4; i < record.bytes && record.intact; ++i)
            record.intact = data[i] == TestFrameByte(record.number, i);
        REFERENCE_TIME stop;
        // A sample without a time stamp records start -1.
        if (FAILED(sample->GetTime(&record.start, &stop))) record.start = -1;
        // Preset so shownAt stays -1 unless StreamTime writes a stream time.
        record.shownAt = -1;
        StreamTime(record.shownAt);
        return record;
    }

private:
    LONG m_firstSampleCalls = 0;
};

}  // namespace

CUnknown* CALLBACK CreateTestRenderer(LPUNKNOWN pUnk, HRESULT* phr) {
    // phr goes to the base constructor; only a failed allocation sets E_OUTOFMEMORY here.
    auto* filter = new (std::nothrow) TestRenderer(pUnk, phr);
    if (!filter) *phr = E_OUTOFMEMORY;
    return filter;
}
