#pragma once
// Checks shared by the two network filters: a settings record compared byte for byte, refused
// IKsPropertySet calls that must change and write nothing, and the one property page each names.
#include <gtest/gtest.h>

#include <cstring>

#include <streams.h>

#include "com_test_support.h"

namespace stream_test {

template <class Record>
bool SameBytes(const Record& a, const Record& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct RefusedCall {
    const char* what;
    const GUID* set;
    DWORD length;
    bool withData;
    HRESULT expected;
};

// For each case: a Set of `offered` (in a larger buffer) is refused with the expected code and leaves what
// `current()` reads unchanged; a Get is refused the same way and writes nothing into its buffer.
template <class Record, class ReadCurrent, std::size_t N>
void ExpectRefusedCallsChangeNothing(IKsPropertySet* properties, const RefusedCall (&cases)[N], const Record& offered,
                                     ReadCurrent current) {
    const Record before = current();
    for (const RefusedCall& c : cases) {
        SCOPED_TRACE(c.what);
        unsigned char data[64];
        std::memset(data, 0xA5, sizeof data);
        std::memcpy(data, &offered, sizeof offered);
        EXPECT_EQ(properties->Set(*c.set, 0, nullptr, 0, c.withData ? data : nullptr, c.length), c.expected);
        EXPECT_TRUE(SameBytes(before, current()));
        std::memset(data, 0xA5, sizeof data);
        EXPECT_EQ(properties->Get(*c.set, 0, nullptr, 0, c.withData ? data : nullptr, c.length, nullptr), c.expected);
        for (unsigned char byte : data) ASSERT_EQ(byte, 0xA5);
    }
}

// `filter` names exactly one property page, `page`.
inline void ExpectOnePropertyPage(IUnknown* filter, const CLSID& page) {
    vqx_test::ComPtr<ISpecifyPropertyPages> pages;
    ASSERT_EQ(filter->QueryInterface(IID_ISpecifyPropertyPages, pages.OutVoid()), S_OK);
    EXPECT_EQ(pages->GetPages(nullptr), E_POINTER);
    CAUUID list{};
    ASSERT_EQ(pages->GetPages(&list), S_OK);
    ASSERT_EQ(list.cElems, 1u);
    EXPECT_TRUE(IsEqualGUID(list.pElems[0], page));
    CoTaskMemFree(list.pElems);
}

}  // namespace stream_test
