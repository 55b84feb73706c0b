// The test transform: copies each frame, drops every n-th one when asked, follows a new input size by
// reconnecting its output once the input is connected again.
#include <cstring>
#include <new>

#include "test_control.h"

namespace {

class TestTransform : public CTransformFilter, public TestControlDefaults {
public:
    explicit TestTransform(LPUNKNOWN pUnk) : CTransformFilter(NAME("Test transform"), pUnk, CLSID_vqxTestTransform) {}

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_ITestControl)) return GetInterface(static_cast<ITestControl*>(this), ppv);
        return CTransformFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP SetDropEvery(LONG n) override {
        // Written atomically because Transform reads the value on the streaming thread.
        InterlockedExchange(&m_dropEvery, n);
        return S_OK;
    }

    HRESULT CheckInputType(const CMediaType* in) override {
        LONG w, h;
        // Only video with a VIDEOINFOHEADER format is accepted.
        if (!IsEqualGUID(*in->Type(), MEDIATYPE_Video) || !TestVideoSize(in, &w, &h)) return VFW_E_TYPE_NOT_ACCEPTED;
        return S_OK;
    }
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override {
        LONG wi, hi, wo, ho;
        if (!TestVideoSize(in, &wi, &hi) || !TestVideoSize(out, &wo, &ho)) return VFW_E_TYPE_NOT_ACCEPTED;
        // A matching size is accepted in any state; a size change is accepted only as described
        // below.
        if (wi == wo && hi == ho) return S_OK;
        // A new input size while the output is connected: accepted while stopped; the output follows
        // in CompleteConnect, when the input has its new type.
        FILTER_STATE state;
        // Waits up to 100 ms for the state. An intermediate state returns something other than
        // S_OK, so the new size is refused.
        if (GetState(100, &state) != S_OK || state != State_Stopped) return VFW_E_TYPE_NOT_ACCEPTED;
        // The output is not reconnected here because the input does not yet hold its new type;
        // CompleteConnect on the input side consumes this flag.
        if (m_pOutput->IsConnected()) m_reconnectOutput = TRUE;
        return S_OK;
    }
    HRESULT GetMediaType(int position, CMediaType* type) override {
        if (position < 0) return E_INVALIDARG;
        if (position > 0) return VFW_S_NO_MORE_ITEMS;
        // Offers exactly one output type, a copy of the input's current type, so after an input
        // size change the output follows it.
        return type->Set(m_pInput->CurrentMediaType());
    }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override {
        request->cBuffers = 1;
        // One buffer of the input sample size, 12288 bytes for 64×48. An allocator that grants
        // less fails the connection.
        request->cbBuffer = static_cast<LONG>(m_pInput->CurrentMediaType().GetSampleSize());
        ALLOCATOR_PROPERTIES actual;
        const HRESULT hr = allocator->SetProperties(request, &actual);
        if (FAILED(hr)) return hr;
        return actual.cbBuffer < request->cbBuffer ? E_FAIL : S_OK;
    }
    HRESULT CompleteConnect(PIN_DIRECTION direction, IPin*) override {
        if (direction == PINDIR_INPUT && m_reconnectOutput) {
            // The flag is cleared before reconnecting so a later input connection does not
            // reconnect again; the result of ReconnectPin is ignored.
            m_reconnectOutput = FALSE;
            if (m_pOutput->IsConnected()) ReconnectPin(m_pOutput, nullptr);
        }
        return S_OK;
    }
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override {
        BYTE* src = nullptr;
        BYTE* dst = nullptr;
        in->GetPointer(&src);
        out->GetPointer(&dst);
        const LONG length = in->GetActualDataLength();
        // A sample larger than the output buffer fails the frame instead of overrunning it.
        if (length > out->GetSize()) return E_FAIL;
        std::memcpy(dst, src, static_cast<size_t>(length));
        out->SetActualDataLength(length);
        LONG number = 0;
        if (length >= 4) std::memcpy(&number, src, sizeof(number));
        const LONG dropEvery = m_dropEvery;
        // The frame has already been copied; S_FALSE tells the base class not to deliver it. With
        // n = 3, frames 2, 5, 8 and so on are dropped.
        if (dropEvery > 0 && number % dropEvery == dropEvery - 1) return S_FALSE;
        return S_OK;
    }

private:
    volatile LONG m_dropEvery = 0;
    // Set in CheckTransform and consumed in CompleteConnect.
    BOOL m_reconnectOutput = FALSE;
};

}  // namespace

CUnknown* CALLBACK CreateTestTransform(LPUNKNOWN pUnk, HRESULT* phr) {
    // Allocation failure leaves null and reports E_OUTOFMEMORY.
    auto* filter = new (std::nothrow) TestTransform(pUnk);
    if (!filter) *phr = E_OUTOFMEMORY;
    return filter;
}
