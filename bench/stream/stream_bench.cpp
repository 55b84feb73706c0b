// Throughput of SendFrame into a null send function and of the reassembly loop over datagrams held in memory,
// beside memcpy of the same bytes, with a count of the allocations made while they run.
#include "core/datagram_format.h"
#include "core/datagram_writer.h"
#include "core/frame_reassembly.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Counts every call to the replaced global operator new; relaxed order is enough, as only the
// total is read between runs.
std::atomic<long> allocations{0};

}  // namespace

// Replacing the global operator new makes allocations inside SendFrame and FillFrame visible; a
// zero-byte request asks malloc for one byte.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// Both deletes use free, since new took its memory from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace vqx::stream;
using Clock = std::chrono::steady_clock;

constexpr double kRunSeconds = 0.5;

// Datagrams played back in order, one per receive, as a socket would hand them over.
class MemoryDatagrams : public ReassemblyPorts {
public:
    explicit MemoryDatagrams(const std::vector<std::vector<std::uint8_t>>& datagrams) : datagrams_(datagrams) {}
    // Hands out the stored datagrams in rotation, wrapping to the first after the last, so the
    // reassembly loop can run for as long as timing needs. Copies at most `capacity` bytes but
    // returns the full size.
    int ReceiveDatagram(std::uint8_t* buffer, int capacity, std::uint32_t) override {
        const auto& d = datagrams_[next_];
        next_ = next_ + 1 == datagrams_.size() ? 0 : next_ + 1;
        std::memcpy(buffer, d.data(), std::min(d.size(), static_cast<std::size_t>(capacity)));
        return static_cast<int>(d.size());
    }
    void ReplyToSender(const std::uint8_t*, int) override {}
    // Kept so RunFrame can check the length reassembly reported.
    void SetDataLength(std::uint32_t length) override { dataLength = length; }
    // The clock never moves.
    std::uint32_t NowMs() override { return 0; }

    std::uint32_t dataLength = 0;

private:
    const std::vector<std::vector<std::uint8_t>>& datagrams_;
    std::size_t next_ = 0;
};

struct Figure {
    double bytesPerSecond;
    double allocationsPerFrame;
};

template <typename OneFrame>
Figure Measure(std::uint32_t frameLength, OneFrame oneFrame) {
    // Ten untimed frames come first, so one-time allocations and cold caches fall outside the
    // figures.
    for (int i = 0; i < 10; ++i) {
        oneFrame();
    }
    const long allocationsBefore = allocations.load();
    long frames = 0;
    const auto start = Clock::now();
    double seconds = 0;
    // The clock is read only after each block of 100 frames, so `frames` is a multiple of 100 and
    // the run lasts at least 0.5 s.
    do {
        for (int i = 0; i < 100; ++i) {
            oneFrame();
        }
        frames += 100;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < kRunSeconds);
    // Example: 40000 B x 12000 frames / 0.5 s = 960 MB/s; allocations are averaged over the same
    // frames.
    return {static_cast<double>(frameLength) * static_cast<double>(frames) / seconds,
            static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(frames)};
}

void Report(const char* what, std::uint32_t frameLength, const Figure& figure, double memcpyRate) {
    std::printf("%-34s %7u B  %9.1f MB/s  %5.2fx memcpy  %.0f allocations/frame\n", what, frameLength,
                figure.bytesPerSecond / 1e6, figure.bytesPerSecond / memcpyRate, figure.allocationsPerFrame);
}

void RunFrame(const char* name, std::uint32_t frameLength) {
    std::vector<std::uint8_t> frame(frameLength);
    for (std::uint32_t i = 0; i < frameLength; ++i) {
        frame[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
    }
    std::vector<std::uint8_t> copy(frameLength);
    // Writing to a volatile keeps each copy's result in use, so the compiler cannot drop the work
    // being timed.
    volatile std::uint8_t sink = 0;

    const Figure memcpyFigure = Measure(frameLength, [&] {
        std::memcpy(copy.data(), frame.data(), frameLength);
        sink = copy[frameLength / 2];
    });

    std::uint16_t frameCounter = 0;
    auto nullSend = [&](const std::uint8_t* data, int length) { sink = data[length - 1]; };
    const Figure sendFigure = Measure(frameLength, [&] {
        SendFrame(frame.data(), frameLength, 1280, 720, 333333, frameCounter, nullSend);
    });

    std::vector<std::vector<std::uint8_t>> datagrams;
    // One real frame's datagrams are captured here, then replayed from memory by MemoryDatagrams.
    auto keep = [&](const std::uint8_t* data, int length) { datagrams.emplace_back(data, data + length); };
    SendFrame(frame.data(), frameLength, 1280, 720, 333333, frameCounter, keep);
    MemoryDatagrams source(datagrams);
    std::vector<std::uint8_t> sample(frameLength);
    // Static so the datagram buffer does not sit on the stack.
    static std::uint8_t datagram[kDatagramBufferSize];
    const Figure fillFigure = Measure(frameLength, [&] { FillFrame(source, datagram, sample.data(), frameLength, true); });
    // Checked after timing: the last reassembled frame must match the source byte for byte and
    // report its length, or the run ends with status 1.
    if (source.dataLength != frameLength || sample != frame) {
        std::printf("reassembly gave a different frame\n");
        std::exit(1);
    }

    std::printf("-- %s frame, %zu datagrams\n", name, datagrams.size());
    // memcpy against itself, so its row reads 1.00x.
    Report("memcpy", frameLength, memcpyFigure, memcpyFigure.bytesPerSecond);
    Report("SendFrame to a null send function", frameLength, sendFigure, memcpyFigure.bytesPerSecond);
    Report("reassembly over memory datagrams", frameLength, fillFigure, memcpyFigure.bytesPerSecond);
}

}  // namespace

int main() {
    RunFrame("1280x720 (about 40 KB)", 40000);
    RunFrame("1920x1088 (about 100 KB)", 100000);
    return 0;
}
