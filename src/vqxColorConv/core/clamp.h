/*
 * Limits an int to the range from low to high, testing low first.
 */
#pragma once

namespace vqx::colorconv {

constexpr int Clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

}  // namespace vqx::colorconv
