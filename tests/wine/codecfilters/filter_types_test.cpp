// Media types, property set and the refusals of the two filters, called directly (their registration and COM
// plumbing: tests/wine/conformance).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "codec_test_support.h"
#include "device_lookup.h"
#include "scripted_filter_graph.h"
#include "test_picture.h"

using codec_test::CodedFrames;
using codec_test::ConnectedInput;
using codec_test::OwnedFilter;
using codec_test::TopDownI420;
using vqx::codec::CvqxDecoder;
using vqx::codec::CvqxEncoder;

namespace {

constexpr HRESULT kSetUnsupported = static_cast<HRESULT>(0x80070492);
constexpr HRESULT kIdUnsupported = static_cast<HRESULT>(0x80070490);
constexpr DWORD kXvid = 0x44495658;

class CodecFilterTest : public vqx_test::ComTest {};

// One media type offered to both filters' CheckInputType, with the answer each filter must give.
// formatBytes is the length of the format buffer, which decides how many palette entries it can
// hold beyond the 88-byte VIDEOINFOHEADER.
struct InputTypeCase {
    const char* name;
    GUID formatType;
    GUID majorType;
    ULONG formatBytes;
    LONG height;
    WORD bitCount;
    DWORD clrUsed;
    DWORD compression;
    HRESULT encoderResult;
    HRESULT decoderResult;
};

// The subtype is IYUV and the width 800 for every row. The header is filled only when the buffer
// holds a whole VIDEOINFOHEADER, so the 80-byte row leaves it unset; palette bytes past the header
// are never written.
void MakeInputType(const InputTypeCase& c, CMediaType* type) {
    type->InitMediaType();
    type->SetType(&c.majorType);
    type->SetFormatType(&c.formatType);
    type->SetSubtype(&MEDIASUBTYPE_IYUV);
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type->AllocFormatBuffer(c.formatBytes));
    if (c.formatBytes >= sizeof(VIDEOINFOHEADER)) {
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biWidth = 800;
        info->bmiHeader.biHeight = c.height;
        info->bmiHeader.biBitCount = c.bitCount;
        info->bmiHeader.biClrUsed = c.clrUsed;
        info->bmiHeader.biCompression = c.compression;
    }
}

class InputTypeTest : public vqx_test::ComTest, public ::testing::WithParamInterface<InputTypeCase> {};

TEST_P(InputTypeTest, EachFilterAnswersWithItsCode) {
    CMediaType type;
    MakeInputType(GetParam(), &type);
    OwnedFilter<CvqxEncoder> encoder;
    OwnedFilter<CvqxDecoder> decoder;
    // Each filter is a separate instance made directly, without a graph.
    EXPECT_EQ(GetParam().encoderResult, encoder->CheckInputType(&type));
    EXPECT_EQ(GetParam().decoderResult, decoder->CheckInputType(&type));
}

