#pragma once
// A parameterised test's name from its case's label: the label's letters and digits.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace mfc_test {

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* c = info.param.label; *c; ++c) {
        if (isalnum(static_cast<unsigned char>(*c))) name += *c;
    }
    return name;
}

}  // namespace mfc_test
