// The converter's type negotiation and buffer sizing, called directly on a filter made in this process.
#include <cstring>
#include <string>

#include "color_conv_filter.h"
#include "converter_graph.h"
#include "core/pixel_conversions.h"
#include "scripted_filter_graph.h"

namespace colorconv_test {
namespace {

using vqx_test::ComPtr;

// A fixture that adds one in-process converter to the graph of ConverterGraph. Tests call the
// converter's negotiation methods directly through `filter`, while the graph sees it as an
// IBaseFilter. Later fixtures build on this SetUp.
class Negotiation : public ConverterGraph {
protected:
    void SetUp() override {
        ConverterGraph::SetUp();
        HRESULT hr = S_OK;
        // CreateInstance is called with no outer object. The result is cast to the concrete class
        // so the tests can reach CheckInputType, GetMediaType, CheckTransform and DecideBufferSize
        // directly.
        filter = static_cast<CvqxColorConv*>(CvqxColorConv::CreateInstance(nullptr, &hr));
        ASSERT_NE(filter, nullptr);
        // This reference in converterFilter keeps the object alive, so the raw `filter` pointer
        // stays valid only while converterFilter holds it.
        ASSERT_EQ(filter->NonDelegatingQueryInterface(IID_IBaseFilter, converterFilter.OutVoid()), S_OK);
        AddConverter(converterFilter.Get());
    }
    // The ASSERT below sits in a void helper, so a failure only returns from the helper. A caller
    // in SetUp has to wrap it in ASSERT_NO_FATAL_FAILURE to stop, as Reconnection does.
    void ConnectSource(const SourceFormat& fmt) {
        source->control = {fmt, 1, 0};
        ASSERT_EQ(ConnectInput(), S_OK);
    }

