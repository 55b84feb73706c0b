#pragma once
// The initial data of a dialog template (resource type 240): list and combo box items to add when the
// dialog starts. A block is a row of records, each a 16-bit control id, a 16-bit message and a 32-bit
// length followed by that many bytes of zero-terminated ANSI text; a control id of 0 or the end of the
// data ends it. All numbers little-endian.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mfc_core {

enum class InitTarget { ListBox, ComboBox };

struct DialogInitItem {
    uint16_t controlId;
    InitTarget target;
    std::string_view text;  // ANSI, without its terminator
};

// The items of a block; false when the block is cut short or names a message other than the list and
// combo box add-string messages (the items before the fault are still given).
bool ParseDialogInitData(const uint8_t* data, size_t size, std::vector<DialogInitItem>* items);

}  // namespace mfc_core