// The refusal most rows expect; the VideoInfo2 row instead expects E_INVALIDARG from both filters.
constexpr HRESULT kNo = VFW_E_TYPE_NOT_ACCEPTED;
// The palette rows pair biClrUsed with a buffer length: 92 is 88 + 4, room for one 4-byte entry;
// 96 holds two; 88 + 1024 holds 256; and 88 + 1028 holds 257. The encoder refuses several of these
// that the decoder accepts.
INSTANTIATE_TEST_SUITE_P(
    Types, InputTypeTest,
    ::testing::Values(
        InputTypeCase{"VideoInfo2", FORMAT_VideoInfo2, MEDIATYPE_Video, 88, 608, 32, 0, kFourccMp4v, E_INVALIDARG, E_INVALIDARG},
        InputTypeCase{"Audio", FORMAT_VideoInfo, MEDIATYPE_Audio, 88, 608, 32, 0, kFourccMp4v, kNo, kNo},
        InputTypeCase{"ShortFormat", FORMAT_VideoInfo, MEDIATYPE_Video, 80, 608, 32, 0, kFourccMp4v, kNo, kNo},
        InputTypeCase{"TopDownI420", FORMAT_VideoInfo, MEDIATYPE_Video, 88, -608, 32, 0, BI_RGB, S_OK, kNo},
        InputTypeCase{"Mp4v", FORMAT_VideoInfo, MEDIATYPE_Video, 88, 608, 32, 0, kFourccMp4v, S_OK, S_OK},
        InputTypeCase{"Xvid", FORMAT_VideoInfo, MEDIATYPE_Video, 88, 608, 32, 0, kXvid, S_OK, kNo},
        InputTypeCase{"TwoColoursAt32Bits", FORMAT_VideoInfo, MEDIATYPE_Video, 96, 608, 32, 2, kFourccMp4v, kNo, S_OK},
        InputTypeCase{"OneColourWithoutItsEntry", FORMAT_VideoInfo, MEDIATYPE_Video, 88, 608, 32, 1, kFourccMp4v, kNo, S_OK},
        InputTypeCase{"OneColourWithItsEntry", FORMAT_VideoInfo, MEDIATYPE_Video, 92, 608, 32, 1, kFourccMp4v, S_OK, S_OK},
        InputTypeCase{"FullPaletteAt8Bits", FORMAT_VideoInfo, MEDIATYPE_Video, 88 + 1024, 608, 8, 256, kFourccMp4v, S_OK, S_OK},
        InputTypeCase{"PaletteTooLargeAt8Bits", FORMAT_VideoInfo, MEDIATYPE_Video, 88 + 1028, 608, 8, 257, kFourccMp4v, kNo, S_OK}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CodecFilterTest, PropertySetTakesExactlyFourBytesOfItsOwnSet) {
    OwnedFilter<CvqxEncoder> encoder;
    // The filter class itself provides IKsPropertySet, so no interface reference is taken.
    IKsPropertySet* props = encoder.Get();
    BYTE data[8] = {};
    DWORD returned = 0;
    UINT32 rate = 0;
    // Before any Set the rate is 8000000, returned as exactly 4 bytes.
    ASSERT_EQ(S_OK, props->Get(vqxEncoderPropSet, 0, nullptr, 0, &rate, 4, &returned));
    EXPECT_EQ(8000000u, rate);
    EXPECT_EQ(4u, returned);

    const UINT32 newRate = 2000000;
    std::memcpy(data, &newRate, 4);
    // Lengths of 5 and 3, another property set, and null data are all refused, and the rate is
    // still 8000000 afterwards.
    EXPECT_EQ(kSetUnsupported, props->Set(vqxEncoderPropSet, 0, nullptr, 0, data, 5));
    EXPECT_EQ(kSetUnsupported, props->Set(vqxEncoderPropSet, 0, nullptr, 0, data, 3));
    EXPECT_EQ(kSetUnsupported, props->Set(AMPROPSETID_Pin, 0, nullptr, 0, data, 4));
    EXPECT_EQ(kSetUnsupported, props->Set(vqxEncoderPropSet, 0, nullptr, 0, nullptr, 4));
    ASSERT_EQ(S_OK, props->Get(vqxEncoderPropSet, 0, nullptr, 0, &rate, 4, nullptr));
    EXPECT_EQ(8000000u, rate);

    // Before any connection the coder cannot start (0 x 0), but the rate is kept; any id does.
    EXPECT_EQ(S_OK, props->Set(vqxEncoderPropSet, 7, nullptr, 0, data, 4));
    // The id given to Get differs from the one given to Set, and Get still reads the new rate of
    // 2000000.
    ASSERT_EQ(S_OK, props->Get(vqxEncoderPropSet, 3, nullptr, 0, &rate, 4, nullptr));
    EXPECT_EQ(newRate, rate);

    BYTE sentinel[8];
    std::memset(sentinel, 0xAB, sizeof(sentinel));
    // A Get refused for a 3-byte buffer or for a foreign set leaves the buffer untouched, as the
    // 0xAB check shows.
    EXPECT_EQ(kSetUnsupported, props->Get(vqxEncoderPropSet, 0, nullptr, 0, sentinel, 3, &returned));
    EXPECT_EQ(kSetUnsupported, props->Get(AMPROPSETID_Pin, 0, nullptr, 0, sentinel, 4, &returned));
    EXPECT_EQ(0xAB, sentinel[0]);
    DWORD support = 0x55;
    // QuerySupported is refused and leaves support as it was.
    EXPECT_EQ(kIdUnsupported, props->QuerySupported(vqxEncoderPropSet, 0, &support));
    EXPECT_EQ(0x55u, support);
}

TEST_F(CodecFilterTest, EncoderOutputTypeIsTheInputTypeAsMp4vBottomUp) {
    ConnectedInput<CvqxEncoder> setup(TopDownI420(800, 608));
    ASSERT_EQ(S_OK, setup.connected);
    CMediaType out;
    ASSERT_EQ(S_OK, setup.filter->GetMediaType(0, &out));
    EXPECT_EQ(1128u, out.FormatLength());
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(out.Format());
    EXPECT_EQ(800, info->bmiHeader.biWidth);
    // The height turns positive: the top-down input gives a bottom-up output.
    EXPECT_EQ(608, info->bmiHeader.biHeight);
    EXPECT_EQ(kFourccMp4v, info->bmiHeader.biCompression);
    // 800 * 608 * 4 = 1945600, the same 4 bytes a pixel as the input type.
    EXPECT_EQ(1945600u, info->bmiHeader.biSizeImage);
    EXPECT_EQ(333333, info->AvgTimePerFrame);
    EXPECT_TRUE(IsRectEmpty(&info->rcSource) && IsRectEmpty(&info->rcTarget));
    EXPECT_TRUE(IsEqualGUID(*out.Subtype(), FOURCCMap(kFourccMp4v)));
    EXPECT_TRUE(out.IsFixedSize());
    EXPECT_EQ(1945600u, out.GetSampleSize());
    EXPECT_TRUE(out.IsTemporalCompressed());
    CMediaType none;
    // Only position 0 exists; 1 gives no more items, and a negative position is invalid.
    EXPECT_EQ(VFW_S_NO_MORE_ITEMS, setup.filter->GetMediaType(1, &none));
    EXPECT_EQ(E_INVALIDARG, setup.filter->GetMediaType(-1, &none));
    CMediaType in;
    vqx_test::MakeVideoType(TopDownI420(800, 608), &in);
    EXPECT_EQ(S_OK, setup.filter->CheckTransform(&in, &out));
    CMediaType audio(out);
    audio.SetType(&MEDIATYPE_Audio);
    // An output type switched to audio is refused, even with a valid input.
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, setup.filter->CheckTransform(&in, &audio));
}

