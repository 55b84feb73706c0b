#pragma once
// The filter text of a file dialog: "description|pattern|description|pattern||". An empty part ends the
// list (so "||" does), and a description without its pattern is dropped.
#include <string>
#include <vector>

namespace mfc_core {

struct FileFilter {
    std::u16string description;
    std::u16string pattern;
};

std::vector<FileFilter> ParseFileFilter(std::u16string_view text);

}  // namespace mfc_core
