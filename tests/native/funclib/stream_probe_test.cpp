#include "core/stream_probe.h"

#include <gtest/gtest.h>

namespace {

struct CodedCase {
    vqx::DisplaySize display;
    vqx::DisplaySize coded;
};

class CodedSizeTest : public ::testing::TestWithParam<CodedCase> {};

TEST_P(CodedSizeTest, PaddedSizes) {
    const vqx::DisplaySize got = vqx::CodedSizeForDisplay(GetParam().display);
    EXPECT_EQ(got.width, GetParam().coded.width);
    EXPECT_EQ(got.height, GetParam().coded.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CodedSizeTest,
                         ::testing::Values(CodedCase{{800, 600}, {800, 608}}, CodedCase{{720, 480}, {736, 480}},
                                           CodedCase{{720, 576}, {736, 576}}, CodedCase{{1920, 1080}, {1920, 1088}},
                                           CodedCase{{1280, 720}, {1280, 720}}, CodedCase{{600, 800}, {600, 800}},
                                           CodedCase{{0, 0}, {0, 0}}));

TEST(StreamProbe, DisplaySizeIsReadLittleEndianFromAFullHeader) {
    std::uint8_t header[vqx::kProbeBufferSize] = {};
    header[84] = 0x80;  // 1920
    header[85] = 0x07;
    header[86] = 0x38;  // 1080
    header[87] = 0x04;
    vqx::DisplaySize size{};
    ASSERT_TRUE(vqx::ReadProbedDisplaySize(header, 88, size));
    EXPECT_EQ(size.width, 1920);
    EXPECT_EQ(size.height, 1080);
    ASSERT_TRUE(vqx::ReadProbedDisplaySize(header, 1500, size));
}

TEST(StreamProbe, ShortDatagramGivesNoSize) {
    std::uint8_t header[vqx::kProbeBufferSize] = {};
    header[86] = 1;
    vqx::DisplaySize size{7, 7};
    for (int received : {0, 1, 84, 87}) {
        EXPECT_FALSE(vqx::ReadProbedDisplaySize(header, received, size)) << received;
    }
    EXPECT_EQ(size.width, 7);
}

}  // namespace