    CvqxColorConv* filter = nullptr;  // owned through converterFilter
};

// --- CheckInputType ---------------------------------------------------------------------------------

struct InputCase {
    const char* label;
    const GUID* major;
    const GUID* format;
    const GUID* subtype;
    // Length of the format block to allocate. The bitmap header is written only when this is at
    // least sizeof(VIDEOINFOHEADER).
    ULONG formatBytes;
    WORD bitCount;
    DWORD compression;
    HRESULT expected;
};

// Built on ComTest alone, with no graph, so CheckInputType judges the type by itself with nothing
// connected.
class InputType : public vqx_test::ComTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputType, AnswersAsTheTableSays) {
    const InputCase& c = GetParam();
    HRESULT hr = S_OK;
    // keep holds the only counted reference, so the filter is released when the test body ends.
    ComPtr<IBaseFilter> keep;
    auto* filter = static_cast<CvqxColorConv*>(CvqxColorConv::CreateInstance(nullptr, &hr));
    ASSERT_EQ(filter->NonDelegatingQueryInterface(IID_IBaseFilter, keep.OutVoid()), S_OK);
    CMediaType type;
    type.SetType(c.major);
    type.SetFormatType(c.format);
    type.SetSubtype(c.subtype);
    // The block is allocated at exactly formatBytes. ShortBlock and NoBlock leave no room for a
    // header, so the header stays unwritten below and the filter has to refuse them by length.
    BYTE* block = type.AllocFormatBuffer(c.formatBytes);
    if (c.formatBytes >= sizeof(VIDEOINFOHEADER)) {
        BITMAPINFOHEADER* header = HEADER(block);
        header->biSize = sizeof(BITMAPINFOHEADER);
        // The size is 64x48 in every row; only the bit count and the compression change between
        // cases.
        header->biWidth = 64;
        header->biHeight = 48;
        header->biBitCount = c.bitCount;
        header->biCompression = c.compression;
    }
    EXPECT_EQ(filter->CheckInputType(&type), c.expected);
}

// FOURCC codes used as biCompression in the YUV rows.
constexpr DWORD kIyuv = MAKEFOURCC('I', 'Y', 'U', 'V');
constexpr DWORD kUyvy = MAKEFOURCC('U', 'Y', 'V', 'Y');
constexpr ULONG kVih = sizeof(VIDEOINFOHEADER);
const GUID* const kVideo = &MEDIATYPE_Video;
const GUID* const kVi = &FORMAT_VideoInfo;

// Format types other than FORMAT_VideoInfo give E_INVALIDARG, while a non-video major type with
// VideoInfo gives VFW_E_TYPE_NOT_ACCEPTED. Acceptance follows the header's bit count and
// compression, not the subtype: an RGB32 subtype with 16 bits and the UYVY code passes, while
// RGB32 with 8 bits fails. BI_BITFIELDS, 8-bit RGB, 12-bit IYUV and a YUY2 code are refused, as is
// any block shorter than a VIDEOINFOHEADER; a longer VIDEOINFO block is accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, InputType,
    ::testing::Values(
        InputCase{"Rgb32", kVideo, kVi, &MEDIASUBTYPE_RGB32, kVih, 32, BI_RGB, S_OK},
        InputCase{"Rgb24", kVideo, kVi, &MEDIASUBTYPE_RGB24, kVih, 24, BI_RGB, S_OK},
        InputCase{"Rgb555", kVideo, kVi, &MEDIASUBTYPE_RGB555, kVih, 16, BI_RGB, S_OK},
        InputCase{"Rgb565", kVideo, kVi, &MEDIASUBTYPE_RGB565, kVih, 16, BI_RGB, S_OK},
        InputCase{"IyuvWithFourcc", kVideo, kVi, &MEDIASUBTYPE_IYUV, kVih, 16, kIyuv, S_OK},
        InputCase{"UyvyWithFourcc", kVideo, kVi, &MEDIASUBTYPE_UYVY, kVih, 16, kUyvy, S_OK},
        InputCase{"SubtypeAndBitCountNotMatched", kVideo, kVi, &MEDIASUBTYPE_RGB32, kVih, 16, kUyvy, S_OK},
        InputCase{"LongerVideoInfo", kVideo, kVi, &MEDIASUBTYPE_RGB32, sizeof(VIDEOINFO), 32, BI_RGB, S_OK},
        InputCase{"WaveFormat", &MEDIATYPE_Audio, &FORMAT_WaveFormatEx, &MEDIASUBTYPE_RGB32, kVih, 32, BI_RGB,
                  E_INVALIDARG},
        InputCase{"VideoWithWaveFormat", kVideo, &FORMAT_WaveFormatEx, &MEDIASUBTYPE_RGB32, kVih, 32, BI_RGB,
                  E_INVALIDARG},
        InputCase{"VideoInfo2", kVideo, &FORMAT_VideoInfo2, &MEDIASUBTYPE_RGB32, kVih, 32, BI_RGB, E_INVALIDARG},
        InputCase{"Audio", &MEDIATYPE_Audio, kVi, &MEDIASUBTYPE_RGB32, kVih, 32, BI_RGB, VFW_E_TYPE_NOT_ACCEPTED},
        InputCase{"ShortBlock", kVideo, kVi, &MEDIASUBTYPE_RGB32, kVih - 1, 32, BI_RGB, VFW_E_TYPE_NOT_ACCEPTED},
        InputCase{"NoBlock", kVideo, kVi, &MEDIASUBTYPE_RGB32, 0, 32, BI_RGB, VFW_E_TYPE_NOT_ACCEPTED},
        InputCase{"Rgb8", kVideo, kVi, &MEDIASUBTYPE_RGB8, kVih, 8, BI_RGB, VFW_E_TYPE_NOT_ACCEPTED},
        InputCase{"Yuy2", kVideo, kVi, &MEDIASUBTYPE_YUY2, kVih, 16, BI_RGB, VFW_E_TYPE_NOT_ACCEPTED},
        InputCase{"IyuvWith12Bits", kVideo, kVi, &MEDIASUBTYPE_IYUV, kVih, 12, kIyuv, VFW_E_TYPE_NOT_ACCEPTED},
        InputCase{"Rgb32With8Bits", kVideo, kVi, &MEDIASUBTYPE_RGB32, kVih, 8, BI_RGB, VFW_E_TYPE_NOT_ACCEPTED},
        InputCase{"Bitfields", kVideo, kVi, &MEDIASUBTYPE_RGB565, kVih, 16, BI_BITFIELDS, VFW_E_TYPE_NOT_ACCEPTED},
        InputCase{"Yuy2Fourcc", kVideo, kVi, &MEDIASUBTYPE_IYUV, kVih, 16, MAKEFOURCC('Y', 'U', 'Y', '2'),
                  VFW_E_TYPE_NOT_ACCEPTED}),
    [](const ::testing::TestParamInfo<InputCase>& c) { return std::string(c.param.label); });

