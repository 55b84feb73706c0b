#pragma once
// MPEG-4 Part 2 Visual encoder: one VOP per frame, I- and P-VOPs only.

#include <cstdint>
#include <memory>

#include "umc_media_data.h"
#include "umc_structures.h"
#include "umc_video_data.h"

namespace UMC {

struct MPEG4EncoderParams {
    int width = 0;
    int height = 0;
    ColorFormat colorFormat = YUV420;  // the only input format
    double frameRate = 30.0;           // written into the stream as its time base
    std::uint32_t bitRate = 0;         // bits per second; 0 codes at the fixed quantisers
    int rateControlMode = 0;           // 0: rate control at bitRate whenever bitRate is not 0
    int numThreads = 0;                // 0: the kit's choice (one per processor)
    bool repeatHeaders = false;        // VOS, VO and VOL headers before every I-VOP, not only the first
    int IVOPdist = 300;                // every IVOPdist-th VOP is an I-VOP
    int BVOPdist = 0;                  // only 0 (no B-VOPs) is supported
    int quantIVOP = 4;                 // fixed quantisers, 1 to 31, used when bitRate is 0
    int quantPVOP = 4;
};

class MPEG4VideoEncoder {
public:
    MPEG4VideoEncoder();
    ~MPEG4VideoEncoder();
    MPEG4VideoEncoder(const MPEG4VideoEncoder&) = delete;
    MPEG4VideoEncoder& operator=(const MPEG4VideoEncoder&) = delete;

    // Closes first when open. Refused: a size of 0 or below, odd or above 8190, another colour
    // format, a frame rate without a time base, B-VOPs, an I-VOP distance below 1, quantisers
    // outside 1 to 31, another rate-control mode, a negative thread count.
    Status Init(const MPEG4EncoderParams* params);

    // Codes one frame of the Init size: appends one VOP after the data already in out and raises
    // its data size. The first VOP after Init is an I-VOP led by the VOS, VO and VOL headers, and
    // so is every later I-VOP with repeatHeaders. A VOP that does not fit is dropped
    // (UMC_ERR_NOT_ENOUGH_BUFFER, out unchanged) and the next frame becomes an I-VOP.
    Status GetFrame(const VideoData* in, MediaData* out);

    Status Close();

    // The settings passed to libavcodec, as "name=value" pairs; empty when closed.
    const char* GetSettingsText() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace UMC
