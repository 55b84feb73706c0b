#pragma once
// Results of the kit's pixel routines.

namespace vqx::kit {

enum KitStatus {
    kStatusOk = 0,
    kStatusOddSize = 1,        // converted the even part only
    kStatusNullPointer = -8,   // nothing done
    kStatusSizeError = -6,     // size below 2 (nothing converted) or a negative/short step
};

}  // namespace vqx::kit