// --- GetMediaType -----------------------------------------------------------------------------------

struct OfferCase {
    const char* label;
    SourceFormat input;
    // The subtype that the output offer must carry for this input.
    const GUID* offered;
};

class Offer : public Negotiation, public ::testing::WithParamInterface<OfferCase> {};

// The offer at position 0 is compared field by field, and then byte by byte, with the type the
// source connected with.
TEST_P(Offer, IsTheFlippedInputTypeWithTheOtherSubtype) {
    const SourceFormat& fmt = GetParam().input;
    ConnectSource(fmt);
    CMediaType input;
    // Rebuilds, from the same SourceFormat, the input type the source offered, to serve as the
    // reference for the comparisons below.
    ASSERT_EQ(MakeVideoType(fmt, &input), S_OK);

    CMediaType offered;
    ASSERT_EQ(filter->GetMediaType(0, &offered), S_OK);
    EXPECT_TRUE(IsEqualGUID(offered.majortype, MEDIATYPE_Video));
    EXPECT_TRUE(IsEqualGUID(offered.subtype, *GetParam().offered));
    EXPECT_TRUE(IsEqualGUID(offered.formattype, FORMAT_VideoInfo));
    EXPECT_TRUE(offered.IsTemporalCompressed());
    // Fixed size and sample size are copied from the input type, not recomputed for the offered
    // subtype. For the Iyuv row, the RGB32 offer keeps the input's sample size.
    EXPECT_EQ(offered.IsFixedSize(), input.IsFixedSize());
    EXPECT_EQ(offered.GetSampleSize(), input.GetSampleSize());
    // The offered block is a full VIDEOINFO even when the input's block is shorter, and the bytes
    // past the VIDEOINFOHEADER must be zero.
    ASSERT_EQ(offered.FormatLength(), sizeof(VIDEOINFO));
    // The input's block with the height negated, then zeros.
    HEADER(input.Format())->biHeight = -fmt.height;
    // Comparing the whole VIDEOINFOHEADER also shows that the offer keeps the input's bit count
    // and compression in its header. For 640x480 the offered biHeight is -480; for TopDownRgb32,
    // an input height of -48 gives 48.
    EXPECT_EQ(std::memcmp(offered.Format(), input.Format(), sizeof(VIDEOINFOHEADER)), 0);
    // ASSERT stops at the first non-zero byte, and the streamed index tells which byte it was.
    for (ULONG i = sizeof(VIDEOINFOHEADER); i < sizeof(VIDEOINFO); ++i) ASSERT_EQ(offered.Format()[i], 0) << i;

    CMediaType none;
    // Only position 0 exists: position 1 is past the end, and a negative position is refused as an
    // argument error.
    EXPECT_EQ(filter->GetMediaType(1, &none), VFW_S_NO_MORE_ITEMS);
    EXPECT_EQ(filter->GetMediaType(-1, &none), E_INVALIDARG);
}