// One output position of the decoder and the RGB type expected there.
struct DecoderTypeCase {
    int position;
    DWORD compression;
    WORD bitCount;
    DWORD masks[3];
    GUID subtype;
    DWORD imageBytes;  // at 800 x 608
};

class DecoderOutputTypeTest : public vqx_test::ComTest, public ::testing::WithParamInterface<DecoderTypeCase> {};

TEST_P(DecoderOutputTypeTest, PositionGivesItsRgbType) {
    ConnectedInput<CvqxDecoder> setup(CodedFrames(800, 608));
    ASSERT_EQ(S_OK, setup.connected);
    const DecoderTypeCase& c = GetParam();
    CMediaType out;
    ASSERT_EQ(S_OK, setup.filter->GetMediaType(c.position, &out));
    ASSERT_EQ(1128u, out.FormatLength());
    const auto* info = reinterpret_cast<const VIDEOINFO*>(out.Format());
    EXPECT_EQ(c.compression, info->bmiHeader.biCompression);
    EXPECT_EQ(c.bitCount, info->bmiHeader.biBitCount);
    EXPECT_EQ(c.imageBytes, info->bmiHeader.biSizeImage);
    EXPECT_EQ(40u, info->bmiHeader.biSize);
    EXPECT_EQ(1, info->bmiHeader.biPlanes);
    EXPECT_EQ(608, info->bmiHeader.biHeight);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.masks[i], info->dwBitMasks[i]);
    EXPECT_TRUE(IsEqualGUID(*out.Subtype(), c.subtype));
    EXPECT_FALSE(out.IsTemporalCompressed());
    EXPECT_EQ(c.imageBytes, out.GetSampleSize());
}

