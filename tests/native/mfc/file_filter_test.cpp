// The filter text of the file dialogs: pairs of description and pattern, "||" ending the list.
#include <gtest/gtest.h>

#include "core/file_filter.h"

namespace mfc_core {

// Field-wise equality lets EXPECT_EQ compare whole result vectors; defining it in mfc_core lets
// argument-dependent lookup find it.
bool operator==(const FileFilter& a, const FileFilter& b) {
    return a.description == b.description && a.pattern == b.pattern;
}

}  // namespace mfc_core

namespace {

using mfc_core::FileFilter;

struct FilterCase {
    std::u16string_view text;
    std::vector<FileFilter> expected;
};

TEST(FileFilterText, SplitsIntoPairs) {
    // A missing "||" still yields the pairs, and text after the first "||" is dropped. A
    // description with no pattern, an empty description or an empty text yields nothing, and a
    // trailing lone description is dropped.
    const FilterCase cases[] = {
        {u"VQX Configuration (*.ini)|*.ini||", {{u"VQX Configuration (*.ini)", u"*.ini"}}},
        {u"Settings|*.ini|All files|*.*||", {{u"Settings", u"*.ini"}, {u"All files", u"*.*"}}},
        {u"No end mark|*.txt", {{u"No end mark", u"*.txt"}}},
        {u"Text|*.txt||Ignored|*.x||", {{u"Text", u"*.txt"}}},
        {u"Description without pattern||", {}},
        {u"", {}},
        {u"|*.ini||", {}},
        {u"A|*.a|B", {{u"A", u"*.a"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mfc_core::ParseFileFilter(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
    }
}

}  // namespace
