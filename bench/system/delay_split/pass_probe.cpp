/*
 * Implements a pass-through transform filter that times each sample and can keep copies of the
 * samples' bytes. Receive stamps the arrival, runs the base class Receive, then stamps the moment
 * the downstream Receive has returned. Transform runs inside that base call: it copies the input
 * to the output, optionally reads the test picture's counter, keeps a copy of the payload while
 * room lasts, and stamps the hand-off. Both methods write slot m_times[m_count], and m_count
 * advances only after the downstream call returns, so Count never includes a half-filled slot.
 * Media types pass through unchanged, and output buffers copy the upstream allocator's sizes.
 */
#include "pass_probe.h"

#include <cstring>

#include "test_picture.h"

namespace delay_split {

namespace {

// The probes are no registered filters: any identity serves.
const CLSID kPassProbeClsid = {0x5c1f0e52, 0x7d0b, 0x4f4e, {0x9a, 0x61, 0x3e, 0x27, 0x0b, 0x85, 0xd4, 0x19}};

}  // namespace

PassProbe::PassProbe(bool readCounter, int width, int height)
    : CTransformFilter(TEXT("pass probe"), nullptr, kPassProbeClsid),
      m_readCounter(readCounter),
      m_width(width),
      m_height(height) {}

HRESULT PassProbe::Receive(IMediaSample* pSample) {
    const std::int64_t in = Ticks();
    m_thread = GetCurrentThreadId();
    // The slot is fixed before the base Receive so that Transform, which reads m_count itself,
    // writes to the same slot. Once kMaxPassTimes samples are noted, nothing more is recorded, but
    // samples still pass through.
    const int index = m_count;
    if (index < kMaxPassTimes) {
        m_times[index].in = in;
        // out starts equal to in and counter starts at -1, so a sample that Transform never
        // reaches still has defined values.
        m_times[index].out = in;
        m_times[index].counter = -1;
        REFERENCE_TIME start = 0, stop = 0;
        m_times[index].stamp = SUCCEEDED(pSample->GetTime(&start, &stop)) ? start : -1;
    }
    const HRESULT hr = CTransformFilter::Receive(pSample);
    if (index < kMaxPassTimes) {
        m_times[index].back = Ticks();
        // m_count rises last, after back is set, so readers going through Count and At see only
        // complete slots.
        m_count = index + 1;
    }
    return hr;
}

HRESULT PassProbe::Transform(IMediaSample* pIn, IMediaSample* pOut) {
    BYTE* source = nullptr;
    BYTE* target = nullptr;
    if (FAILED(pIn->GetPointer(&source)) || FAILED(pOut->GetPointer(&target))) return E_FAIL;
    const long length = pIn->GetActualDataLength();
    // A negative length, or data larger than the output buffer, fails before any memcpy.
    if (length < 0 || length > pOut->GetSize()) return E_FAIL;
    const int index = m_count;
    // The counter is read from the input bytes, and only while a slot is free.
    if (index < kMaxPassTimes && m_readCounter) m_times[index].counter = ReadFrameCounter(source, length);
    std::memcpy(target, source, static_cast<size_t>(length));
    pOut->SetActualDataLength(length);
    if (index < kMaxPassTimes) {
        const std::size_t bytes = static_cast<std::size_t>(length);
        m_keptSize[index] = 0;
        // A sample is kept only if KeepPayloads gave room and the whole sample fits in what is
        // left. With capacity 1000 and 700 bytes already kept, a 400-byte sample is refused, but a
        // later 300-byte one is taken.
        m_keptTaken[index] = !m_kept.empty() && bytes <= m_kept.size() - m_keptBytes;
        if (m_keptTaken[index]) {
            std::memcpy(m_kept.data() + m_keptBytes, source, bytes);
            m_keptOffset[index] = m_keptBytes;
            m_keptSize[index] = bytes;
            m_keptBytes += bytes;
        }
        // The out stamp comes after the copy and the keeping, just before the base class delivers
        // the sample downstream.
        m_times[index].out = Ticks();
    }
    return S_OK;
}

std::vector<std::uint8_t> PassProbe::KeptPayload(int i) const {
    // Returns an empty vector for an index out of range or a sample that was not kept.
    if (!WasKept(i)) return {};
    const auto begin = m_kept.begin() + static_cast<std::ptrdiff_t>(m_keptOffset[i]);
    return std::vector<std::uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(m_keptSize[i]));
}

// The frame is bottom-up or top-down: whichever way shows a readable bar code.
std::int32_t PassProbe::ReadFrameCounter(const BYTE* frame, long length) const {
    // Assumes RGB32 with unpadded rows. A 640x480 frame needs 640*4*480 = 1,228,800 bytes, and a
    // shorter buffer gives -1.
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(m_width) * 4;
    if (length < stride * m_height) return -1;
    const vqx::test::ShownGeometry geometry{m_width, m_height, m_width, m_height};
    BYTE* pixels = const_cast<BYTE*>(frame);
    // The bottom-up view starts at the last row and walks upward with a negative stride.
    const vqx::test::ImageView bottomUp{pixels + stride * (m_height - 1), m_width, m_height, -stride};
    const vqx::test::ImageView topDown{pixels, m_width, m_height, stride};
    std::uint32_t counter = 0;
    if (vqx::test::ReadCounter(bottomUp, geometry, &counter)) return static_cast<std::int32_t>(counter);
    if (vqx::test::ReadCounter(topDown, geometry, &counter)) return static_cast<std::int32_t>(counter);
    return -1;
}

HRESULT PassProbe::CheckInputType(const CMediaType*) { return S_OK; }

HRESULT PassProbe::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) {
    return *mtIn == *mtOut ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// As many buffers of the size the upstream stage's allocator hands out.
HRESULT PassProbe::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pprop) {
    IMemAllocator* upstream = nullptr;
    ALLOCATOR_PROPERTIES wanted{};
    // The buffer size and count come from the upstream allocator. If that gives no size, the input
    // media type's sample size is used instead.
    if (SUCCEEDED(m_pInput->GetAllocator(&upstream)) && upstream) {
        upstream->GetProperties(&wanted);
        upstream->Release();
    }
    const CMediaType& input = m_pInput->CurrentMediaType();
    if (wanted.cbBuffer <= 0) wanted.cbBuffer = static_cast<long>(input.GetSampleSize());
    if (wanted.cbBuffer <= 0) return E_FAIL;
    // At least one buffer is requested.
    pprop->cBuffers = wanted.cBuffers > 0 ? wanted.cBuffers : 1;
    pprop->cbBuffer = wanted.cbBuffer;
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT hr = pAllocator->SetProperties(pprop, &actual);
    if (FAILED(hr)) return hr;
    // The allocator may grant smaller buffers than asked. Those fail here, because Transform needs
    // room for the whole input sample.
    return actual.cbBuffer < wanted.cbBuffer ? E_FAIL : S_OK;
}

HRESULT PassProbe::GetMediaType(int iPosition, CMediaType* pMediaType) {
    if (iPosition < 0) return E_INVALIDARG;
    // Offers exactly one output type, the input's current type, which CheckTransform requires to
    // match the input exactly.
    if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
    if (!m_pInput->IsConnected()) return E_UNEXPECTED;
    *pMediaType = m_pInput->CurrentMediaType();
    return S_OK;
}

}  // namespace delay_split
