// The test source: numbered RGB32 frames, time-stamped at a set rate.
#include <cstring>
#include <new>

#include "push_source.h"
#include "test_control.h"

namespace {

class TestSourceFilter : public vqx_test::PushSource, public TestControlDefaults {
public:
    // Starts as 64×48 at 30 fps. The lambda captures this, so each frame n the push source asks
    // for is filled by FillFrame.
    TestSourceFilter(LPUNKNOWN pUnk, HRESULT* phr)
        : vqx_test::PushSource(TestVideoType(64, 48, 30),
                               [this](LONG n, BYTE* data, LONG capacity) { return FillFrame(n, data, capacity); }, phr,
                               pUnk, CLSID_vqxTestSource) {}
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_ITestControl)) return GetInterface(static_cast<ITestControl*>(this), ppv);
        return vqx_test::PushSource::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP SetFormat(LONG width, LONG height, LONG fps, LONG frames) override {
        // If the type is refused, the frame limit stays as it was and nothing is reconnected.
        const HRESULT hr = SetType(TestVideoType(width, height, fps));
        if (FAILED(hr)) return hr;
        m_frames = frames;
        return Reconnect();
    }

private:
    // The frame number in the first four bytes, then TestFrameByte.
    LONG FillFrame(LONG n, BYTE* data, LONG capacity) {
        const LONG bytes = static_cast<LONG>(Type().imageBytes);
        // Returns -1 once the frame limit is reached or the buffer is smaller than one image. With
        // a limit of 45, frames 0 to 44 are filled and frame 45 returns -1.
        if ((m_frames > 0 && n >= m_frames) || capacity < bytes) return -1;
        // The whole image gets the byte pattern first; the first four bytes are then overwritten
        // with n in native byte order, so the renderer's check from byte 4 on still matches.
        for (LONG i = 0; i < bytes; ++i) data[i] = TestFrameByte(n, i);
        std::memcpy(data, &n, sizeof(n));
        return bytes;
    }

    LONG m_frames = 0;  // 0: endless
};

}  // namespace

CUnknown* CALLBACK CreateTestSource(LPUNKNOWN pUnk, HRESULT* phr) {
    auto* filter = new (std::nothrow) TestSourceFilter(pUnk, phr);
    if (!filter) *phr = E_OUTOFMEMORY;
    return filter;
}