// Image sizes are 800 * 608 times 4, 3 and 2 bytes: 1945600, 1459200 and 972800. The two 16-bit
// types carry their channel masks.
INSTANTIATE_TEST_SUITE_P(
    Positions, DecoderOutputTypeTest,
    ::testing::Values(DecoderTypeCase{0, BI_RGB, 32, {0, 0, 0}, MEDIASUBTYPE_RGB32, 1945600},
                      DecoderTypeCase{1, BI_RGB, 24, {0, 0, 0}, MEDIASUBTYPE_RGB24, 1459200},
                      DecoderTypeCase{2, BI_BITFIELDS, 16, {0xF800, 0x07E0, 0x001F}, MEDIASUBTYPE_RGB565, 972800},
                      DecoderTypeCase{3, BI_BITFIELDS, 16, {0x7C00, 0x03E0, 0x001F}, MEDIASUBTYPE_RGB555, 972800}));

TEST_F(CodecFilterTest, DecoderOffersFourTypesAndChecksSizesOnlyWhileStopped) {
    ConnectedInput<CvqxDecoder> setup(CodedFrames(800, 608));
    ASSERT_EQ(S_OK, setup.connected);
    CMediaType none;
    // Positions 0 to 3 are the four types, so 4 is past the end.
    EXPECT_EQ(VFW_S_NO_MORE_ITEMS, setup.filter->GetMediaType(4, &none));
    EXPECT_EQ(E_INVALIDARG, setup.filter->GetMediaType(-1, &none));

    CMediaType in, same, other;
    vqx_test::MakeVideoType(CodedFrames(800, 608), &in);
    ASSERT_EQ(S_OK, setup.filter->GetMediaType(0, &same));
    vqx_test::MakeVideoType(CodedFrames(1280, 720), &other);
    EXPECT_EQ(S_OK, setup.filter->CheckTransform(&in, &same));
    // Paused, the decoder still accepts its current size but refuses 1280 x 720 for the same
    // output.
    ASSERT_EQ(S_OK, setup.graph.Control()->Pause());
    EXPECT_EQ(S_OK, setup.filter->CheckTransform(&in, &same));
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, setup.filter->CheckTransform(&other, &same));
    // Stops the graph so the test ends with the filter stopped.
    setup.graph.Control()->Stop();
}

TEST_F(CodecFilterTest, EncoderRefusesANewSizeUnlessStoppedWithAnOutputToReconnect) {
    ConnectedInput<CvqxEncoder> setup(TopDownI420(800, 608));
    ASSERT_EQ(S_OK, setup.connected);
    CMediaType out, other;
    ASSERT_EQ(S_OK, setup.filter->GetMediaType(0, &out));
    vqx_test::MakeVideoType(TopDownI420(1280, 720), &other);
    ASSERT_EQ(S_OK, setup.graph.Control()->Pause());
    // Paused, the new size is refused.
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, setup.filter->CheckTransform(&other, &out));
    setup.graph.Control()->Stop();
    // Stopped, but with the output unconnected nothing can be reconnected.
    const CMediaType before = setup.filter->GetPin(1)->CurrentMediaType();
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, setup.filter->CheckTransform(&other, &out));
    EXPECT_TRUE(setup.filter->GetPin(1)->CurrentMediaType() == before) << "the output pin's type is left";
}

