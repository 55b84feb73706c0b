/*
 * Checks ComputeDrawArea, which places the video inside the client area, and ActualSizeToggleArea,
 * which sizes the client area for the actual-size toggle. In a window the space between toolbar
 * and status bar is either filled or fitted to the picture's aspect and centred, and crops are
 * ignored. In full screen the bars are left out, and when any crop is set each axis is stretched
 * on its own so the uncropped part fills the screen, which can give negative origins and sizes
 * past the screen. Inputs that cannot be placed return false and leave the output as it was.
 */
#include "core/layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace {

// Bar heights shared by all cases; the windowed client heights add both, so the space between the
// bars is exactly 800x600.
constexpr int kToolbar = 28;
constexpr int kStatus = 22;

struct LayoutCase {
    const char* name;
    vqx::LayoutInput in;
    vqx::DrawArea expected;
};

// Lets gtest print a failing case by its name instead of its bytes.
std::ostream& operator<<(std::ostream& os, const LayoutCase& c) { return os << c.name; }

// Inputs: client width, client height, toolbar, status bar, picture width, height, full screen, autoScale,
// crops left, top, right, bottom.
const LayoutCase kLayoutCases[] = {
    {"windowed aspect fit letterboxes a wide picture between the bars",
     {800, 600 + kToolbar + kStatus, kToolbar, kStatus, 1280, 720, 0, 1, 0, 0, 0, 0},
     {0, kToolbar + 75, 800, 450}},
    {"windowed aspect fit pillarboxes a tall picture",
     {800, 600 + kToolbar + kStatus, kToolbar, kStatus, 640, 960, 0, 1, 0, 0, 0, 0},
     {200, kToolbar, 400, 600}},
    {"windowed stretch is the whole area between the bars whatever the shape",
     {800, 600 + kToolbar + kStatus, kToolbar, kStatus, 1280, 720, 0, 0, 0, 0, 0, 0},
     {0, kToolbar, 800, 600}},
    {"windowed mode ignores the crops",
     {800, 600 + kToolbar + kStatus, kToolbar, kStatus, 1280, 720, 0, 1, 100, 60, 100, 0},
     {0, kToolbar + 75, 800, 450}},
    {"full screen 800x600 on 1920x1080: the 32-bit scale leaves one pixel short",
     {1920, 1080, kToolbar, kStatus, 800, 600, 1, 1, 0, 0, 0, 0},
     {240, 0, 1439, 1079}},
    {"full screen 1024x768 on 1920x1080",
     {1920, 1080, kToolbar, kStatus, 1024, 768, 1, 1, 0, 0, 0, 0},
     {240, 0, 1440, 1080}},
    {"full screen 1920x1080 on 1280x1024",
     {1280, 1024, kToolbar, kStatus, 1920, 1080, 1, 1, 0, 0, 0, 0},
     {0, 152, 1280, 720}},
    {"full screen without crops fits even with autoScale off",
     {1920, 1080, kToolbar, kStatus, 800, 600, 1, 0, 0, 0, 0, 0},
     {240, 0, 1439, 1079}},
    {"crop fill with left and right crops widens past the screen",
     {1920, 1080, kToolbar, kStatus, 800, 600, 1, 1, 100, 0, 100, 0},
     {-320, 0, 2560, 1080}},
    {"crop fill with a top crop",
     {1920, 1080, kToolbar, kStatus, 800, 600, 1, 1, 0, 60, 0, 0},
     {0, -120, 1920, 1200}},
    {"crop fill with a bottom crop only keeps the origin",
     {1920, 1080, kToolbar, kStatus, 800, 600, 1, 0, 0, 0, 0, 60},
     {0, 0, 1920, 1200}},
    {"crops leaving one pixel each way",
     {1920, 1080, kToolbar, kStatus, 800, 600, 1, 1, 799, 599, 0, 0},
     {-1534080, -646920, 1536000, 648000}},
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Letterbox example: 1280x720 in 800x600 scales to 800x450 and is centred (600 - 450) / 2 = 75
// below the toolbar. Crop-fill example: 100 off left and right leaves 600 columns, so the
// horizontal scale is 1920 / 600 = 3.2, width 800 x 3.2 = 2560 and x = -100 x 3.2 = -320, while
// the height, with no vertical crop, scales 1080 / 600 to 1080.
TEST_P(LayoutTest, PlacesTheVideoArea) {
    // The -7 fill would show through in any field the call did not write.
    vqx::DrawArea area{-7, -7, -7, -7};
    ASSERT_TRUE(vqx::ComputeDrawArea(GetParam().in, area));
    EXPECT_EQ(area.x, GetParam().expected.x);
    EXPECT_EQ(area.y, GetParam().expected.y);
    EXPECT_EQ(area.width, GetParam().expected.width);
    EXPECT_EQ(area.height, GetParam().expected.height);
}

// One pixel left each way scales by 1920 and 1080: width 800 x 1920 = 1536000, x = -799 x 1920 =
// -1534080.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutTest, ::testing::ValuesIn(kLayoutCases));

// Inputs that must be refused: no or negative picture size, crops that leave no width (400 + 400 =
// 800) or no height (300 + 301 > 600), crop sums past INT_MAX, and one visible column of an
// INT_MAX-wide picture, which would need a width of INT_MAX x 1920.
const LayoutCase kNothingPlaced[] = {
    {"no picture yet, aspect fit", {800, 650, kToolbar, kStatus, 0, 0, 0, 1, 0, 0, 0, 0}, {}},
    {"no picture yet, stretch", {800, 650, kToolbar, kStatus, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
    {"no picture yet, full screen", {1920, 1080, kToolbar, kStatus, 0, 0, 1, 1, 0, 0, 0, 0}, {}},
    {"no picture yet, crop fill", {1920, 1080, kToolbar, kStatus, 0, 0, 1, 1, 10, 0, 0, 0}, {}},
    {"zero picture width", {800, 650, kToolbar, kStatus, 0, 600, 0, 1, 0, 0, 0, 0}, {}},
    {"zero picture height", {800, 650, kToolbar, kStatus, 800, 0, 1, 1, 0, 0, 0, 0}, {}},
    {"negative picture size", {800, 650, kToolbar, kStatus, -800, 600, 0, 1, 0, 0, 0, 0}, {}},
    {"left and right crops take the whole width", {1920, 1080, kToolbar, kStatus, 800, 600, 1, 1, 400, 0, 400, 0}, {}},
    {"top and bottom crops take more than the height", {1920, 1080, kToolbar, kStatus, 800, 600, 1, 1, 0, 300, 0, 301}, {}},
    {"crops summing past the integer range", {1920, 1080, kToolbar, kStatus, 800, 600, 1, 1, INT_MAX, 0, INT_MAX, 0}, {}},
    {"a fill too large for 32-bit integers", {1920, 1080, kToolbar, kStatus, INT_MAX, 600, 1, 1, INT_MAX - 1, 0, 0, 0}, {}},
};

class NothingPlacedTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(NothingPlacedTest, LeavesTheVideoWindowAlone) {
    // The -7 values show that a refused layout writes nothing into the area.
    vqx::DrawArea area{-7, -7, -7, -7};
    EXPECT_FALSE(vqx::ComputeDrawArea(GetParam().in, area));
    EXPECT_EQ(area.x, -7);
    EXPECT_EQ(area.width, -7);
}

INSTANTIATE_TEST_SUITE_P(Cases, NothingPlacedTest, ::testing::ValuesIn(kNothingPlaced));

// A first argument of 0 gives the picture's own size; 1 gives the saved client area less both
// bars, 700 - 28 - 22 = 650 high.
TEST(ActualSizeToggle, TurningOnSizesForThePictureAndOffForTheSavedClientArea) {
    vqx::AreaSize area{};
    ASSERT_TRUE(vqx::ActualSizeToggleArea(0, 1280, 720, 900, 700, kToolbar, kStatus, area));
    EXPECT_EQ(area.width, 1280);
    EXPECT_EQ(area.height, 720);
    ASSERT_TRUE(vqx::ActualSizeToggleArea(1, 1280, 720, 900, 700, kToolbar, kStatus, area));
    EXPECT_EQ(area.width, 900);
    EXPECT_EQ(area.height, 700 - kToolbar - kStatus);
}

// With a picture size of 0x0 both calls return false and the area keeps its earlier values.
TEST(ActualSizeToggle, DoesNothingBeforeAnyPicture) {
    vqx::AreaSize area{5, 5};
    EXPECT_FALSE(vqx::ActualSizeToggleArea(0, 0, 0, 900, 700, kToolbar, kStatus, area));
    EXPECT_FALSE(vqx::ActualSizeToggleArea(1, 0, 0, 900, 700, kToolbar, kStatus, area));
    EXPECT_EQ(area.width, 5);
}

}  // namespace
