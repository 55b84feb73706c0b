#include "decode_alone.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "direct_decoder.h"
#include "median.h"
#include "umc_mpeg4_video_decoder.h"

namespace delay_split {

namespace {

constexpr int kRounds = 3;

// A coded frame that starts an I-VOP (the first VOP start code's coding type is 0).
bool IsIntraVop(const std::vector<std::uint8_t>& coded) {
    for (std::size_t i = 0; i + 4 < coded.size(); ++i)
        if (coded[i] == 0 && coded[i + 1] == 0 && coded[i + 2] == 1 && coded[i + 3] == 0xB6)
            return (coded[i + 4] >> 6) == 0;
    return false;
}

// For each picture out of the decoder, the time since its coded sample went in, paired by time stamp (by
// order where the samples carry none).
std::vector<double> DecodingMs(const PassProbe& coded, const PassProbe& decoded) {
    std::vector<double> ms;
    int from = 0;
    for (int j = 0; j < decoded.Count(); ++j) {
        const PassTimes& d = decoded.At(j);
        int i = from;
        if (d.stamp >= 0)
            while (i < coded.Count() && coded.At(i).stamp != d.stamp) ++i;
        if (i >= coded.Count()) continue;
        ms.push_back(TicksToMs(d.in - coded.At(i).out));
        from = i + 1;
    }
    return ms;
}

struct AloneMs {
    std::vector<double> direct;
    std::vector<double> kit;
};

// Decodes `frames` kRounds times, each frame by both forms in turn, so that other work slows both alike.
bool DecodeAlone(const std::vector<std::vector<std::uint8_t>>& frames, int width, int height, AloneMs& alone) {
    const vqx::bench::PacketList packets(frames);
    if (packets.packets().size() != frames.size()) return false;
    for (int round = 0; round < kRounds; ++round) {
        vqx::bench::DirectDecoder direct(width, height, 1);
        UMC::MPEG4VideoDecoder kit;
        UMC::VideoDecoderParams params;
        params.width = width;
        params.height = height;
        params.numThreads = 1;
        UMC::VideoData picture;
        if (!direct.ok() || kit.Init(&params) != UMC::UMC_OK || picture.Init(width, height, UMC::RGB32) != UMC::UMC_OK)
            return false;
        picture.SetBottomUp(true);
        std::vector<std::uint8_t> out(picture.GetMappingSize());
        if (picture.SetBufferPointer(out.data(), out.size()) != UMC::UMC_OK) return false;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            std::int64_t start = Ticks();
            direct.Decode(packets.packets()[i], true);
            alone.direct.push_back(TicksToMs(Ticks() - start));
            UMC::MediaData in;
            in.SetBufferPointer(const_cast<std::uint8_t*>(frames[i].data()), frames[i].size());
            in.SetDataSize(frames[i].size());
            start = Ticks();
            kit.GetFrame(&in, &picture);
            alone.kit.push_back(TicksToMs(Ticks() - start));
        }
    }
    return true;
}

}  // namespace

void PrintDecodeAlone(const PassProbe& coded, const PassProbe& decoded, int codedWidth, int codedHeight) {
    // Empty samples (a fill that timed out) reach the decoder too; it passes them by, and so does this.
    std::vector<std::vector<std::uint8_t>> frames;
    std::size_t bytes = 0;
    int empty = 0;
    for (int i = 0; i < coded.Count() && coded.WasKept(i); ++i) {
        std::vector<std::uint8_t> frame = coded.KeptPayload(i);
        if (frame.empty()) {
            ++empty;
            continue;
        }
        if (!frames.empty() || IsIntraVop(frame)) {
            bytes += frame.size();
            frames.push_back(std::move(frame));
        }
    }
    AloneMs alone;
    if (frames.empty()) {
        std::printf("  decoding alone: no I-VOP among the %d coded frames kept\n", coded.Count());
        return;
    }
    if (!DecodeAlone(frames, codedWidth, codedHeight, alone)) {
        std::printf("  decoding alone: the decoders could not be started\n");
        return;
    }
    const double inGraph = vqx::test::Median(DecodingMs(coded, decoded));
    const double direct = vqx::test::Median(alone.direct);
    std::printf("  decoding in the graph %.2f ms; the same %zu frames (%.0f kB each; %d empty samples beside) alone:"
                " libavcodec + libswscale %.2f ms, kit %.2f ms; the graph at %.2fx the libraries\n",
                inGraph, frames.size(), static_cast<double>(bytes) / static_cast<double>(frames.size()) / 1024.0,
                empty, direct, vqx::test::Median(alone.kit), direct > 0 ? inGraph / direct : 0.0);
}

}  // namespace delay_split