// RGB inputs are offered IYUV and YUV inputs are offered RGB32; every row except Rgb32 uses 64x48.
INSTANTIATE_TEST_SUITE_P(
    Subtypes, Offer,
    ::testing::Values(
        OfferCase{"Rgb32", RgbFormat(&MEDIASUBTYPE_RGB32, 32, 640, 480), &MEDIASUBTYPE_IYUV},
        OfferCase{"Rgb24", RgbFormat(&MEDIASUBTYPE_RGB24, 24, 64, 48), &MEDIASUBTYPE_IYUV},
        OfferCase{"Rgb555", RgbFormat(&MEDIASUBTYPE_RGB555, 16, 64, 48), &MEDIASUBTYPE_IYUV},
        OfferCase{"Rgb565", RgbFormat(&MEDIASUBTYPE_RGB565, 16, 64, 48), &MEDIASUBTYPE_IYUV},
        OfferCase{"TopDownRgb32", RgbFormat(&MEDIASUBTYPE_RGB32, 32, 64, -48), &MEDIASUBTYPE_IYUV},
        OfferCase{"Iyuv", SourceFormat{&MEDIASUBTYPE_IYUV, 16, kIyuv, 64, 48, 64 * 48 * 2, 64 * 48 * 3 / 2},
                  &MEDIASUBTYPE_RGB32},
        OfferCase{"Uyvy", SourceFormat{&MEDIASUBTYPE_UYVY, 16, kUyvy, 64, 48, 64 * 48 * 2, 64 * 48 * 2},
                  &MEDIASUBTYPE_RGB32}),
    [](const ::testing::TestParamInfo<OfferCase>& c) { return std::string(c.param.label); });

// --- CheckTransform, input connected, output not ------------------------------------------------------

struct TransformCase {
    const char* label;
    // The width, height and bit count are written into the offered header before the check, and
    // formatBytes is the block's new length.
    LONG width;
    LONG height;
    WORD bitCount;
    const GUID* major;
    ULONG formatBytes;
    HRESULT expected;
};

class Transform : public Negotiation, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(Transform, AcceptsTheFlippedTypeAndNothingElseWithoutAConnectedOutput) {
    const TransformCase& c = GetParam();
    // The input is connected at 64x48 RGB32 and the output is left unconnected.
    ConnectSource(RgbFormat(&MEDIASUBTYPE_RGB32, 32, 64, 48));
    CMediaType out;
    // The test starts from the filter's own offer. The Flipped row therefore checks the offer
    // unchanged (64, -48, 32 bits), and each other row changes one field.
    ASSERT_EQ(filter->GetMediaType(0, &out), S_OK);
    out.SetType(c.major);
    HEADER(out.Format())->biWidth = c.width;
    HEADER(out.Format())->biHeight = c.height;
    HEADER(out.Format())->biBitCount = c.bitCount;
    // ReallocFormatBuffer keeps the leading bytes, so the header written above survives. Cutting
    // the block to sizeof(VIDEOINFOHEADER) is still accepted; one byte less is not.
    out.ReallocFormatBuffer(c.formatBytes);
    AM_MEDIA_TYPE connected{};
    // The input side is the type the input pin actually connected with. CMediaType copies it, so
    // the AM_MEDIA_TYPE's format block can be freed at once.
    ASSERT_EQ(converterIn->ConnectionMediaType(&connected), S_OK);
    const CMediaType in(connected);
    FreeMediaType(connected);
    EXPECT_EQ(filter->CheckTransform(&in, &out), c.expected);
}

// Without a connected output, the only type accepted is video with the input's width and bit count
// and the input's height negated; 64x48 unflipped is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, Transform,
    ::testing::Values(
        TransformCase{"Flipped", 64, -48, 32, kVideo, sizeof(VIDEOINFO), S_OK},
        TransformCase{"FlippedShortBlock", 64, -48, 32, kVideo, kVih, S_OK},
        TransformCase{"SameHeight", 64, 48, 32, kVideo, sizeof(VIDEOINFO), VFW_E_TYPE_NOT_ACCEPTED},
        TransformCase{"OtherWidth", 80, -48, 32, kVideo, sizeof(VIDEOINFO), VFW_E_TYPE_NOT_ACCEPTED},
        TransformCase{"OtherHeight", 64, -60, 32, kVideo, sizeof(VIDEOINFO), VFW_E_TYPE_NOT_ACCEPTED},
        TransformCase{"OtherBitCount", 64, -48, 12, kVideo, sizeof(VIDEOINFO), VFW_E_TYPE_NOT_ACCEPTED},
        TransformCase{"Audio", 64, -48, 32, &MEDIATYPE_Audio, sizeof(VIDEOINFO), VFW_E_TYPE_NOT_ACCEPTED},
        TransformCase{"BlockTooShort", 64, -48, 32, kVideo, kVih - 1, VFW_E_TYPE_NOT_ACCEPTED}),
    [](const ::testing::TestParamInfo<TransformCase>& c) { return std::string(c.param.label); });

