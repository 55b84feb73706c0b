// CMediaType owns its format block: copies are deep, resizing keeps the content, equality sees every byte.
// The helpers that read a type: its VIDEOINFOHEADER only when the block holds a whole one, and the DIB size.
#include <streams.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a video type of major type Video, subtype RGB32 and format type VideoInfo, with a format
// block exactly one VIDEOINFOHEADER long in which only biWidth is set; the tests below copy, grow,
// cut and retag it. They check that a copy gets its own block and compares equal byte for byte,
// and that ReallocFormatBuffer keeps the old bytes and zero-fills the new ones. They also check
// that VideoInfoOf answers only for a VideoInfo type whose block holds a whole header. The
// parameterised suites check GetBitmapSubtype and DibSize from a zeroed BITMAPINFOHEADER with only
// the fields under test set.
CMediaType VideoType(LONG width) {
    CMediaType type(&MEDIATYPE_Video);
    type.SetSubtype(&MEDIASUBTYPE_RGB32);
    type.SetFormatType(&FORMAT_VideoInfo);
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    info->bmiHeader.biWidth = width;
    return type;
}

TEST(MediaType, CopiesAreDeepAndEqualityComparesEveryFormatByte) {
    CMediaType original = VideoType(640);
    CMediaType copy(original);
    // The pointers must differ before equality means anything, since a shared block would compare
    // equal trivially.
    ASSERT_NE(copy.Format(), original.Format());
    EXPECT_TRUE(copy == original);
    // Only a format byte changes here and the GUIDs stay equal, so the inequality can come only
    // from comparing the block.
    reinterpret_cast<VIDEOINFOHEADER*>(copy.Format())->AvgTimePerFrame = 1;
    EXPECT_TRUE(copy != original);

    // CreateMediaType hands back a separate AM_MEDIA_TYPE, which DeleteMediaType frees.
    AM_MEDIA_TYPE* created = CreateMediaType(&original);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(CMediaType(*created) == original);
    DeleteMediaType(created);
}

TEST(MediaType, ReallocKeepsContentAndZeroFillsTheRest) {
    CMediaType type = VideoType(800);
    // Growing from one header to 1128 bytes must keep the header and fill every added byte with
    // zero.
    ASSERT_NE(type.ReallocFormatBuffer(1128), nullptr);
    EXPECT_EQ(type.FormatLength(), 1128u);
    EXPECT_EQ(HEADER(type.Format())->biWidth, 800);
    // Checks every byte from the end of the old header up to offset 1127; the streamed index names
    // the first byte that is not zero.
    for (ULONG i = sizeof(VIDEOINFOHEADER); i < 1128; ++i) ASSERT_EQ(type.Format()[i], 0) << i;
    type.ResetFormatBuffer();
    EXPECT_EQ(type.FormatLength(), 0u);
    EXPECT_EQ(type.Format(), nullptr);
}

TEST(MediaType, PartialTypesMatchOnTheFieldsTheySet) {
    const CMediaType full = VideoType(320);
    CMediaType partial(&MEDIATYPE_Video);
    // Only the major type is set, so the type counts as partial and a full type of that major type
    // matches it.
    EXPECT_TRUE(partial.IsPartiallySpecified());
    EXPECT_TRUE(full.MatchesPartial(&partial));
    // Once the partial type sets a subtype, RGB24 against the full type's RGB32 breaks the match.
    partial.SetSubtype(&MEDIASUBTYPE_RGB24);
    EXPECT_FALSE(full.MatchesPartial(&partial));
    EXPECT_FALSE(full.IsPartiallySpecified());
}

struct SubtypeCase {
    WORD bitCount;
    DWORD compression;
    const GUID* subtype;
};

class BitmapSubtype : public ::testing::TestWithParam<SubtypeCase> {};

TEST_P(BitmapSubtype, FollowsBitCountOrFourcc) {
    // The header is zeroed, so only biBitCount and biCompression can steer the result.
    BITMAPINFOHEADER header{};
    header.biBitCount = GetParam().bitCount;
    header.biCompression = GetParam().compression;
    EXPECT_TRUE(IsEqualGUID(GetBitmapSubtype(&header), *GetParam().subtype));
}

