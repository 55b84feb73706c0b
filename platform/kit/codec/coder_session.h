#pragma once
// The kit's coders keep their FFmpeg state in an Impl that Init opens and Close drops; these two steps
// are the same for the encoder and the decoder.
#include <memory>

#include "ffmpeg_log.h"
#include "umc_structures.h"

namespace vqx::kit {

// Drops the open session, then opens a new one from `params`; the session is kept only when it opened.
template <class Impl, class Params>
UMC::Status OpenCoderSession(std::unique_ptr<Impl>& session, const Params* params) {
    session.reset();
    if (params == nullptr) return UMC::UMC_ERR_NULL_PTR;
    QuietenCodecLog();
    auto opened = std::make_unique<Impl>();
    const UMC::Status status = opened->Open(*params);
    if (status == UMC::UMC_OK) session = std::move(opened);
    return status;
}

// Runs one coding step of an open session on a frame in and a frame out.
template <class Impl, class In, class Out, class Step>
UMC::Status RunCoderStep(Impl* session, In* in, Out* out, Step step) {
    if (!session) return UMC::UMC_ERR_NOT_INITIALIZED;
    if (in == nullptr || out == nullptr) return UMC::UMC_ERR_NULL_PTR;
    return step(*session, *in, *out);
}

}  // namespace vqx::kit
