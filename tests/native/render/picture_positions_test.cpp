/*
 * Checks each of the six picture positions for its label, display size, resolution index and
 * frame-rate ceiling, the lookup from a display size back to its position, the fallbacks for
 * positions and sizes outside the table, and how a frame-rate selection is lowered to a position's
 * ceiling.
 */
#include "core/picture_positions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PicturePositionsTest, EachPositionNamesItsSizeIndexAndCeiling) {
    struct Row {
        const char16_t* label;
        int width, height, resolutionIndex, ceiling;
    } expected[] = {
        {u"640x480 (4:3)", 640, 480, 1, 30},   {u"720x480 (16:9)", 720, 480, 4, 30},
        {u"800x600 (4:3)", 800, 600, 2, 30},   {u"1024x768 (4:3)", 1024, 768, 3, 24},
        {u"1280x720 (16:9)", 1280, 720, 5, 24}, {u"1920x1080 (16:9)", 1920, 1080, 6, 10},
    };
    // Rows are indexed by position, which is not the resolution-index order: position 1 is 720 x
    // 480 with index 4.
    for (int p = 0; p < vqx::kPicturePositionCount; ++p) {
        const vqx::PictureSizeRow* row = vqx::LookupPicturePosition(p);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(std::u16string(row->label), expected[p].label);
        EXPECT_EQ(row->sizes.displayWidth, expected[p].width);
        EXPECT_EQ(row->sizes.displayHeight, expected[p].height);
        EXPECT_EQ(vqx::ResolutionIndexForPosition(p), expected[p].resolutionIndex);
        EXPECT_EQ(vqx::FrameRateCeiling(p), expected[p].ceiling);
        // Each display size must map back to the position it was read from.
        EXPECT_EQ(vqx::PositionForSize(expected[p].width, expected[p].height), p);
    }
}

TEST(PicturePositionsTest, OutsideTheTableTheFirstSizeAndNoCeilingApply) {
    for (int p : {-1, 6, 100}) {
        EXPECT_EQ(vqx::LookupPicturePosition(p), nullptr);
        // Out of range, the index 1 and ceiling 30 of position 0 are reported.
        EXPECT_EQ(vqx::ResolutionIndexForPosition(p), 1);
        EXPECT_EQ(vqx::FrameRateCeiling(p), 30);
    }
    // A size not in the table falls back to position 0, and so do the swapped 480 x 640 and 0 x 0.
    EXPECT_EQ(vqx::PositionForSize(1280, 1024), 0);
    EXPECT_EQ(vqx::PositionForSize(480, 640), 0);
    EXPECT_EQ(vqx::PositionForSize(0, 0), 0);
}

struct CeilingCase {
    int position;
    int selection;  // frame rate - 1
    int expected;
};

class CeilingTest : public ::testing::TestWithParam<CeilingCase> {};

TEST_P(CeilingTest, LowersOnlyARateAboveTheCeiling) {
    EXPECT_EQ(vqx::CeiledFrameRateSelection(GetParam().position, GetParam().selection), GetParam().expected);
}

// Selections are zero-based. {5, 14, 9} asks for 15 fps at ceiling 10 and gets selection 9, and
// {3, 24, 23} asks for 25 fps at ceiling 24 and gets 23. A selection at or below the ceiling comes
// back unchanged.
INSTANTIATE_TEST_SUITE_P(Rates, CeilingTest,
                         ::testing::Values(CeilingCase{5, 14, 9}, CeilingCase{5, 9, 9}, CeilingCase{5, 3, 3},
                                           CeilingCase{0, 9, 9}, CeilingCase{0, 29, 29}, CeilingCase{2, 29, 29},
                                           CeilingCase{3, 29, 23}, CeilingCase{4, 29, 23}, CeilingCase{4, 23, 23},
                                           CeilingCase{3, 24, 23}, CeilingCase{1, 29, 29}));

}  // namespace
