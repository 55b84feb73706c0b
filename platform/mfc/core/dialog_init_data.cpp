/*
 * Walks an initial-data block record by record, appending each list or combo box add-string as an
 * item whose text points into the caller's bytes, so those bytes must outlive the items.
 */
#include "dialog_init_data.h"

namespace mfc_core {
namespace {

// The 16-bit numbers of the add-string messages in the block.
constexpr uint16_t kListBoxAddString = 0x0401;
constexpr uint16_t kComboBoxAddString = 0x0403;
// Two bytes of control id, two of message, four of length.
constexpr size_t kRecordHeaderSize = 8;

uint32_t ReadLittleEndian(const uint8_t* bytes, size_t count) {
    uint32_t value = 0;
    // Builds from the last byte down, so {0x34, 0x12} gives 0x1234.
    for (size_t i = count; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

}  // namespace

bool ParseDialogInitData(const uint8_t* data, size_t size, std::vector<DialogInitItem>* items) {
    size_t offset = 0;
    while (offset + 2 <= size) {
        auto controlId = static_cast<uint16_t>(ReadLittleEndian(data + offset, 2));
        // A zero id ends the block as success, whatever bytes follow it.
        if (controlId == 0) return true;
        if (size - offset < kRecordHeaderSize) return false;
        auto message = static_cast<uint16_t>(ReadLittleEndian(data + offset + 2, 2));
        uint32_t length = ReadLittleEndian(data + offset + 4, 4);
        offset += kRecordHeaderSize;
        // Compared with the bytes left rather than offset + length, which cannot wrap.
        if (length > size - offset) return false;
        InitTarget target;
        if (message == kListBoxAddString) target = InitTarget::ListBox;
        else if (message == kComboBoxAddString) target = InitTarget::ComboBox;
        else return false;
        std::string_view text(reinterpret_cast<const char*>(data + offset), length);
        size_t end = text.find('\0');
        if (end != std::string_view::npos) text = text.substr(0, end);
        items->push_back({controlId, target, text});
        offset += length;
    }
    // Running off the end is success only with no stray trailing byte.
    return offset == size;
}

}  // namespace mfc_core
