#pragma once
// Small COM helpers for the Windows tests.
#include <objbase.h>

#include <gtest/gtest.h>

#include "com_ptr.h"

namespace vqx_test {

// Initialises COM on the test thread for the duration of each test.
class ComTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

// Owns one interface pointer: the production code's.
template <class T>
using ComPtr = vqx::ComPtr<T>;

}  // namespace vqx_test
