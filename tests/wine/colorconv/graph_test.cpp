// The registered converter between a test source and a test renderer: every frame converted exactly as the
// scalar conversion does it, with the input's times, a sync point and the input's length.
#include <algorithm>
#include <string>

#include "vqxColorConv.h"
#include "converter_graph.h"
#include "expected_frames.h"

namespace colorconv_test {
namespace {

using vqx_test::ComPtr;

// Finds the converter by its registered name in the legacy filter category and adds it between the
// test filters. Each test sets source->control before connecting, because the source offers the
// type of its current control.
class RegisteredConverter : public ConverterGraph {
protected:
    void SetUp() override {
        ConverterGraph::SetUp();
        ASSERT_EQ(vqx_test::CreateByFriendlyName(CLSID_LegacyAmFilterCategory, VQX_COLOR_CONV_NAME, converterFilter.Out()), S_OK);
        AddConverter(converterFilter.Get());
    }

    // The input is connected first, because the output type checked in the tests carries the
    // input's size, bit count and sample size.
    void ConnectBoth() {
        ASSERT_EQ(ConnectInput(), S_OK);
        ASSERT_EQ(ConnectOutput(), S_OK);
    }

    // Times, media times and sync point of every sample, and the length it was delivered with.
    void ExpectStreamFields(LONG frameBytes) {
        const auto samples = renderer->Records();
        // One rendered sample per source frame, so no frame may be dropped, including cut or
        // unconverted ones.
        ASSERT_EQ(static_cast<LONG>(samples.size()), source->control.frames);
        for (LONG n = 0; n < static_cast<LONG>(samples.size()); ++n) {
            const RenderedSample& s = samples[static_cast<std::size_t>(n)];
            // The same cut rule FillFrame applies, so the expected length is known per frame.
            const bool cut = source->control.shortEvery > 0 && n % source->control.shortEvery == source->control.shortEvery - 1;
            const LONG sent = cut ? frameBytes / 2 : frameBytes;
            // The length is the bytes sent, capped at the buffer size. With a 3072-byte buffer, a
            // 12288-byte frame is delivered with length 3072.
            EXPECT_EQ(s.length, std::min<long>(sent, static_cast<long>(s.buffer.size()))) << "frame " << n;
            // Every output sample is a sync point, although the source marks only the even frames.
            EXPECT_TRUE(s.syncPoint) << "frame " << n;
            ASSERT_EQ(s.hasTime, SourceFrameHasTime(n)) << "frame " << n;
            // Media times are present exactly when sample times are, and equal them, so the 7 and
            // 8 the source set never reach the renderer.
            EXPECT_EQ(s.hasMediaTime, s.hasTime) << "frame " << n;
            if (s.hasTime) {
                EXPECT_EQ(s.start, SourceFrameStart(n));
                EXPECT_EQ(s.stop, SourceFrameStart(n) + kFrameTime);
                EXPECT_EQ(s.mediaStart, s.start);
                EXPECT_EQ(s.mediaStop, s.stop);
            }
        }
    }
};

// The delivered buffer starts with `expected`.
::testing::AssertionResult StartsWith(const std::vector<BYTE>& buffer, const std::vector<BYTE>& expected) {
    // A shorter buffer fails, and the message gives its size.
    if (buffer.size() < expected.size()) return ::testing::AssertionFailure() << "buffer of " << buffer.size();
    // The buffer is at least as long as expected here, so mismatch stays within it.
    const auto diff = std::mismatch(expected.begin(), expected.end(), buffer.begin());
    if (diff.first == expected.end()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "first difference at byte " << (diff.first - expected.begin());
}

struct ConversionCase {
    const char* label;
    SourceFormat fmt;
    LONG frames;
};

// Each case gives a source format and a frame count; its label becomes the test name.
class Conversion : public RegisteredConverter, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(Conversion, EveryFrameConvertedWithItsTimesSyncPointAndLength) {
    const SourceFormat& fmt = GetParam().fmt;
    source->control = {fmt, GetParam().frames, 0};
    ConnectBoth();

    const CMediaType out = OutputType();
    // Every subtype other than IYUV and UYVY is an RGB input here: RGB inputs must come out as
    // IYUV, and YUV inputs as RGB32.
    const bool fromRgb = !IsEqualGUID(*fmt.subtype, MEDIASUBTYPE_IYUV) && !IsEqualGUID(*fmt.subtype, MEDIASUBTYPE_UYVY);
    EXPECT_TRUE(IsEqualGUID(out.subtype, fromRgb ? MEDIASUBTYPE_IYUV : MEDIASUBTYPE_RGB32));
    ASSERT_EQ(out.FormatLength(), sizeof(VIDEOINFO));
    const BITMAPINFOHEADER* header = HEADER(out.Format());
    EXPECT_EQ(header->biWidth, fmt.width);
    // A positive, bottom-up input height must come out negated: 480 rows become -480.
    EXPECT_EQ(header->biHeight, -fmt.height);
    // The bit count, compression and image size are expected unchanged from the input. An RGB32 to
    // IYUV output still reads 32 bits, BI_RGB and 640 * 480 * 4 bytes.
    EXPECT_EQ(header->biBitCount, fmt.bitCount);
    EXPECT_EQ(header->biCompression, fmt.compression);
    EXPECT_EQ(header->biSizeImage, static_cast<DWORD>(fmt.frameBytes));
    // The output sample size equals the input's, and the output type is expected to be marked
    // temporally compressed.
    EXPECT_EQ(out.GetSampleSize(), static_cast<ULONG>(fmt.sampleSize));
    EXPECT_TRUE(out.IsTemporalCompressed());

    RunToEnd();
    ExpectStreamFields(fmt.frameBytes);
    const auto samples = renderer->Records();
    for (LONG n = 0; n < static_cast<LONG>(samples.size()); ++n) {
        const RenderedSample& s = samples[static_cast<std::size_t>(n)];
        // Each buffer has the input's sample size: for Rgb32Vga that is 1228800 bytes, well beyond
        // the 460800 bytes of an I420 frame.
        EXPECT_EQ(s.buffer.size(), static_cast<std::size_t>(fmt.sampleSize)) << "one buffer of the input's sample size";
        // The delivered buffer goes into ExpectedYuv420 so that bytes the conversion leaves alone,
        // such as an odd last column, compare equal.
        EXPECT_TRUE(StartsWith(s.buffer, fromRgb ? ExpectedYuv420(fmt, n, s.buffer) : ExpectedRgb32(fmt, n))) << "frame " << n;
    }
}

// Sample size w * h * 4 and frame size w * h * 3 / 2: for 64 x 48 that is 12288 and 4608 bytes.
SourceFormat YuvFormat(const GUID* subtype, DWORD compression, LONG w, LONG h) {
    // A YUV input whose sample size leaves room for the RGB32 frame.
    return {subtype, 32, compression, w, h, w * h * 4, w * h * 3 / 2};
}

// Includes odd widths and heights (641 x 481, and 33 columns of RGB24), where the planar output
// has an uneven last column or row.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Conversion,
    ::testing::Values(ConversionCase{"Rgb32Vga", RgbFormat(&MEDIASUBTYPE_RGB32, 32, 640, 480), 3},
                      ConversionCase{"Rgb32OddSize", RgbFormat(&MEDIASUBTYPE_RGB32, 32, 641, 481), 2},
                      ConversionCase{"Rgb24OddWidth", RgbFormat(&MEDIASUBTYPE_RGB24, 24, 33, 20), 3},
                      ConversionCase{"Rgb32", RgbFormat(&MEDIASUBTYPE_RGB32, 32, 64, 48), 8},
                      ConversionCase{"Rgb24", RgbFormat(&MEDIASUBTYPE_RGB24, 24, 66, 50), 8},
                      ConversionCase{"Rgb555", RgbFormat(&MEDIASUBTYPE_RGB555, 16, 64, 48), 8},
                      ConversionCase{"Rgb565", RgbFormat(&MEDIASUBTYPE_RGB565, 16, 70, 46), 8},
                      ConversionCase{"Iyuv", YuvFormat(&MEDIASUBTYPE_IYUV, MAKEFOURCC('I', 'Y', 'U', 'V'), 64, 48), 6},
                      ConversionCase{"Uyvy", YuvFormat(&MEDIASUBTYPE_UYVY, BI_RGB, 32, 16), 6}),
    [](const ::testing::TestParamInfo<ConversionCase>& c) { return std::string(c.param.label); });

// Frames that do not fit their buffers are not converted: the one output buffer keeps what it held.
TEST_F(RegisteredConverter, InputShorterThanAFrameIsNotConverted) {
    const SourceFormat fmt = RgbFormat(&MEDIASUBTYPE_RGB32, 32, 64, 48);
    // With shortEvery 2, frames 1, 3 and 5 carry only 6144 of their 12288 bytes.
    source->control = {fmt, 6, 2};
    ConnectBoth();
    RunToEnd();
    ExpectStreamFields(fmt.frameBytes);
    const auto samples = renderer->Records();
    ASSERT_EQ(samples.size(), 6u);
    // Steps in pairs: each even frame is converted, and the cut frame after it must leave the
    // buffer exactly as the even frame left it.
    for (std::size_t n = 0; n < samples.size(); n += 2) {
        EXPECT_TRUE(StartsWith(samples[n].buffer, ExpectedYuv420(fmt, static_cast<LONG>(n), samples[n].buffer))) << "frame " << n;
        EXPECT_EQ(samples[n + 1].buffer, samples[n].buffer) << "short frame " << n + 1;
    }
}

TEST_F(RegisteredConverter, OutputBufferSmallerThanTheRgb32FrameIsLeftAsItWas) {
    // Planar input with a sample size of w * h * 2: the RGB32 frame needs twice that.
    const SourceFormat fmt{&MEDIASUBTYPE_IYUV, 16, MAKEFOURCC('I', 'Y', 'U', 'V'), 64, 48, 64 * 48 * 2, 64 * 48 * 3 / 2};
    source->control = {fmt, 4, 0};
    ConnectBoth();
    RunToEnd();
    ExpectStreamFields(fmt.frameBytes);
    const auto samples = renderer->Records();
    ASSERT_EQ(samples.size(), 4u);
    for (const RenderedSample& s : samples) {
        EXPECT_EQ(s.buffer.size(), static_cast<std::size_t>(fmt.sampleSize));
        EXPECT_EQ(s.buffer, samples[0].buffer);
    }
}

TEST_F(RegisteredConverter, InputLongerThanTheOutputBufferIsCutToTheBuffer) {
    // The input type understates its sample size: the output buffer (w * h) is below the I420 frame.
    SourceFormat fmt = RgbFormat(&MEDIASUBTYPE_RGB32, 32, 64, 48);
    // A 3072-byte sample size against a 12288-byte RGB32 frame and a 4608-byte I420 frame. Each
    // length is cut to 3072, and no buffer is converted.
    fmt.sampleSize = 64 * 48;
    source->control = {fmt, 3, 0};
    ConnectBoth();
    RunToEnd();
    ExpectStreamFields(fmt.frameBytes);
    const auto samples = renderer->Records();
    for (const RenderedSample& s : samples) {
        EXPECT_EQ(s.length, fmt.sampleSize);
        EXPECT_EQ(s.buffer, samples[0].buffer);
    }
}

TEST_F(RegisteredConverter, VariableSizeInputTypeGetsNoOutputConnection) {
    SourceFormat fmt = RgbFormat(&MEDIASUBTYPE_RGB32, 32, 64, 48);
    // A sample size of 0 makes the input type variable-size: the input still connects, but the
    // output connection is refused and stays unconnected.
    fmt.sampleSize = 0;
    source->control = {fmt, 3, 0};
    ASSERT_EQ(ConnectInput(), S_OK);
    EXPECT_TRUE(FAILED(ConnectOutput()));
    ComPtr<IPin> peer;
    EXPECT_EQ(converterOut->ConnectedTo(peer.Out()), VFW_E_NOT_CONNECTED);
}

TEST_F(RegisteredConverter, NewInputSizeWhileStoppedReconnectsTheOutput) {
    source->control = {RgbFormat(&MEDIASUBTYPE_RGB32, 32, 64, 48), 3, 0};
    ConnectBoth();
    const SourceFormat larger = RgbFormat(&MEDIASUBTYPE_RGB32, 32, 80, 60);
    // The control changes while the graph is stopped, and Reconnect renegotiates the connected
    // output.
    source->control = {larger, 3, 0};
    ASSERT_EQ(source->Reconnect(), S_OK);
    const CMediaType out = OutputType();
    ASSERT_GE(out.FormatLength(), sizeof(VIDEOINFOHEADER));
    // The output follows the new 80 x 60 size, flipped to top-down, with a sample size of 80 * 60
    // * 4 = 19200 bytes.
    EXPECT_EQ(HEADER(out.Format())->biWidth, 80);
    EXPECT_EQ(HEADER(out.Format())->biHeight, -60);
    EXPECT_EQ(out.GetSampleSize(), static_cast<ULONG>(larger.sampleSize));
    RunToEnd();
    const auto samples = renderer->Records();
    ASSERT_EQ(samples.size(), 3u);
    for (LONG n = 0; n < 3; ++n)
        {
        // Each frame must be converted at the new size.
        const std::vector<BYTE>& got = samples[static_cast<std::size_t>(n)].buffer;
        EXPECT_TRUE(StartsWith(got, ExpectedYuv420(larger, n, got)));
    }
}

// QueryAccept answers S_FALSE for every refusal.
TEST_F(RegisteredConverter, OtherSizesAreAcceptedOnlyWhileStopped) {
    // A stream of 1000 frames; the test never waits for its end and stops the graph itself.
    source->control = {RgbFormat(&MEDIASUBTYPE_RGB32, 32, 64, 48), 1000, 0};
    ConnectBoth();
    CMediaType otherInput, otherOutput, sameHeight;
    ASSERT_EQ(MakeVideoType(RgbFormat(&MEDIASUBTYPE_RGB32, 32, 96, 72), &otherInput), S_OK);
    otherOutput = OutputType();
    // The current output type with only its width changed to 96.
    HEADER(otherOutput.Format())->biWidth = 96;
    sameHeight = OutputType();
    // The current output is top-down (-48), so a positive 48 asks for the bottom-up orientation,
    // which is refused.
    HEADER(sameHeight.Format())->biHeight = 48;

    EXPECT_EQ(converterIn->QueryAccept(&otherInput), S_OK);
    EXPECT_EQ(converterOut->QueryAccept(&sameHeight), S_FALSE);
    // Asked on the output side while stopped: the output is reconnected to its own flipped type.
    EXPECT_EQ(converterOut->QueryAccept(&otherOutput), S_OK);
    // Accepting the 96-wide query does not change the connection, which stays 64 wide.
    EXPECT_EQ(HEADER(OutputType().Format())->biWidth, 64);

    // Once the graph is paused, and again once it is running, both sides refuse the other sizes.
    ASSERT_TRUE(SUCCEEDED(control->Pause()));
    EXPECT_EQ(converterIn->QueryAccept(&otherInput), S_FALSE);
    EXPECT_EQ(converterOut->QueryAccept(&otherOutput), S_FALSE);
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    EXPECT_EQ(converterIn->QueryAccept(&otherInput), S_FALSE);
    EXPECT_EQ(converterOut->QueryAccept(&otherOutput), S_FALSE);
    EXPECT_TRUE(SUCCEEDED(control->Stop()));
}

}  // namespace
}  // namespace colorconv_test
