// Median time per frame of turning a bottom-up RGB32 frame into a top-down I420 frame, side by side with
// libswscale (point sampling), libyuv (other coefficients; not exact to ours) and a plain copy of the frame.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}
#if defined(VQX_HAVE_LIBYUV)
#include <libyuv.h>
#endif

#include "core/pixel_conversions.h"
#include "kit/base/aligned_buffer.h"
#include "kit/base/cpu_variant.h"
#include "median.h"

namespace {

// Timed calls per candidate; the reported figure is the median of these 300 samples.
constexpr int kFrames = 300;

// Owns one block from the kit's aligned allocator and frees it on destruction; copying is deleted
// so the block is freed exactly once.
struct Buffer {
    explicit Buffer(std::size_t n)
        : data(static_cast<std::uint8_t*>(vqx::kit::AlignedAlloc(static_cast<long long>(n)))) {}
    ~Buffer() { vqx::kit::AlignedFree(data); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    std::uint8_t* data;
};

// What the goals compare ours with.
enum class Role { Ours, Swscale, Libyuv, Other };

// `frame` does one whole conversion, `role` picks which goal line it feeds, and `times` gathers
// one millisecond figure per timed call.
struct Candidate {
    std::string name;
    Role role;
    std::function<void()> frame;
    std::vector<double> times;
};

// Times the candidates in turn, frame after frame, so that a busy machine slows them all alike.
void TimeSideBySide(std::vector<Candidate>& candidates) {
    // Ten untimed rounds let every candidate warm its caches and do any first-call setup before
    // timing starts.
    for (int i = 0; i < 10; ++i) {
        for (Candidate& c : candidates) {
            c.frame();
        }
    }
    // Each round times every candidate once with steady_clock, so 300 rounds give 300 samples
    // apiece.
    for (int i = 0; i < kFrames; ++i) {
        for (Candidate& c : candidates) {
            const auto start = std::chrono::steady_clock::now();
            c.frame();
            c.times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
}

// Goals: ours at least 5 times faster than libswscale, and at most twice libyuv's time.
void PrintGoals(const std::vector<Candidate>& candidates, int width, int height) {
    // RunSize pushes the start-up form first, so its median is the baseline for both goals.
    const double ours = vqx::test::Median(candidates.front().times);
    for (const Candidate& c : candidates) {
        const double ms = vqx::test::Median(c.times);
        // Example: libswscale at 8 ms against ours at 1.6 ms prints 5.00x and is met; for libyuv
        // the ratio is inverted, so ours at 1.6 ms against 1.0 ms prints 1.60x, within 2.
        if (c.role == Role::Swscale) {
            std::printf("  goal %4dx%-5d ours %.2fx faster than libswscale (goal >= 5): %s\n", width, height,
                        ms / ours, ms >= 5 * ours ? "met" : "NOT met");
        } else if (c.role == Role::Libyuv) {
            std::printf("  goal %4dx%-5d ours takes %.2fx libyuv's time (goal <= 2): %s\n", width, height,
                        ours / ms, ours <= 2 * ms ? "met" : "NOT met");
        }
    }
}

void RunSize(int width, int height) {
    const vqx::colorconv::FrameGeometry frame{width, height};
    const std::size_t rgbBytes = vqx::colorconv::Rgb32FrameBytes(frame);
    const std::size_t yuvBytes = vqx::colorconv::Yuv420OutputBytes(frame);
    const std::size_t area = static_cast<std::size_t>(width) * height;
    Buffer rgb(rgbBytes);
    Buffer yuv(yuvBytes);
    Buffer copy(rgbBytes);
    // Multiplying the index by a large odd constant and shifting gives varied bytes rather than a
    // uniform frame.
    for (std::size_t i = 0; i < rgbBytes; ++i) {
        rgb.data[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    }
    // I420 in one block: a Y plane of `area` bytes, then U and V of area/4 each; 1280x720 gives
    // 921600, 230400 and 230400 bytes.
    std::uint8_t* planes[3] = {yuv.data, yuv.data + area, yuv.data + area + area / 4};
    int planeSteps[3] = {width, width / 2, width / 2};

    // The start-up choice is remembered because the candidates below force other variants, and it
    // is restored after timing.
    vqx::kit::InitCpuVariant();
    const vqx::kit::CpuVariant chosen = vqx::kit::ActiveCpuVariant();
    std::vector<Candidate> candidates;
    for (vqx::kit::CpuVariant v : {chosen, vqx::kit::CpuVariant::Sse2, vqx::kit::CpuVariant::Scalar}) {
        // The chosen form comes first; when it equals Sse2 or Scalar it is not added twice, and
        // variants this CPU lacks are skipped. Example: chosen Sse2 gives Sse2 then Scalar.
        if ((v == chosen && !candidates.empty()) || !vqx::kit::CpuVariantAvailable(v)) {
            continue;
        }
        candidates.push_back({std::string("ours, flip in place + convert, ") + vqx::kit::CpuVariantName(v),
                              candidates.empty() ? Role::Ours : Role::Other,
                              [&, v] {
                                  // Forced on every call, because the interleaved run of another
                                  // candidate may have forced a different variant just before.
                                  vqx::kit::ForceCpuVariant(v);
                                  vqx::colorconv::ConvertRgbToYuv420(vqx::kit::BgrLayout::Bgr32, frame, rgb.data,
                                                                     rgbBytes, yuv.data, yuvBytes);
                              },
                              {}});
    }
    // Same size in and out, with point sampling; if the context cannot be made, libswscale is left
    // out of the table and the goals.
    SwsContext* sws = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P, SWS_POINT,
                                     nullptr, nullptr, nullptr);
    // Bottom-up: start at the last row and step backwards.
    const std::uint8_t* source[1] = {rgb.data + (height - 1) * static_cast<std::size_t>(width) * 4};
    // One row back per step: -5120 bytes for 1280 wide.
    const int sourceStep[1] = {-width * 4};
    if (sws != nullptr) {
        candidates.push_back({"libswscale BGRA->YUV420P, point", Role::Swscale,
                              [&] { sws_scale(sws, source, sourceStep, 0, height, planes, planeSteps); },
                              {}});
    }
#if defined(VQX_HAVE_LIBYUV)
    // A negative height makes libyuv read the source bottom-up.
    candidates.push_back({"libyuv ARGBToI420, flipped source", Role::Libyuv,
                          [&] {
                              libyuv::ARGBToI420(rgb.data, width * 4, planes[0], planeSteps[0], planes[1],
                                                 planeSteps[1], planes[2], planeSteps[2], width, -height);
                          },
                          {}});
#else
    std::printf("libyuv: not installed\n");
#endif
    // A plain copy of the source frame, as the floor for one pass over the input.
    candidates.push_back({"memcpy of the RGB32 frame", Role::Other, [&] { std::memcpy(copy.data, rgb.data, rgbBytes); }, {}});

    TimeSideBySide(candidates);
    // Restores the start-up form so the next size begins from it.
    vqx::kit::ForceCpuVariant(chosen);
    if (sws != nullptr) {
        sws_freeContext(sws);
    }
    // Every ratio is against ours, so the first row always reads 1.00x.
    const double ours = vqx::test::Median(candidates.front().times);
    for (const Candidate& c : candidates) {
        const double ms = vqx::test::Median(c.times);
        std::printf("%-40s %4dx%-5d %8.3f ms  %6.2fx ours\n", c.name.c_str(), width, height, ms, ms / ours);
    }
    PrintGoals(candidates, width, height);
}

}  // namespace

int main() {
    std::printf("median time per frame over %d frames, all timed in turn; first row: the form chosen at start-up\n",
                kFrames);
    // Each size allocates, warms up and times its own candidates.
    RunSize(1280, 720);
    RunSize(1920, 1088);
    return 0;
}
