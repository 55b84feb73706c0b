/*
 * PSNR of 8-bit samples with a peak of 255. Psnr sums the squared byte differences, and
 * PsnrOfSquaredErrors turns that sum into decibels.
 */
#include "psnr.h"

#include <cmath>

namespace vqx::test {

double PsnrOfSquaredErrors(double sum, double samples) {
    if (sum == 0 || samples == 0) return kEqualPicturesPsnr;
    // A mean squared error of 1 gives 10·log10(65025), about 48.1 dB.
    return 10.0 * std::log10(255.0 * 255.0 * samples / sum);
}

double Psnr(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) {
    double sum = 0.0;
    for (std::size_t i = 0; i < size; ++i) {
        const double d = static_cast<double>(a[i]) - b[i];
        sum += d * d;
    }
    return PsnrOfSquaredErrors(sum, static_cast<double>(size));
}

}  // namespace vqx::test
