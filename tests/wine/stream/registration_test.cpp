// The property page classes of the two filter libraries (their registration and COM plumbing:
// tests/wine/conformance).
#include <gtest/gtest.h>

#include "graph_support.h"
#include "vqxDataFilters.h"

namespace stream_test {
namespace {

class FilterRegistrationTest : public vqx_test::ComTest {};

TEST_F(FilterRegistrationTest, ThePropertyPageClassesCreateNothingYet) {
    for (const CLSID* page : {&CLSID_vqxDataSendProp, &CLSID_vqxDataRecvProp}) {
        IUnknown* object = nullptr;
        EXPECT_EQ(CoCreateInstance(*page, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&object)),
                  E_NOTIMPL);
        EXPECT_EQ(object, nullptr);
    }
}

}  // namespace
}  // namespace stream_test
