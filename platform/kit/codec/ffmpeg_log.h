#pragma once
// libavcodec's messages: only errors are written (to stderr), once set up by any coder.

namespace vqx::kit {

void QuietenCodecLog();

}  // namespace vqx::kit
