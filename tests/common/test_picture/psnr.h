#pragma once
// Peak signal-to-noise ratio of 8-bit samples, in dB.
#include <cstddef>
#include <cstdint>

namespace vqx::test {

// The figure of equal pictures: large and finite, above every threshold a test sets.
constexpr double kEqualPicturesPsnr = 200.0;

// From the sum of the squared differences over `samples` samples; kEqualPicturesPsnr when that sum is 0.
double PsnrOfSquaredErrors(double sum, double samples);

// Over all `size` bytes of two pictures.
double Psnr(const std::uint8_t* a, const std::uint8_t* b, std::size_t size);

}  // namespace vqx::test
