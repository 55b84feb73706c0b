#pragma once
// The filter text of a file dialog: "description|pattern|description|pattern||". A trailing description
// without a pattern and empty pairs are dropped.
#include <string>
#include <vector>

namespace mfc_core {

struct FileFilter {
    std::u16string description;
    std::u16string pattern;
};

std::vector<FileFilter> ParseFileFilter(std::u16string_view text);

}  // namespace mfc_core
