#pragma once
// MPEG-4 Part 2 Visual decoder: one coded frame in, one picture out in the descriptor's colour format.

#include <cstdint>
#include <memory>

#include "umc_media_data.h"
#include "umc_structures.h"
#include "umc_video_data.h"

namespace UMC {

struct VideoDecoderParams {
    int width = 0;
    int height = 0;
    int numThreads = 0;       // 0: the kit's choice; pictures are never held back for threads
    std::uint32_t lFlags = 0; // no flags are defined; any other value is refused
};

class MPEG4VideoDecoder {
public:
    MPEG4VideoDecoder();
    ~MPEG4VideoDecoder();
    MPEG4VideoDecoder(const MPEG4VideoDecoder&) = delete;
    MPEG4VideoDecoder& operator=(const MPEG4VideoDecoder&) = delete;

    // Closes first when open. Refused: a size of 0 or below or above 8191, a negative thread count,
    // non-zero flags.
    Status Init(const VideoDecoderParams* params);

    // Decodes the data bytes of in (left as they are) and writes the picture, top row first, into out
    // in out's colour format: UMC_OK with a picture. Without one, nothing is written and the status is
    // not 0: no data or no picture yet (UMC_ERR_NOT_ENOUGH_DATA), damaged or incomplete data, or a
    // frame before the stream headers (UMC_ERR_INVALID_STREAM), a picture whose size is not out's
    // (UMC_ERR_INVALID_PARAMS), out without a buffer (UMC_ERR_NOT_ENOUGH_BUFFER).
    Status GetFrame(const MediaData* in, VideoData* out);

    Status Close();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace UMC
