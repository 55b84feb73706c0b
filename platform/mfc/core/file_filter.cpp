#include "file_filter.h"

namespace mfc_core {

std::vector<FileFilter> ParseFileFilter(std::u16string_view text) {
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t bar = text.find(u'|', start);
        if (bar == std::u16string_view::npos) bar = text.size();
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    // As in the zero-separated form the text stands for, an empty part ends the list.
    std::vector<FileFilter> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() || parts[i + 1].empty()) break;
        filters.push_back({std::u16string(parts[i]), std::u16string(parts[i + 1])});
    }
    return filters;
}

}  // namespace mfc_core