// Encoder with both pins connected, in a graph whose Reconnect is scripted.
TEST_F(CodecFilterTest, EncoderTakesANewSizeOnlyWhenStoppedAndTheReconnectionOfItsOutputSucceeds) {
    ConnectedInput<CvqxEncoder> setup(TopDownI420(320, 240));
    ASSERT_EQ(S_OK, setup.connected);
    HRESULT hr = S_OK;
    auto* recorder = new codec_test::SampleRecorder(FOURCCMap(kFourccMp4v), &hr);
    vqx_test::ComPtr<IBaseFilter> renderer;
    recorder->NonDelegatingQueryInterface(IID_IBaseFilter, renderer.OutVoid());
    setup.graph.Add(renderer.Get(), L"renderer");
    // The output now goes to a recorder of coded frames, so a new input size needs that connection
    // redone.
    ASSERT_EQ(S_OK, setup.graph.Connect(setup.filter.Base(), renderer.Get()));
    vqx_test::ComPtr<IPin> rendererIn;
    *rendererIn.Out() = codec_test::FirstPin(renderer.Get(), PINDIR_INPUT);
    CMediaType out = setup.filter->GetPin(1)->CurrentMediaType();
    CMediaType other;
    vqx_test::MakeVideoType(TopDownI420(640, 480), &other);

    for (const HRESULT answer : {S_OK, E_FAIL}) {
        SCOPED_TRACE(answer);
        // The scripted graph answers Reconnect with answer and records the call, the pin, and the
        // type the output held at that moment.
        vqx_test::ScriptedFilterGraph scripted(answer, setup.filter->GetPin(1));
        vqx_test::ScriptedGraphJoin join(setup.filter.Base(), &scripted, setup.graph.Graph(), L"filter");
        // CheckTransform's answer follows the reconnection's: S_OK when it succeeds, a refusal
        // when it fails. In both cases the output is reconnected exactly once, toward the
        // renderer's input.
        EXPECT_EQ(answer == S_OK ? S_OK : VFW_E_TYPE_NOT_ACCEPTED, setup.filter->CheckTransform(&other, &out));
        ASSERT_EQ(1, scripted.reconnectCalls);
        EXPECT_EQ(rendererIn.Get(), scripted.reconnectedPin) << "the pin connected to the output";
        EXPECT_TRUE(scripted.watchedType == other) << "the output takes the input type before the reconnection";
    }
    vqx_test::ScriptedFilterGraph scripted(S_OK, setup.filter->GetPin(1));
    vqx_test::ScriptedGraphJoin join(setup.filter.Base(), &scripted, setup.graph.Graph(), L"filter");
    // Pauses the filter directly rather than through the graph. Paused, the new size is refused
    // before any Reconnect is tried.
    ASSERT_EQ(S_OK, setup.filter.Base()->Pause());
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, setup.filter->CheckTransform(&other, &out)) << "paused";
    EXPECT_EQ(0, scripted.reconnectCalls);
    EXPECT_EQ(S_OK, setup.filter.Base()->Stop());
}

// Encoder connected from a source of 320 x 240 to a renderer; the input then let go, a second source of 640 x 480
// beside the first. The encoder's pins, the renderer's and the output's type are kept for the checks.
class EncoderInputChange : public CodecFilterTest {
protected:
    // Connects 320 x 240 through the encoder to the recorder, adds a frameless 640 x 480 source
    // and gathers the pins. It then disconnects only the input side, so the output stays
    // connected.
    void SetUp() override {
        CodecFilterTest::SetUp();
        setup = std::make_unique<ConnectedInput<CvqxEncoder>>(TopDownI420(320, 240));
        ASSERT_EQ(S_OK, setup->connected);
        HRESULT hr = S_OK;
        auto* recorder = new codec_test::SampleRecorder(FOURCCMap(kFourccMp4v), &hr);
        recorder->NonDelegatingQueryInterface(IID_IBaseFilter, renderer.OutVoid());
        ASSERT_EQ(S_OK, setup->graph.Add(renderer.Get(), L"renderer"));
        ASSERT_EQ(S_OK, setup->graph.Connect(setup->filter.Base(), renderer.Get()));
        *large.Out() = codec_test::CreateFrameSource(TopDownI420(640, 480), [](LONG, BYTE*, LONG) { return -1L; });
        ASSERT_EQ(S_OK, setup->graph.Add(large.Get(), L"large"));
        *smallOut.Out() = codec_test::FirstPin(setup->source, PINDIR_OUTPUT);
        *largeOut.Out() = codec_test::FirstPin(large.Get(), PINDIR_OUTPUT);
        *input.Out() = codec_test::FirstPin(setup->filter.Base(), PINDIR_INPUT);
        *rendererIn.Out() = codec_test::FirstPin(renderer.Get(), PINDIR_INPUT);
        // A raw pointer into the encoder, valid while setup holds the filter.
        output = setup->filter->GetPin(1);
        // The output's type as connected, which ExpectOutputAsConnected compares against.
        connectedOutput = output->CurrentMediaType();
        vqx_test::MakeVideoType(TopDownI420(640, 480), &largeType);
        ASSERT_EQ(S_OK, setup->graph.Graph()->Disconnect(smallOut.Get()));
        ASSERT_EQ(S_OK, setup->graph.Graph()->Disconnect(input.Get()));
    }
    // Clears the raw output pointer and drops every pin and filter reference before setup, which
    // owns the graph and the encoder, is destroyed. All of this happens before the base TearDown
    // runs.
    void TearDown() override {
        output = nullptr;
        rendererIn.Reset();
        input.Reset();
        largeOut.Reset();
        smallOut.Reset();
        large.Reset();
        renderer.Reset();
        setup.reset();
        CodecFilterTest::TearDown();
    }
    // The output still connected to the renderer with the type it had.
    void ExpectOutputAsConnected() {
        vqx_test::ComPtr<IPin> peer;
        ASSERT_EQ(S_OK, output->ConnectedTo(peer.Out()));
        EXPECT_EQ(rendererIn.Get(), peer.Get());
        EXPECT_TRUE(output->CurrentMediaType() == connectedOutput);
    }

