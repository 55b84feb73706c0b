#pragma once
// A pass-through filter put between two stages of a real graph: it copies each sample on unchanged and
// notes when the sample came in, when it left for the next stage, and when the next stage gave it back
// (QueryPerformanceCounter ticks), and, on RGB32 frames, the test picture's counter in it.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "core/picture_sizes.h"
#include "streams.h"
#include "transform_filter.h"

namespace delay_split {

struct PassTimes {
    std::int64_t in;        // Receive entered
    std::int64_t out;       // handed to the next stage
    std::int64_t back;      // the next stage's Receive returned
    std::int64_t stamp;     // the sample's start time, or -1 when it has none
    std::int32_t counter;   // the test picture's counter, or -1
};

constexpr int kMaxPassTimes = 4096;

class PassProbe : public CTransformFilter {
public:
    // `readCounter`: read the counter from RGB32 frames of coded size width x height.
    PassProbe(bool readCounter, int width, int height);

    // Samples seen since the last Reset (at most kMaxPassTimes are noted).
    int Count() const { return m_count; }
    const PassTimes& At(int i) const { return m_times[i]; }
    void Reset() {
        m_count = 0;
        m_keptBytes = 0;
    }
    // Keeps a copy of each sample's bytes while `capacity` bytes in all last from each Reset, to be decoded
    // again afterwards (called before the graph runs). WasKept: whether sample i since the last Reset was;
    // KeptPayload gives its copy.
    void KeepPayloads(std::size_t capacity) { m_kept.assign(capacity, 0); }
    bool WasKept(int i) const { return i >= 0 && i < m_count && i < kMaxPassTimes && m_keptTaken[i]; }
    std::vector<std::uint8_t> KeptPayload(int i) const;
    // The thread that delivered the last sample.
    DWORD Thread() const { return m_thread; }

    HRESULT Receive(IMediaSample* pSample) override;
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;
    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pprop) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;

private:
    std::int32_t ReadFrameCounter(const BYTE* frame, long length) const;

    bool m_readCounter;
    int m_width;
    int m_height;
    volatile int m_count = 0;
    volatile DWORD m_thread = 0;
    PassTimes m_times[kMaxPassTimes];
    std::vector<std::uint8_t> m_kept;
    std::size_t m_keptBytes = 0;
    std::size_t m_keptOffset[kMaxPassTimes] = {};
    std::size_t m_keptSize[kMaxPassTimes] = {};
    bool m_keptTaken[kMaxPassTimes] = {};
};

// A new probe of type Probe (PassProbe or one made from it) added to `graph` under `name`, its one reference
// the caller's; nullptr when the graph refused it.
template <typename Probe>
Probe* AddProbe(IFilterGraph* graph, bool readCounter, const vqx::PictureSizes& sizes, const wchar_t* name) {
    auto* probe = new Probe(readCounter, sizes.codedWidth, sizes.codedHeight);
    probe->AddRef();
    if (FAILED(graph->AddFilter(probe, name))) {
        probe->Release();
        return nullptr;
    }
    return probe;
}

inline std::int64_t Ticks() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

inline double TicksToMs(std::int64_t ticks) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace delay_split