// Even against the filter's own offer, an input type with FORMAT_VideoInfo2 is refused.
TEST_F(Negotiation, TransformRefusesAnInputTypeWithoutVideoInfo) {
    ConnectSource(RgbFormat(&MEDIASUBTYPE_RGB32, 32, 64, 48));
    CMediaType out;
    ASSERT_EQ(filter->GetMediaType(0, &out), S_OK);
    CMediaType in;
    ASSERT_EQ(MakeVideoType(RgbFormat(&MEDIASUBTYPE_RGB32, 32, 64, 48), &in), S_OK);
    in.SetFormatType(&FORMAT_VideoInfo2);
    EXPECT_EQ(filter->CheckTransform(&in, &out), VFW_E_TYPE_NOT_ACCEPTED);
}

// --- CheckTransform, both sides connected: another size by a reconnection of the output -------------------

class Reconnection : public Negotiation {
protected:
    // Both sides are connected at 64x48 RGB32. otherInput is a 96x72 RGB32 type to try as a new
    // input, and currentOutput is the output's type at this point.
    void SetUp() override {
        Negotiation::SetUp();
        // ConnectSource asserts inside a helper, so its fatal failure has to be caught here or
        // SetUp would carry on.
        ASSERT_NO_FATAL_FAILURE(ConnectSource(RgbFormat(&MEDIASUBTYPE_RGB32, 32, 64, 48)));
        ASSERT_EQ(ConnectOutput(), S_OK);
        ASSERT_EQ(MakeVideoType(RgbFormat(&MEDIASUBTYPE_RGB32, 32, 96, 72), &otherInput), S_OK);
        currentOutput = OutputType();
    }
    CMediaType otherInput, currentOutput;
};

// With both sides connected and the filter stopped, a new input size makes CheckTransform ask the
// graph to reconnect the downstream pin. S_OK from the graph gives S_OK, and any failure gives
// VFW_E_TYPE_NOT_ACCEPTED.
TEST_F(Reconnection, OutputHoldsTheInputTypeWhenTheGraphIsAskedAndItsAnswerDecides) {
    for (const HRESULT answer : {S_OK, E_FAIL}) {
        SCOPED_TRACE(answer);
        // A fresh scripted graph is made on each pass, so reconnectCalls counts only that pass;
        // the join lasts until the pass ends.
        vqx_test::ScriptedFilterGraph scripted(answer, filter->GetPin(1));
        vqx_test::ScriptedGraphJoin join(converterFilter.Get(), &scripted, graph.Get(), L"converter");
        EXPECT_EQ(filter->CheckTransform(&otherInput, &currentOutput), answer == S_OK ? S_OK : VFW_E_TYPE_NOT_ACCEPTED);
        ASSERT_EQ(scripted.reconnectCalls, 1);
        EXPECT_EQ(scripted.reconnectedPin, rendererIn.Get()) << "the pin connected to the output";
        // watchedType is the output pin's type at the moment the reconnection was requested, and
        // it must already be the new input type.
        EXPECT_TRUE(scripted.watchedType == otherInput) << "the output's type is the input type before it";
    }
}