    std::unique_ptr<ConnectedInput<CvqxEncoder>> setup;
    vqx_test::ComPtr<IBaseFilter> renderer, large;
    vqx_test::ComPtr<IPin> smallOut, largeOut, input, rendererIn;
    CBasePin* output = nullptr;
    CMediaType connectedOutput, largeType;
};

// The input connects with a new size first; only then is the output reconnected, through the same pin as when
// the connected input is asked for a new size.
TEST_F(EncoderInputChange, ANewSizeReconnectsThePinConnectedToTheOutputAndItsAnswerDecidesTheConnection) {
    // E_FAIL runs first because its failed connection leaves the input free for the S_OK attempt;
    // after that attempt the input stays connected.
    for (const HRESULT answer : {E_FAIL, S_OK}) {
        SCOPED_TRACE(answer);
        vqx_test::ScriptedFilterGraph scripted(answer, output);
        vqx_test::ScriptedGraphJoin join(setup->filter.Base(), &scripted, setup->graph.Graph(), L"filter");
        // Connecting the input with the new size makes the encoder reconnect its output once, with
        // the new input type already on it.
        const HRESULT connected = largeOut->Connect(input.Get(), nullptr);
        ASSERT_EQ(1, scripted.reconnectCalls);
        EXPECT_EQ(rendererIn.Get(), scripted.reconnectedPin) << "the pin connected to the output";
        EXPECT_TRUE(scripted.watchedType == largeType) << "the output takes the input type before the reconnection";
        if (answer == S_OK) {
            EXPECT_EQ(S_OK, connected);
            continue;
        }
        // After a refused reconnection the input stays unconnected, and the output keeps its peer
        // and its type.
        EXPECT_TRUE(FAILED(connected));
        vqx_test::ComPtr<IPin> peer;
        EXPECT_EQ(VFW_E_NOT_CONNECTED, input->ConnectedTo(peer.Out()));
        ExpectOutputAsConnected();
    }
}

// A new size that was only asked about, or whose reconnection failed, leaves nothing behind: the input then
// connects with the size of the output's connection without any reconnection.
TEST_F(EncoderInputChange, ANewSizeAskedOrRefusedLeavesTheOutputAsItWasConnected) {
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "asked" : "refused");
        vqx_test::ScriptedFilterGraph scripted(E_FAIL, output);
        vqx_test::ScriptedGraphJoin join(setup->filter.Base(), &scripted, setup->graph.Graph(), L"filter");
        // asked only calls QueryAccept; refused makes a connection whose reconnection the script
        // fails.
        if (asked)
            EXPECT_EQ(S_OK, input->QueryAccept(&largeType));
        else
            EXPECT_TRUE(FAILED(largeOut->Connect(input.Get(), nullptr)));
        ExpectOutputAsConnected();
        const int calls = scripted.reconnectCalls;
        // The old size connects without any new Reconnect call, since the output's type still
        // matches it.
        EXPECT_EQ(S_OK, smallOut->Connect(input.Get(), nullptr));
        EXPECT_EQ(calls, scripted.reconnectCalls);
        ExpectOutputAsConnected();
        // Frees the input again so the next pass starts from the same state.
        ASSERT_EQ(S_OK, setup->graph.Graph()->Disconnect(smallOut.Get()));
        ASSERT_EQ(S_OK, setup->graph.Graph()->Disconnect(input.Get()));
    }
}

}  // namespace
