// Median time per frame of decoding into a bottom-up RGB32 picture, as the decoder filter hands it on: the kit
// writing the rows bottom row first, the kit writing top down followed by a mirror in place, and libavcodec with
// libswscale driven directly (top down, the library's own cost); then the kit's bottom-up form again after 24 MB
// of other copies between frames, as a graph's other stages (probes, renderer) move that much per frame and
// leave the caches cold. All are timed frame after frame in turn, so that a busy machine slows them alike; the
// two kit forms must give the same bytes.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "direct_decoder.h"
#include "kit/pixel/mirror.h"
#include "median.h"
#include "test_picture.h"
#include "umc_mpeg4_video_decoder.h"
#include "umc_mpeg4_video_encoder.h"

namespace {

constexpr int kFrames = 240;
constexpr int kDistinctFrames = 30;
constexpr int kRounds = 3;
constexpr std::size_t kOtherTraffic = 24u << 20;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The moving picture coded as the encoder filter codes it (8 Mbit/s, an I-VOP every 8, headers repeated).
std::vector<std::vector<std::uint8_t>> CodedClip(int width, int height) {
    vqx::test::MovingPicture picture(width, height);
    UMC::MPEG4EncoderParams params;
    params.width = width;
    params.height = height;
    params.bitRate = 8000000;
    params.frameRate = 30.0;
    params.IVOPdist = 8;
    params.repeatHeaders = true;
    params.numThreads = 1;
    UMC::MPEG4VideoEncoder encoder;
    std::vector<std::vector<std::uint8_t>> coded;
    if (encoder.Init(&params) != UMC::UMC_OK)
        return coded;
    std::vector<std::uint8_t> raw(picture.FrameBytes());
    std::vector<std::uint8_t> out(picture.FrameBytes());
    UMC::VideoData frame;
    frame.Init(width, height, UMC::YUV420);
    UMC::MediaData data;
    for (int i = 0; i < kFrames; ++i) {
        picture.Render(i % kDistinctFrames, raw.data());
        frame.SetBufferPointer(raw.data(), raw.size());
        data.SetBufferPointer(out.data(), out.size());
        if (encoder.GetFrame(&frame, &data) != UMC::UMC_OK)
            return {};
        coded.emplace_back(out.begin(), out.begin() + static_cast<long>(data.GetDataSize()));
    }
    return coded;
}

struct KitForm {
    explicit KitForm(int width, int height, bool bottomUp) {
        UMC::VideoDecoderParams params;
        params.width = width;
        params.height = height;
        params.numThreads = 1;
        ok = decoder.Init(&params) == UMC::UMC_OK && picture.Init(width, height, UMC::RGB32) == UMC::UMC_OK;
        picture.SetBottomUp(bottomUp);
        out.assign(picture.GetMappingSize(), 0);
        ok = ok && picture.SetBufferPointer(out.data(), out.size()) == UMC::UMC_OK;
    }
    bool Decode(const std::vector<std::uint8_t>& coded) {
        UMC::MediaData in;
        in.SetBufferPointer(const_cast<std::uint8_t*>(coded.data()), coded.size());
        in.SetDataSize(coded.size());
        return decoder.GetFrame(&in, &picture) == UMC::UMC_OK;
    }
    UMC::MPEG4VideoDecoder decoder;
    UMC::VideoData picture;
    std::vector<std::uint8_t> out;
    bool ok = false;
};

void Run(int width, int height) {
    const auto clip = CodedClip(width, height);
    const vqx::bench::PacketList packets(clip);
    if (clip.empty() || packets.packets().size() != clip.size()) {
        std::printf("%dx%d: the clip could not be coded\n", width, height);
        return;
    }
    std::vector<double> bottomUpMs, mirroredMs, directMs, coldMs;
    std::vector<std::uint8_t> trafficFrom(kOtherTraffic / 2, 1), trafficTo(kOtherTraffic / 2);
    bool identical = true;
    const int rowBytes = width * 4;
    for (int round = 0; round < kRounds; ++round) {
        KitForm bottomUp(width, height, true);
        KitForm mirrored(width, height, false);
        KitForm cold(width, height, true);
        vqx::bench::DirectDecoder direct(width, height, 1);
        if (!bottomUp.ok || !mirrored.ok || !cold.ok || !direct.ok()) {
            std::printf("%dx%d: the decoders could not be started\n", width, height);
            return;
        }
        for (std::size_t i = 0; i < clip.size(); ++i) {
            const auto& coded = clip[i];
            auto start = Clock::now();
            const bool a = bottomUp.Decode(coded);
            bottomUpMs.push_back(MsSince(start));
            start = Clock::now();
            const bool b = mirrored.Decode(coded);
            vqx::kit::MirrorInPlace(mirrored.out.data(), rowBytes, rowBytes, height);
            mirroredMs.push_back(MsSince(start));
            start = Clock::now();
            direct.Decode(packets.packets()[i], true);
            directMs.push_back(MsSince(start));
            for (int pass = 0; pass < 2; ++pass)
                std::memcpy(trafficTo.data(), trafficFrom.data(), trafficFrom.size());
            start = Clock::now();
            cold.Decode(coded);
            coldMs.push_back(MsSince(start));
            identical = identical && a && b && bottomUp.out == mirrored.out;
        }
    }
    const double direct = vqx::test::Median(directMs);
    std::printf("%dx%d, %d frames x %d rounds, median ms per frame, one thread:\n", width, height, kFrames, kRounds);
    std::printf("  kit, bottom row first           %7.3f ms  %5.2fx libavcodec + libswscale\n", vqx::test::Median(bottomUpMs),
                vqx::test::Median(bottomUpMs) / direct);
    std::printf("  kit top down + mirror in place  %7.3f ms  %5.2fx libavcodec + libswscale\n", vqx::test::Median(mirroredMs),
                vqx::test::Median(mirroredMs) / direct);
    std::printf("  libavcodec + libswscale direct  %7.3f ms\n", direct);
    std::printf("  kit, bottom row first, after %zu MB of other copies %7.3f ms  %5.2fx libavcodec + libswscale\n",
                kOtherTraffic >> 20, vqx::test::Median(coldMs), vqx::test::Median(coldMs) / direct);
    std::printf("  the two kit forms give the same bytes: %s\n", identical ? "yes" : "NO");
}

}  // namespace

int main() {
    Run(1280, 720);
    Run(1920, 1088);
    return 0;
}
