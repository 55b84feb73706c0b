/*
 * Tests two probe helpers. CodedSizeForDisplay maps a display size to the coded size of the
 * matching picture-size table row. ReadProbedDisplaySize reads a little-endian 16-bit width and
 * height from bytes 84 to 87 of a received header. It succeeds from 88 received bytes and fails
 * below that, leaving the size untouched.
 */
#include "core/stream_probe.h"

#include "core/picture_sizes.h"

#include <gtest/gtest.h>

namespace {

// Every display size of the picture-size table gives its coded size; sizes no row shows stay as they are.
TEST(StreamProbe, CodedSizeComesFromThePictureSizeTable) {
    for (std::size_t i = 0; i < vqx::kPictureSizeRowCount; ++i) {
        const vqx::PictureSizes& s = vqx::kPictureSizeRows[i].sizes;
        const vqx::DisplaySize display{static_cast<std::uint16_t>(s.displayWidth),
                                       static_cast<std::uint16_t>(s.displayHeight)};
        const vqx::DisplaySize coded = vqx::CodedSizeForDisplay(display);
        EXPECT_EQ(coded.width, s.codedWidth) << s.displayWidth << "x" << s.displayHeight;
        EXPECT_EQ(coded.height, s.codedHeight) << s.displayWidth << "x" << s.displayHeight;
    }
    for (const vqx::DisplaySize other : {vqx::DisplaySize{600, 800}, vqx::DisplaySize{800, 608}, vqx::DisplaySize{0, 0}}) {
        const vqx::DisplaySize got = vqx::CodedSizeForDisplay(other);
        EXPECT_EQ(got.width, other.width);
        EXPECT_EQ(got.height, other.height);
    }
}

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
    // A count far past 88, such as 1500, is accepted too.
    ASSERT_TRUE(vqx::ReadProbedDisplaySize(header, 1500, size));
}

TEST(StreamProbe, ShortDatagramGivesNoSize) {
    std::uint8_t header[vqx::kProbeBufferSize] = {};
    // Byte 86 is nonzero, so a read made despite the short count would change the size.
    header[86] = 1;
    // Starting at 7x7 shows that a refused read writes nothing; a read would set the width to 0
    // from bytes 84 and 85.
    vqx::DisplaySize size{7, 7};
    for (int received : {0, 1, 84, 87}) {
        EXPECT_FALSE(vqx::ReadProbedDisplaySize(header, received, size)) << received;
    }
    EXPECT_EQ(size.width, 7);
}

}  // namespace
