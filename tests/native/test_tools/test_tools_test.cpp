// The options, medians and PSNR of bytes that the test and benchmark programs share.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "command_options.h"
#include "median.h"
#include "psnr.h"

namespace {

using vqx::test::Median;
using vqx::test::Options;

// Only arguments of the form --name=value count, and the value is everything after the first '='.
// Arguments without '=', with a single dash, or with no dashes at all are ignored.
TEST(CommandOptions, TakesNameValueArgumentsAndLeavesTheRest) {
    const char* const argv[] = {"program", "send",  "--rate=15", "--dest=198.18.0.2", "--empty=",
                                "--flag",  "-x=1",  "--rate=24", "--name=a=b"};
    const Options options(static_cast<int>(sizeof argv / sizeof argv[0]), argv);
    // A repeated name keeps its last value.
    EXPECT_EQ(options.Number("rate"), 24);  // the last one counts
    EXPECT_EQ(options.Text("dest"), "198.18.0.2");
    EXPECT_EQ(options.Text("empty"), "");
    EXPECT_EQ(options.Text("name"), "a=b");
    EXPECT_EQ(options.Text("flag"), "");  // without a value it is no option
    EXPECT_EQ(options.Text("x"), "");
    EXPECT_EQ(options.Text("send"), "");
    EXPECT_EQ(options.Number("missing"), 0);
}

// With an even count the upper of the two middle values is taken, so {4, 1, 3, 2} gives 3.
TEST(Median, IsTheMiddleOrTheUpperOfTheMiddleTwo) {
    const struct {
        std::vector<double> values;
        double median;
    } cases[] = {
        {{7.0}, 7.0},
        {{3.0, 1.0, 2.0}, 2.0},
        {{4.0, 1.0, 3.0, 2.0}, 3.0},
        {{5.0, 5.0, 1.0, 9.0, 9.0}, 5.0},
    };
    for (const auto& c : cases) EXPECT_EQ(Median(c.values), c.median);
    // An empty input returns the fallback argument, which defaults to 0.
    EXPECT_EQ(Median(std::vector<double>{}), 0.0);
    EXPECT_EQ(Median(std::vector<double>{}, -1.0), -1.0);
    EXPECT_EQ(Median(std::vector<std::uint64_t>{40, 10, 30}), 30u);
}

TEST(Psnr, OfBytesIsTheTextbookFigure) {
    std::vector<std::uint8_t> a(300);
    // The multiplication by 7 is truncated to 8 bits, so the bytes cycle through a spread of
    // values.
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> b = a;
    EXPECT_EQ(vqx::test::Psnr(a.data(), b.data(), a.size()), vqx::test::kEqualPicturesPsnr);
    // Every byte off by 10: MSE 100, PSNR 10 log10(255^2 / 100).
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(a[i] < 128 ? a[i] + 10 : a[i] - 10);
    // 255² / 100 = 650.25, and 10 · log10(650.25) ≈ 28.1308.
    EXPECT_NEAR(vqx::test::Psnr(a.data(), b.data(), a.size()), 28.1308, 1e-3);
}

}  // namespace