// Until the graph has reconnected the output, the output holds the input type: the same subtype on both
// sides, so frames leave as packed YUV words.
TEST_F(Reconnection, OutputHoldingTheInputTypeGivesPackedYuvWords) {
    {
        // The inner block ends the scripted join before RunToEnd, so the run goes through the real
        // graph. The scripted graph answered S_OK without reconnecting anything.
        vqx_test::ScriptedFilterGraph later(S_OK, filter->GetPin(1));
        vqx_test::ScriptedGraphJoin join(converterFilter.Get(), &later, graph.Get(), L"converter");
        ASSERT_EQ(filter->CheckTransform(&otherInput, &currentOutput), S_OK);
    }
    // The source still sends its 64x48 RGB32 frame, so one sample of 64*48*4 = 12288 bytes is
    // expected.
    RunToEnd();
    const auto samples = renderer->Records();
    ASSERT_EQ(samples.size(), 1u);
    std::vector<BYTE> frame = Picture(0, 64 * 48 * 4);
    std::vector<BYTE> expected(64 * 48 * 4);
    // The expected bytes come from the converter's own RGB32-to-packed-YUV routine applied to the
    // same picture. kConverted shows the routine itself succeeded before its output is used.
    ASSERT_EQ(vqx::colorconv::ConvertRgb32ToPackedYuv({64, 48}, frame.data(), frame.size(), expected.data(),
                                                      expected.size()),
              vqx::colorconv::kConverted);
    EXPECT_EQ(samples[0].buffer, expected);
}

// Neither a paused filter nor a stopped one with no downstream pin asks the graph for anything,
// and both refuse the new size.
TEST_F(Reconnection, NoReconnectionUnlessStoppedOrWithoutDownstreamPin) {
    vqx_test::ScriptedFilterGraph scripted(S_OK, filter->GetPin(1));
    vqx_test::ScriptedGraphJoin join(converterFilter.Get(), &scripted, graph.Get(), L"converter");
    ASSERT_EQ(converterFilter->Pause(), S_OK);
    EXPECT_EQ(filter->CheckTransform(&otherInput, &currentOutput), VFW_E_TYPE_NOT_ACCEPTED);
    ASSERT_EQ(converterFilter->Stop(), S_OK);
    // Both ends of the output link are disconnected, so the output has no pin left to reconnect.
    ASSERT_EQ(converterOut->Disconnect(), S_OK);
    ASSERT_EQ(rendererIn->Disconnect(), S_OK);
    EXPECT_EQ(filter->CheckTransform(&otherInput, &currentOutput), VFW_E_TYPE_NOT_ACCEPTED);
    EXPECT_EQ(scripted.reconnectCalls, 0);
    // On neither refusal was the output's type overwritten with the input type.
    EXPECT_FALSE(filter->GetPin(1)->CurrentMediaType() == otherInput) << "nothing changed";
}

// The input let go and connected again from the source with another size: the output follows once the input
// holds the new type, through the pin connected to it.
class InputChange : public Reconnection {
protected:
    // Takes the output's connected type before disconnecting the input, and leaves the output
    // connected to the renderer.
    void SetUp() override {
        Reconnection::SetUp();
        connectedOutput = filter->GetPin(1)->CurrentMediaType();
        DisconnectInput();
    }
    // Both pins of the link are disconnected, the source's output first, so neither keeps the
    // other as a peer.
    void DisconnectInput() {
        ASSERT_EQ(sourceOut->Disconnect(), S_OK);
        ASSERT_EQ(converterIn->Disconnect(), S_OK);
    }
    // Returns the result instead of asserting, so tests can expect a failed connection. A null
    // type lets the pins negotiate from the source's offer.
    HRESULT ConnectSourceOf(const SourceFormat& fmt) {
        source->control = {fmt, 1, 0};
        return sourceOut->Connect(converterIn.Get(), nullptr);
    }
    // The output still connected to the renderer with the type it had.
    void ExpectOutputAsConnected() {
        ComPtr<IPin> peer;
        ASSERT_EQ(converterOut->ConnectedTo(peer.Out()), S_OK);
        EXPECT_EQ(peer.Get(), rendererIn.Get());
        EXPECT_TRUE(filter->GetPin(1)->CurrentMediaType() == connectedOutput);
    }
    CMediaType connectedOutput;
};

