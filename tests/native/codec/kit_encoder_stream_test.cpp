/*
 * Checks how the encoder lays out its coded output, turning each frame's start codes into a string
 * of letters with Signature. The tests place stream headers before I-VOPs at several I-VOP
 * distances and with repeated headers off, and check that a new Init starts a new sequence and
 * that extreme rates still code. EncoderBufferTest covers how GetFrame uses the output MediaData.
 * It writes after any data already there, and it drops a VOP that does not fit, making the next
 * delivered VOP an I-VOP with headers. It also refuses a frame of another size or with no buffer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "coded_sequence.h"
#include "mpeg4_stream_scan.h"

namespace {

using vqx::test::CodedSequence;
using vqx::test::FilterLikeParams;
using vqx::test::StartCode;
using vqx::test::StreamUnit;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The start codes of one coded frame as letters: S VOS, o visual object, O VO, L VOL, G GOV, I/P/B/S VOPs.
std::string Signature(const std::vector<std::uint8_t>& bytes) {
    // Codes of kind Other add no letter, so the string lists only the structural units in stream
    // order.
    std::string letters;
    for (const StreamUnit& unit : vqx::test::ScanStream(bytes.data(), bytes.size())) {
        switch (unit.code) {
        case StartCode::VisualObjectSequence: letters += 'S'; break;
        case StartCode::VisualObject: letters += 'o'; break;
        case StartCode::VideoObject: letters += 'O'; break;
        case StartCode::VideoObjectLayer: letters += 'L'; break;
        case StartCode::GroupOfVop: letters += 'G'; break;
        // The letter for a VOP is the type character that ScanStream reports for it.
        case StartCode::Vop: letters += unit.vopType; break;
        case StartCode::Other: break;
        }
    }
    return letters;
}

class IVopDistanceTest : public testing::TestWithParam<int> {};

// Runs 3 x distance + 4 frames. At distance 5 that is 19 frames, with I-VOPs at 0, 5, 10 and 15.
// At distance 1 every frame is "SoOLGI".
TEST_P(IVopDistanceTest, HeadersBeforeEveryIVopAndOneVopPerFrame) {
    const int distance = GetParam();
    CodedSequence sequence(FilterLikeParams(kWidth, kHeight, 1000000, distance, 30.0));
    ASSERT_EQ(sequence.InitStatus(), UMC::UMC_OK);
    for (int i = 0; i < 3 * distance + 4; ++i) {
        const auto& coded = sequence.CodeNext();
        ASSERT_EQ(coded.status, UMC::UMC_OK) << "frame " << i;
        // Every frame is exactly one VOP; an I-VOP has all headers in front of it and a P-VOP has
        // none.
        const bool intra = i % distance == 0;
        EXPECT_EQ(Signature(coded.bytes), intra ? "SoOLGI" : "P") << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, IVopDistanceTest, testing::Values(8, 5, 1));

// Distance 3 at bit rate 0 with repeatHeaders off: only frame 0 has the full headers. The I-VOPs
// at frames 3 and 6 carry only a GOV header.
TEST(EncoderStreamTest, WithoutRepeatHeadersOnlyTheFirstVopCarriesThem) {
    auto params = FilterLikeParams(kWidth, kHeight, 0, 3, 30.0);
    params.repeatHeaders = false;
    CodedSequence sequence(params);
    ASSERT_EQ(sequence.InitStatus(), UMC::UMC_OK);
    std::string letters;
    for (int i = 0; i < 7; ++i) {
        const auto& coded = sequence.CodeNext();
        ASSERT_EQ(coded.status, UMC::UMC_OK);
        letters += Signature(coded.bytes) + "|";
    }
    EXPECT_EQ(letters, "SoOLGI|P|P|GI|P|P|GI|");
}

// After one I-VOP and one P-VOP, a second Init with another bit rate makes the next frame an I-VOP
// with full headers again, and the one after it a P-VOP.
TEST(EncoderStreamTest, InitAgainStartsANewSequence) {
    auto params = FilterLikeParams(kWidth, kHeight, 2000000, 8, 30.0);
    CodedSequence sequence(params);
    ASSERT_EQ(sequence.CodeNext().status, UMC::UMC_OK);
    ASSERT_EQ(Signature(sequence.CodeNext().bytes), "P");
    params.bitRate = 500000;
    ASSERT_EQ(sequence.Encoder().Init(&params), UMC::UMC_OK);
    EXPECT_EQ(Signature(sequence.CodeNext().bytes), "SoOLGI");
    EXPECT_EQ(Signature(sequence.CodeNext().bytes), "P");
}

// The rates the filter can be given: the bit rate's lower limit, the frame rate rule's slowest, the largest.
struct RateCase {
    std::uint32_t bitRate;
    double frameRate;
};

class EncoderRateLimitTest : public testing::TestWithParam<RateCase> {};

// Ten frames at I-VOP distance 8, so frames 0 and 8 must be I-VOPs and the rest P-VOPs, whatever
// the rate.
TEST_P(EncoderRateLimitTest, StartsAndCodesOneVopPerFrame) {
    CodedSequence sequence(FilterLikeParams(kWidth, kHeight, GetParam().bitRate, 8, GetParam().frameRate));
    ASSERT_EQ(sequence.InitStatus(), UMC::UMC_OK);
    for (int i = 0; i < 10; ++i) {
        const auto& coded = sequence.CodeNext();
        ASSERT_EQ(coded.status, UMC::UMC_OK) << "frame " << i;
        EXPECT_EQ(Signature(coded.bytes), i % 8 == 0 ? "SoOLGI" : "P") << "frame " << i;
    }
}

// 100 bit/s at 30 and at 1 frame per second, 8 Mbit/s at 0.5 frames per second, and the largest
// 32-bit bit rate, 4294967295.
INSTANTIATE_TEST_SUITE_P(Rates, EncoderRateLimitTest,
                         testing::Values(RateCase{100, 30.0}, RateCase{100, 1.0}, RateCase{8000000, 0.5},
                                         RateCase{4294967295u, 30.0}));

class EncoderBufferTest : public testing::Test {
protected:
    // raw is initialised from sequence.Picture(), so sequence must stay declared before raw. The
    // frame descriptor maps raw, and Code renders each new picture into it.
    EncoderBufferTest()
        : sequence(FilterLikeParams(kWidth, kHeight, 1000000, 8, 30.0)), raw(sequence.Picture().FrameBytes()) {
        frame.Init(kWidth, kHeight, UMC::YUV420);
        frame.SetBufferPointer(raw.data(), raw.size());
    }

    // Attaches the whole buffer and marks its first dataSize bytes as already used, renders the
    // next picture into raw and codes it. index advances on every call, failed or not.
    UMC::Status Code(std::vector<std::uint8_t>& buffer, std::size_t dataSize, UMC::MediaData& out) {
        out.SetBufferPointer(buffer.data(), buffer.size());
        // The data size is set after the buffer is attached, because attaching resets it to 0.
        out.SetDataSize(dataSize);
        sequence.Picture().Render(index++, raw.data());
        return sequence.Encoder().GetFrame(&frame, &out);
    }

    CodedSequence sequence;
    std::vector<std::uint8_t> raw;
    UMC::VideoData frame;
    int index = 0;
};

// Five bytes of 0xAB are already in the buffer before the first frame is coded.
TEST_F(EncoderBufferTest, AppendsAfterTheDataAlreadyThere) {
    std::vector<std::uint8_t> buffer(raw.size(), 0xAB);
    UMC::MediaData out;
    ASSERT_EQ(Code(buffer, 5, out), UMC::UMC_OK);
    ASSERT_GT(out.GetDataSize(), 5u);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 5), std::vector<std::uint8_t>(5, 0xAB));
    std::vector<std::uint8_t> vop(buffer.begin() + 5, buffer.begin() + static_cast<long>(out.GetDataSize()));
    EXPECT_EQ(Signature(vop), "SoOLGI");
    // The encoder's output begins with a start code at its first byte, straight after the five old
    // bytes.
    EXPECT_EQ(vqx::test::ScanStream(vop.data(), vop.size()).front().offset, 0u);
}

// Frames 0 and 1 are coded into a large buffer as an I-VOP and a P-VOP.
TEST_F(EncoderBufferTest, AVopThatDoesNotFitIsDroppedAndTheNextIsAnIVop) {
    std::vector<std::uint8_t> big(raw.size());
    std::vector<std::uint8_t> small(64, 0x11);
    UMC::MediaData out;
    ASSERT_EQ(Code(big, 0, out), UMC::UMC_OK);
    ASSERT_EQ(Code(big, 0, out), UMC::UMC_OK);
    // Frame 2 has 4 free bytes, 64 minus 60: it is refused, the data size stays 60 and no byte of
    // the buffer changes.
    EXPECT_EQ(Code(small, 60, out), UMC::UMC_ERR_NOT_ENOUGH_BUFFER);
    EXPECT_EQ(out.GetDataSize(), 60u);
    EXPECT_EQ(small, std::vector<std::uint8_t>(64, 0x11));
    // Frame 3 would be a P-VOP at distance 8, but after the dropped VOP it comes out as an I-VOP
    // with full headers.
    ASSERT_EQ(Code(big, 0, out), UMC::UMC_OK);
    big.resize(out.GetDataSize());
    EXPECT_EQ(Signature(big), "SoOLGI");
}

// With repeatHeaders off, only the first VOP would carry the stream headers. Here that VOP fails
// to fit in 16 bytes, so the headers go with the next delivered VOP.
TEST_F(EncoderBufferTest, HeadersStayPendingUntilAVopIsDelivered) {
    auto params = FilterLikeParams(kWidth, kHeight, 1000000, 8, 30.0);
    params.repeatHeaders = false;
    ASSERT_EQ(sequence.Encoder().Init(&params), UMC::UMC_OK);
    std::vector<std::uint8_t> small(16);
    std::vector<std::uint8_t> big(raw.size());
    UMC::MediaData out;
    EXPECT_EQ(Code(small, 0, out), UMC::UMC_ERR_NOT_ENOUGH_BUFFER);
    ASSERT_EQ(Code(big, 0, out), UMC::UMC_OK);
    big.resize(out.GetDataSize());
    EXPECT_EQ(Signature(big), "SoOLGI");
}

// A 320 x 238 frame gives INVALID_PARAMS. A frame with no buffer and a null frame are refused too,
// and none of the three writes to the output.
TEST_F(EncoderBufferTest, RefusesAFrameOfAnotherSizeOrWithoutBuffer) {
    std::vector<std::uint8_t> buffer(raw.size());
    UMC::MediaData out;
    out.SetBufferPointer(buffer.data(), buffer.size());
    UMC::VideoData other;
    other.Init(kWidth, kHeight - 2, UMC::YUV420);
    other.SetBufferPointer(raw.data(), raw.size());
    EXPECT_EQ(sequence.Encoder().GetFrame(&other, &out), UMC::UMC_ERR_INVALID_PARAMS);
    UMC::VideoData empty;
    empty.Init(kWidth, kHeight, UMC::YUV420);
    EXPECT_NE(sequence.Encoder().GetFrame(&empty, &out), UMC::UMC_OK);
    EXPECT_NE(sequence.Encoder().GetFrame(nullptr, &out), UMC::UMC_OK);
    EXPECT_EQ(out.GetDataSize(), 0u);
}

}  // namespace
