// The one picture-size table against the sizes the system is defined with: the resolution codes of the stream
// header, the resolution indexes of the capture settings, and the coded size of every display size.
#include "core/picture_sizes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// index (0: none), code, coded width x height, display width x height
const vqx::PictureSizeRow kExpected[] = {
    {1, 0, {640, 480, 640, 480}},     {2, 1, {800, 608, 800, 600}}, {3, 2, {1024, 768, 1024, 768}},
    {4, 4, {736, 480, 720, 480}},     {0, 5, {736, 576, 720, 576}}, {5, 6, {1280, 720, 1280, 720}},
    {6, 7, {1920, 1088, 1920, 1080}},
};

bool SameRow(const vqx::PictureSizeRow& a, const vqx::PictureSizeRow& b) {
    return a.resolutionIndex == b.resolutionIndex && a.resolutionCode == b.resolutionCode &&
           std::memcmp(&a.sizes, &b.sizes, sizeof a.sizes) == 0;
}

TEST(PictureSizeTable, HoldsExactlyTheSystemsSizes) {
    ASSERT_EQ(vqx::kPictureSizeRowCount, sizeof kExpected / sizeof kExpected[0]);
    for (const vqx::PictureSizeRow& want : kExpected) {
        const vqx::PictureSizes& s = want.sizes;
        const vqx::PictureSizeRow* byCoded = vqx::RowForCodedSize(s.codedWidth, s.codedHeight);
        const vqx::PictureSizeRow* byDisplay = vqx::RowForDisplaySize(s.displayWidth, s.displayHeight);
        ASSERT_NE(byCoded, nullptr) << s.codedWidth << "x" << s.codedHeight;
        EXPECT_TRUE(SameRow(*byCoded, want)) << s.codedWidth << "x" << s.codedHeight;
        EXPECT_EQ(byDisplay, byCoded) << s.displayWidth << "x" << s.displayHeight;
        if (want.resolutionIndex != 0) {
            EXPECT_EQ(vqx::RowForResolutionIndex(want.resolutionIndex), byCoded) << want.resolutionIndex;
            vqx::PictureSizes got{};
            ASSERT_TRUE(vqx::LookupPictureSizes(want.resolutionIndex, got));
            EXPECT_EQ(std::memcmp(&got, &s, sizeof got), 0) << want.resolutionIndex;
        }
    }
}

TEST(PictureSizeTable, SizesAndIndexesOutsideItFindNoRow) {
    vqx::PictureSizes untouched{1, 2, 3, 4};
    for (std::int32_t index : {0, 7, -1}) {
        EXPECT_EQ(vqx::RowForResolutionIndex(index), nullptr) << index;
        EXPECT_FALSE(vqx::LookupPictureSizes(index, untouched)) << index;
    }
    EXPECT_EQ(untouched.codedWidth, 1);
    // 720 x 480 and 1920 x 1080 are display sizes only, 800 x 608 a coded size only.
    EXPECT_EQ(vqx::RowForCodedSize(720, 480), nullptr);
    EXPECT_EQ(vqx::RowForCodedSize(1920, 1080), nullptr);
    EXPECT_EQ(vqx::RowForDisplaySize(800, 608), nullptr);
    EXPECT_EQ(vqx::RowForDisplaySize(480, 640), nullptr);
}

}  // namespace