// Data1 is MAKEFOURCC('M','P','4','V') = 0x5634504D, with 'M' in the lowest byte, followed by the
// fixed tail of FOURCC subtypes.
const GUID kMp4v = {0x5634504D, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// Under BI_RGB the bit count picks the subtype: 16 bits means RGB555 and 12 bits means none
// (GUID_NULL). Any other compression gives the FOURCC subtype whatever the bit count.
INSTANTIATE_TEST_SUITE_P(Cases, BitmapSubtype,
                         ::testing::Values(SubtypeCase{32, BI_RGB, &MEDIASUBTYPE_RGB32},
                                           SubtypeCase{24, BI_RGB, &MEDIASUBTYPE_RGB24},
                                           SubtypeCase{16, BI_RGB, &MEDIASUBTYPE_RGB555},
                                           SubtypeCase{8, BI_RGB, &MEDIASUBTYPE_RGB8},
                                           SubtypeCase{12, BI_RGB, &GUID_NULL},
                                           SubtypeCase{32, MAKEFOURCC('M', 'P', '4', 'V'), &kMp4v}));

TEST(MediaType, VideoInfoOnlyFromAWholeVideoInfoBlock) {
    CMediaType type = VideoType(640);
    ASSERT_NE(VideoInfoOf(type), nullptr);
    EXPECT_EQ(VideoInfoBitmap(&type), &VideoInfoOf(type)->bmiHeader);
    EXPECT_EQ(VideoInfoBitmap(&type)->biWidth, 640);

    CMediaType cut = VideoType(640);
    // Being one byte short of a whole header is enough for VideoInfoOf to refuse the block.
    ASSERT_NE(cut.ReallocFormatBuffer(sizeof(VIDEOINFOHEADER) - 1), nullptr);
    EXPECT_EQ(VideoInfoOf(cut), nullptr);
    CMediaType other = VideoType(640);
    // The bytes and length are unchanged, so the VideoInfo2 format tag alone makes it refuse.
    other.SetFormatType(&FORMAT_VideoInfo2);
    EXPECT_EQ(VideoInfoOf(other), nullptr);
    CMediaType empty(&MEDIATYPE_Video);
    empty.SetFormatType(&FORMAT_VideoInfo);
    EXPECT_EQ(VideoInfoOf(empty), nullptr);
    // VideoInfoBitmap passes a null type through as null.
    EXPECT_EQ(VideoInfoBitmap(nullptr), nullptr);
}

struct DibCase {
    WORD bitCount;
    LONG width;
    LONG height;
    DWORD bytes;
};

class DibSizeOf : public ::testing::TestWithParam<DibCase> {};

// For example, 12 bits by 802 pixels is 9624 bits, or 1203 bytes, padded to 1204; times 2 rows
// that gives 2408. At 32 bits, 800 pixels is 3200 bytes a row, and times 608 rows that gives
// 1945600.
TEST_P(DibSizeOf, RowsOfWhole32BitUnitsTimesTheHeight) {
    BITMAPINFOHEADER header{};
    header.biBitCount = GetParam().bitCount;
    header.biWidth = GetParam().width;
    header.biHeight = GetParam().height;
    EXPECT_EQ(DibSize(header), GetParam().bytes);
}

// A negative (top-down) height counts by its size, so both 608-row cases match; a negative width,
// a zero bit count or a zero height each give 0.
INSTANTIATE_TEST_SUITE_P(Cases, DibSizeOf,
                         ::testing::Values(DibCase{32, 800, 608, 1945600}, DibCase{32, 800, -608, 1945600},
                                           DibCase{24, 1920, 1088, 6266880},
                                           DibCase{24, 2, 2, 16},  // 6-byte rows padded to 8
                                           DibCase{16, 736, 480, 706560},
                                           DibCase{12, 802, 2, 2408},  // 1203 bytes a row, padded to 1204
                                           DibCase{32, -1, 480, 0}, DibCase{0, 640, 480, 0},
                                           DibCase{32, 640, 0, 0}));

}  // namespace
