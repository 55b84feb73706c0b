// A dialog template's initial data: list and combo items in order, the end mark, and blocks that are cut
// short or name other messages.
#include <gtest/gtest.h>

#include <vector>

#include "core/dialog_init_data.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends one record: a little-endian 16-bit control id, a 16-bit message, a 32-bit length, then
// the text bytes as given. The length is passed separately so a test can state one that disagrees
// with the text.
void PutRecord(Bytes& block, uint16_t id, uint16_t message, const std::string& text, uint32_t length) {
    block.insert(block.end(), {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(message),
                               static_cast<uint8_t>(message >> 8), static_cast<uint8_t>(length),
                               static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length >> 16),
                               static_cast<uint8_t>(length >> 24)});
    block.insert(block.end(), text.begin(), text.end());
}

TEST(DialogInitData, GivesTheItemsInOrderUpToTheEndMark) {
    Bytes block;
    // Message 0x0403 yields ComboBox items and 0x0401 ListBox items. Each length counts the
    // terminating zero, which the parsed text drops.
    PutRecord(block, 1010, 0x0403, std::string("1\0", 2), 2);
    PutRecord(block, 1010, 0x0403, std::string("30\0", 3), 3);
    PutRecord(block, 2000, 0x0401, std::string("list\0", 5), 5);
    // Two zero bytes where the next id would start end the block, so the record after them must
    // not be parsed.
    block.insert(block.end(), {0, 0});
    PutRecord(block, 1015, 0x0403, std::string("after the end\0", 14), 14);

    std::vector<mfc_core::DialogInitItem> items;
    ASSERT_TRUE(mfc_core::ParseDialogInitData(block.data(), block.size(), &items));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].controlId, 1010);
    EXPECT_EQ(items[0].target, mfc_core::InitTarget::ComboBox);
    EXPECT_EQ(items[0].text, "1");
    EXPECT_EQ(items[1].text, "30");
    EXPECT_EQ(items[2].controlId, 2000);
    EXPECT_EQ(items[2].target, mfc_core::InitTarget::ListBox);
    EXPECT_EQ(items[2].text, "list");
}

TEST(DialogInitData, TextWithoutTerminatorAndBlockWithoutEndMarkAreWhole) {
    Bytes block;
    PutRecord(block, 7, 0x0403, "ab", 2);
    std::vector<mfc_core::DialogInitItem> items;
    ASSERT_TRUE(mfc_core::ParseDialogInitData(block.data(), block.size(), &items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "ab");
    // A zero-byte block is accepted as well.
    EXPECT_TRUE(mfc_core::ParseDialogInitData(block.data(), 0, &items));
}

TEST(DialogInitData, FaultsEndTheBlockKeepingTheItemsBefore) {
    struct Fault {
        const char* label;
        uint16_t message;
        uint32_t statedLength;
        size_t cut;  // bytes removed from the end
    } faults[] = {
        {"length beyond the block", 0x0403, 200, 0},
        {"header cut short", 0x0403, 4, 4 + 5},
        {"odd trailing byte", 0x0403, 4, 3},
        {"other message", 0x0180, 4, 0},
    };
    // Each fault follows one good record; the parse must return false yet keep the item read
    // before the fault.
    for (const auto& fault : faults) {
        Bytes block;
        PutRecord(block, 1, 0x0403, std::string("ok\0", 3), 3);
        PutRecord(block, 2, fault.message, "bad", fault.statedLength);
        // With this zero, a stated length of 4 exactly covers "bad" and its terminator, so the
        // other-message case differs only in its message.
        block.push_back(0);
        // The uncut block is 23 bytes. A cut of 9 leaves 3 bytes of the second record's 8-byte
        // header; a cut of 3 leaves its header and one text byte against a stated 4.
        block.resize(block.size() - fault.cut);
        std::vector<mfc_core::DialogInitItem> items;
        EXPECT_FALSE(mfc_core::ParseDialogInitData(block.data(), block.size(), &items)) << fault.label;
        ASSERT_EQ(items.size(), 1u) << fault.label;
        EXPECT_EQ(items[0].text, "ok") << fault.label;
    }
}

}  // namespace
