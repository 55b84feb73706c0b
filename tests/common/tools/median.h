#pragma once
// The median of a set of figures: the middle one, or the upper of the middle two.
#include <algorithm>
#include <vector>

namespace vqx::test {

template <typename T>
T Median(std::vector<T> values, T whenEmpty = T()) {
    if (values.empty()) return whenEmpty;
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace vqx::test