TEST_F(InputChange, ANewSizeReconnectsThePinConnectedToTheOutputAndItsAnswerDecidesTheConnection) {
    // E_FAIL runs first because it leaves the input unconnected, which is the state the S_OK pass
    // starts from. The S_OK pass leaves the input connected, and nothing disconnects it
    // afterwards.
    for (const HRESULT answer : {E_FAIL, S_OK}) {
        SCOPED_TRACE(answer);
        vqx_test::ScriptedFilterGraph scripted(answer, filter->GetPin(1));
        vqx_test::ScriptedGraphJoin join(converterFilter.Get(), &scripted, graph.Get(), L"converter");
        const HRESULT connected = ConnectSourceOf(RgbFormat(&MEDIASUBTYPE_RGB32, 32, 96, 72));
        ASSERT_EQ(scripted.reconnectCalls, 1);
        EXPECT_EQ(scripted.reconnectedPin, rendererIn.Get()) << "the pin connected to the output";
        // The type the output held at the reconnection equals the 96x72 type that MakeVideoType
        // built in SetUp.
        EXPECT_TRUE(scripted.watchedType == otherInput) << "the output takes the input type before the reconnection";
        if (answer == S_OK) {
            EXPECT_EQ(connected, S_OK);
            continue;
        }
        // When the graph refuses, the whole connection fails: the input stays unconnected, and the
        // output keeps its peer and its old type.
        EXPECT_TRUE(FAILED(connected));
        ComPtr<IPin> peer;
        EXPECT_EQ(converterIn->ConnectedTo(peer.Out()), VFW_E_NOT_CONNECTED);
        ExpectOutputAsConnected();
    }
}

// A new size that was only asked about, or whose reconnection failed, leaves nothing behind: the input then
// connects with the size of the output's connection without any reconnection.
TEST_F(InputChange, ANewSizeAskedOrRefusedLeavesTheOutputAsItWasConnected) {
    // Both passes use a graph that refuses reconnection. Each pass ends by disconnecting the
    // input, so the next one starts from the SetUp state.
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "asked" : "refused");
        vqx_test::ScriptedFilterGraph scripted(E_FAIL, filter->GetPin(1));
        vqx_test::ScriptedGraphJoin join(converterFilter.Get(), &scripted, graph.Get(), L"converter");
        // "asked" only queries the input pin, which accepts 96x72 even though the scripted graph
        // would refuse the reconnection; "refused" tries a real connection, and that connection
        // fails.
        if (asked)
            EXPECT_EQ(converterIn->QueryAccept(&otherInput), S_OK);
        else
            EXPECT_TRUE(FAILED(ConnectSourceOf(RgbFormat(&MEDIASUBTYPE_RGB32, 32, 96, 72))));
        ExpectOutputAsConnected();
        // The count is taken after the first step, so the check below covers only the 64x48
        // connection.
        const int calls = scripted.reconnectCalls;
        // 64x48 matches the output's connection, so the input connects without any reconnection
        // call.
        EXPECT_EQ(ConnectSourceOf(RgbFormat(&MEDIASUBTYPE_RGB32, 32, 64, 48)), S_OK);
        EXPECT_EQ(scripted.reconnectCalls, calls);
        ExpectOutputAsConnected();
        DisconnectInput();
    }
}

// --- DecideBufferSize -----------------------------------------------------------------------------

