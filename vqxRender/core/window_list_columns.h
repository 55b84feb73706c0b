#pragma once
// Column widths of the window list: 2/10, 4/10, 2/10 and 2/10 of the list's client width.

namespace vqx {

constexpr int kWindowListColumnCount = 4;

inline int WindowListColumnWidth(int column, int listWidth) {
    static constexpr int kTenths[kWindowListColumnCount] = {2, 4, 2, 2};
    return column >= 0 && column < kWindowListColumnCount ? kTenths[column] * listWidth / 10 : 0;
}

}  // namespace vqx
