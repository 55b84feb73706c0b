// Median time per frame of turning a bottom-up RGB32 frame into a top-down I420 frame, side by side with
// libswscale (point sampling), libyuv (other coefficients; not exact to ours) and a plain copy of the frame.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
#include <libavutil/pixfmt.h>
}
#if defined(VQX_HAVE_LIBYUV)
#include <libyuv.h>
#endif

#include "core/pixel_conversions.h"
#include "kit/base/aligned_buffer.h"
#include "kit/base/cpu_variant.h"

namespace {

constexpr int kFrames = 300;

struct Buffer {
    explicit Buffer(std::size_t n) : data(static_cast<std::uint8_t*>(vqx::kit::AlignedAlloc(static_cast<long long>(n)))), size(n) {}
    ~Buffer() { vqx::kit::AlignedFree(data); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    std::uint8_t* data;
    std::size_t size;
};

double MedianMilliseconds(const std::function<void()>& frame) {
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    std::vector<double> times;
    times.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + kFrames / 2, times.end());
    return times[kFrames / 2];
}

void Row(const char* name, int width, int height, double ms, double ours) {
    std::printf("%-34s %4dx%-5d %8.3f ms  %6.2fx ours\n", name, width, height, ms, ms / ours);
}

void RunSize(int width, int height) {
    const vqx::colorconv::FrameGeometry frame{width, height};
    const std::size_t rgbBytes = vqx::colorconv::Rgb32FrameBytes(frame);
    const std::size_t yuvBytes = vqx::colorconv::Yuv420OutputBytes(frame);
    const std::size_t area = static_cast<std::size_t>(width) * height;
    Buffer rgb(rgbBytes);
    Buffer yuv(yuvBytes);
    Buffer copy(rgbBytes);
    for (std::size_t i = 0; i < rgbBytes; ++i) {
        rgb.data[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    }
    std::uint8_t* planes[3] = {yuv.data, yuv.data + area, yuv.data + area + area / 4};
    int planeSteps[3] = {width, width / 2, width / 2};

    vqx::kit::InitCpuVariant();
    const vqx::kit::CpuVariant chosen = vqx::kit::ActiveCpuVariant();
    auto ours = [&] {
        vqx::colorconv::ConvertRgbToYuv420(vqx::kit::BgrLayout::Bgr32, frame, rgb.data, rgbBytes, yuv.data, yuvBytes);
    };
    const double oursMs = MedianMilliseconds(ours);
    std::printf("%-34s %4dx%-5d %8.3f ms  (%s form)\n", "ours: flip in place + convert", width, height, oursMs,
                vqx::kit::CpuVariantName(chosen));
    for (vqx::kit::CpuVariant v : {vqx::kit::CpuVariant::Scalar, vqx::kit::CpuVariant::Sse2,
                                   vqx::kit::CpuVariant::Avx2}) {
        if (v == chosen || !vqx::kit::ForceCpuVariant(v)) {
            continue;
        }
        char name[64];
        std::snprintf(name, sizeof name, "ours, %s form", vqx::kit::CpuVariantName(v));
        Row(name, width, height, MedianMilliseconds(ours), oursMs);
    }
    vqx::kit::ForceCpuVariant(chosen);

    SwsContext* sws = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P, SWS_POINT,
                                     nullptr, nullptr, nullptr);
    if (sws != nullptr) {
        // Bottom-up: start at the last row and step backwards.
        const std::uint8_t* source[1] = {rgb.data + (height - 1) * static_cast<std::size_t>(width) * 4};
        const int sourceStep[1] = {-width * 4};
        Row("libswscale BGRA->YUV420P, point", width, height,
            MedianMilliseconds([&] { sws_scale(sws, source, sourceStep, 0, height, planes, planeSteps); }), oursMs);
        sws_freeContext(sws);
    }
#if defined(VQX_HAVE_LIBYUV)
    // A negative height makes libyuv read the source bottom-up.
    Row("libyuv ARGBToI420, flipped source", width, height, MedianMilliseconds([&] {
            libyuv::ARGBToI420(rgb.data, width * 4, planes[0], planeSteps[0], planes[1], planeSteps[1], planes[2],
                               planeSteps[2], width, -height);
        }),
        oursMs);
#else
    std::printf("%-34s not installed\n", "libyuv");
#endif
    Row("memcpy of the RGB32 frame", width, height,
        MedianMilliseconds([&] { std::memcpy(copy.data, rgb.data, rgbBytes); }), oursMs);
}

}  // namespace

int main() {
    std::printf("median of %d frames\n", kFrames);
    RunSize(1280, 720);
    RunSize(1920, 1088);
    return 0;
}