// An allocator that records what it was asked for and answers as told.
class FakeAllocator : public IMemAllocator {
public:
    // The HRESULT that SetProperties returns; a failing value is returned before `actual` is
    // written.
    HRESULT result = S_OK;
    LONG buffersGiven = -1;  // -1: as asked
    // -1 likewise gives the asked cbBuffer; any other value replaces it with this many bytes.
    LONG bytesGiven = -1;
    // The last request, recorded even when SetProperties fails and zeroed until the first call.
    ALLOCATOR_PROPERTIES asked{};

    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The allocator lives on the test's stack, so its counts are fixed values and no Release ever
    // frees it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override {
        asked = *request;
        if (FAILED(result)) return result;
        *actual = *request;
        if (buffersGiven >= 0) actual->cBuffers = buffersGiven;
        if (bytesGiven >= 0) actual->cbBuffer = bytesGiven;
        return result;
    }
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
    STDMETHODIMP Commit() override { return E_NOTIMPL; }
    STDMETHODIMP Decommit() override { return E_NOTIMPL; }
    STDMETHODIMP GetBuffer(IMediaSample**, REFERENCE_TIME*, REFERENCE_TIME*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP ReleaseBuffer(IMediaSample*) override { return E_NOTIMPL; }
};

struct BufferCase {
    const char* label;
    LONG sampleSize;  // of the input type; 0: variable size
    HRESULT allocatorResult;
    LONG buffersGiven;
    LONG bytesGiven;
    HRESULT expected;
};

class Buffers : public Negotiation, public ::testing::WithParamInterface<BufferCase> {};

// The request asks for 5 buffers of 77 bytes with alignment 16 and prefix 8. The filter must
// instead ask for one buffer of the input's sample size and pass the alignment and prefix through.
TEST_P(Buffers, OneBufferOfTheInputSampleSize) {
    const BufferCase& c = GetParam();
    SourceFormat fmt = RgbFormat(&MEDIASUBTYPE_RGB32, 32, 64, 48);
    fmt.sampleSize = c.sampleSize;
    ConnectSource(fmt);
    FakeAllocator allocator;
    allocator.result = c.allocatorResult;
    allocator.buffersGiven = c.buffersGiven;
    allocator.bytesGiven = c.bytesGiven;
    ALLOCATOR_PROPERTIES request{5, 77, 16, 8};
    EXPECT_EQ(filter->DecideBufferSize(&allocator, &request), c.expected);
    // With a variable-size input the call fails, and what the allocator was asked is not checked.
    if (c.sampleSize > 0) {
        EXPECT_EQ(allocator.asked.cBuffers, 1);
        EXPECT_EQ(allocator.asked.cbBuffer, c.sampleSize);
        EXPECT_EQ(allocator.asked.cbAlign, 16);
        EXPECT_EQ(allocator.asked.cbPrefix, 8);
    }
}

// Bytes in one 64x48 RGB32 frame: 64*48*4 = 12288.
constexpr LONG kFrame = 64 * 48 * 4;

// Extra buffers or extra bytes are accepted, and an allocator failure passes through unchanged. No
// buffer, a 12287-byte buffer or a variable-size input gives E_FAIL.
INSTANTIATE_TEST_SUITE_P(
    Table, Buffers,
    ::testing::Values(BufferCase{"AsAsked", kFrame, S_OK, -1, -1, S_OK},
                      BufferCase{"MoreThanAsked", kFrame, S_OK, 3, kFrame + 100, S_OK},
                      BufferCase{"AllocatorFails", kFrame, VFW_E_BADALIGN, -1, -1, VFW_E_BADALIGN},
                      BufferCase{"NoBuffer", kFrame, S_OK, 0, -1, E_FAIL},
                      BufferCase{"SmallerBuffer", kFrame, S_OK, -1, kFrame - 1, E_FAIL},
                      BufferCase{"VariableSizeInput", 0, S_OK, -1, -1, E_FAIL}),
    [](const ::testing::TestParamInfo<BufferCase>& c) { return std::string(c.param.label); });

// Without an input connection there is no sample size to ask for.
TEST_F(Negotiation, NoBufferWithoutAnInputConnection) {
    FakeAllocator allocator;
    ALLOCATOR_PROPERTIES request{1, 0, 1, 0};
    EXPECT_EQ(filter->DecideBufferSize(&allocator, &request), E_FAIL);
    // asked stays zero-initialized while the request has cBuffers 1, so a 0 here shows
    // SetProperties never ran.
    EXPECT_EQ(allocator.asked.cBuffers, 0) << "the allocator is not asked";
}

}  // namespace
}  // namespace colorconv_test
