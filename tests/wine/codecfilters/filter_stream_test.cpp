// The filters' stream path: direct Transform calls for the limits, and the graph source -> vqxEncoder ->
// vqxDecoder -> renderer with the filters found by friendly name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "codec_test_support.h"
#include "mpeg4_stream_scan.h"
#include "test_picture.h"

using codec_test::ConnectedInput;
using codec_test::TopDownI420;
using vqx_test::VideoTypeSpec;
using vqx::codec::CvqxDecoder;
using vqx::codec::CvqxEncoder;

namespace {

class StreamTest : public vqx_test::ComTest {};

// The source's frames: the moving picture, w x h x 3 / 2 bytes each, count of them.
vqx_test::FrameFiller MovingFrames(const vqx::test::MovingPicture& picture, LONG count) {
    // The lambda keeps a reference to picture, which must outlive the source's use of it. It gives
    // -1 (no frame) once index reaches count or when the buffer cannot hold width * height * 3 / 2
    // bytes; otherwise it renders frame index and reports that size.
    return [&picture, count](LONG index, BYTE* data, LONG capacity) -> LONG {
        if (index >= count || capacity < static_cast<LONG>(picture.FrameBytes())) return -1;
        picture.Render(index, data);
        return static_cast<LONG>(picture.FrameBytes());
    };
}

// Decides at the first VOP start code: true only if a visual object sequence start code came
// before it and that VOP is an I-VOP. A stream that starts with an I-VOP but has no sequence
// header gives false, and so does a stream with no VOP.
bool HasHeadersAndIVop(const std::vector<BYTE>& coded) {
    const auto units = vqx::test::ScanStream(coded.data(), coded.size());
    bool vos = false;
    for (const auto& unit : units) {
        if (unit.code == vqx::test::StartCode::VisualObjectSequence) vos = true;
        if (unit.code == vqx::test::StartCode::Vop) return vos && unit.vopType == 'I';
    }
    return false;
}

// The type of the first VOP, or 0 when the scan finds none, as in an empty sample.
char VopType(const std::vector<BYTE>& coded) {
    for (const auto& unit : vqx::test::ScanStream(coded.data(), coded.size()))
        if (unit.code == vqx::test::StartCode::Vop) return unit.vopType;
    return 0;
}

TEST_F(StreamTest, EncoderLeavesAnEmptySyncSampleForAShortInputOrACodedFrameThatDoesNotFit) {
    ConnectedInput<CvqxEncoder> setup(TopDownI420(64, 48));
    ASSERT_EQ(S_OK, setup.connected);
    vqx::test::MovingPicture picture(64, 48);
    // outputs holds one buffer, so each output sample is released before the next is taken. tiny's
    // 16 bytes cannot hold a coded frame.
    codec_test::SamplePool inputs(64 * 48 * 4, 2), outputs(64 * 48 * 4), tiny(16);
    IMediaSample* in = inputs.Sample();
    BYTE* data = nullptr;
    in->GetPointer(&data);
    picture.Render(0, data);
    // Every output of the loop is checked against these times, 1000 to 334333.
    REFERENCE_TIME start = 1000, stop = 334333;
    in->SetTime(&start, &stop);

    struct Case {
        LONG inputBytes;
        codec_test::SamplePool* pool;
    } cases[] = {{64 * 48 * 3 / 2 - 1, &outputs}, {0, &outputs}, {64 * 48 * 3 / 2, &tiny}};
    for (const Case& c : cases) {
        in->SetActualDataLength(c.inputBytes);
        IMediaSample* out = c.pool->Sample();
        // A stale length, so a result of 0 shows that Transform set it.
        out->SetActualDataLength(123);
        EXPECT_EQ(S_OK, setup.filter->Transform(in, out));
        EXPECT_EQ(0, out->GetActualDataLength());
        EXPECT_EQ(S_OK, out->IsSyncPoint());
        REFERENCE_TIME outStart = 0, outStop = 0;
        EXPECT_EQ(S_OK, out->GetTime(&outStart, &outStop));
        EXPECT_EQ(start, outStart);
        EXPECT_EQ(stop, outStop);
        LONGLONG mediaStart = 0, mediaStop = 0;
        EXPECT_EQ(S_OK, out->GetMediaTime(&mediaStart, &mediaStop));
        // The media time's start must equal the sample's start time.
        EXPECT_EQ(start, mediaStart);
        out->Release();
    }
    // After the refusals a whole frame is coded, the first of a new sequence.
    in->SetActualDataLength(64 * 48 * 3 / 2);
    IMediaSample* out = outputs.Sample();
    // The single output buffer is free again because every case released its sample.
    EXPECT_EQ(S_OK, setup.filter->Transform(in, out));
    BYTE* coded = nullptr;
    out->GetPointer(&coded);
    EXPECT_TRUE(HasHeadersAndIVop(std::vector<BYTE>(coded, coded + out->GetActualDataLength())));
    out->Release();
    in->Release();
}

// One frame coded by the encoder's Transform.
std::vector<BYTE> CodeOneFrame(const vqx::test::MovingPicture& picture, int index) {
    // Each call builds a fresh encoder, so the frame is the first of its sequence. The Transform
    // result is not checked here; callers check the bytes with HasHeadersAndIVop.
    ConnectedInput<CvqxEncoder> setup(TopDownI420(picture.Width(), picture.Height()));
    const LONG bytes = static_cast<LONG>(picture.FrameBytes());
    codec_test::SamplePool inputs(bytes), outputs(bytes);
    IMediaSample* in = inputs.Sample();
    IMediaSample* out = outputs.Sample();
    BYTE* data = nullptr;
    in->GetPointer(&data);
    picture.Render(index, data);
    in->SetActualDataLength(bytes);
    setup.filter->Transform(in, out);
    out->GetPointer(&data);
    std::vector<BYTE> coded(data, data + out->GetActualDataLength());
    in->Release();
    out->Release();
    return coded;
}

TEST_F(StreamTest, DecoderDropsDamagedDataAndRefusesAnOutputBufferSmallerThanAPicture) {
    vqx::test::MovingPicture picture(64, 48);
    const std::vector<BYTE> coded = CodeOneFrame(picture, 0);
    ASSERT_TRUE(HasHeadersAndIVop(coded));
    ConnectedInput<CvqxDecoder> setup(codec_test::CodedFrames(64, 48));
    ASSERT_EQ(S_OK, setup.connected);
    const LONG frameBytes = 64 * 48 * vqx::codec::BytesPerPixel(codec_test::DisplayPixelFormat());
    // inputs has 64 spare bytes beyond the coded frame. outputs holds 4 bytes a pixel, enough for
    // any display format, while small is one byte short of a decoded picture in the display
    // format.
    codec_test::SamplePool inputs(static_cast<LONG>(coded.size()) + 64), outputs(64 * 48 * 4), small(frameBytes - 1);
    IMediaSample* in = inputs.Sample();
    BYTE* data = nullptr;
    in->GetPointer(&data);

    // The damaged data keeps the first 4 bytes of the real frame and fills the rest with a
    // constant byte.
    std::vector<BYTE> damaged(coded.size(), 0x5A);
    std::memcpy(damaged.data(), coded.data(), 4);
    std::memcpy(data, damaged.data(), damaged.size());
    in->SetActualDataLength(static_cast<LONG>(damaged.size()));
    IMediaSample* out = outputs.Sample();
    // Damaged data, and then an empty input, are each dropped with S_FALSE.
    EXPECT_EQ(S_FALSE, setup.filter->Transform(in, out));
    in->SetActualDataLength(0);
    EXPECT_EQ(S_FALSE, setup.filter->Transform(in, out));

    std::memcpy(data, coded.data(), coded.size());
    in->SetActualDataLength(static_cast<LONG>(coded.size()));
    IMediaSample* smallOut = small.Sample();
    BYTE* guard = nullptr;
    smallOut->GetPointer(&guard);
    // The whole frame sent into a buffer one byte too small is refused with S_FALSE.
    EXPECT_EQ(S_FALSE, setup.filter->Transform(in, smallOut));
    smallOut->Release();
    // The next whole frame decodes as usual.
    EXPECT_EQ(S_OK, setup.filter->Transform(in, out));
    // A decoded picture fills width * height * bytes per pixel of the display format, for example
    // 64 * 48 * 4 = 12288 at 32 bits.
    EXPECT_EQ(frameBytes, out->GetActualDataLength());
    out->Release();
    in->Release();
}

// A sample without times leaves without them, from either filter.
TEST_F(StreamTest, AnInputSampleWithoutTimesGivesAnOutputSampleWithoutTimes) {
    vqx::test::MovingPicture picture(64, 48);
    const std::vector<BYTE> coded = CodeOneFrame(picture, 0);
    ASSERT_TRUE(HasHeadersAndIVop(coded));
    const LONG frameBytes = static_cast<LONG>(picture.FrameBytes());
    ConnectedInput<CvqxEncoder> encoder(TopDownI420(64, 48));
    ConnectedInput<CvqxDecoder> decoder(codec_test::CodedFrames(64, 48));
    ASSERT_EQ(S_OK, encoder.connected);
    ASSERT_EQ(S_OK, decoder.connected);
    // Each pool has two buffers, and every sample is released before the next case takes one.
    codec_test::SamplePool inputs(64 * 48 * 4, 2), outputs(64 * 48 * 4, 2);

    struct Case {
        const char* filter;
        CTransformFilter* transform;
        std::vector<BYTE> input;
    } cases[] = {{"encoder", encoder.filter.Get(), {}}, {"decoder", decoder.filter.Get(), coded}};
    cases[0].input.resize(static_cast<std::size_t>(frameBytes));
    picture.Render(0, cases[0].input.data());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        IMediaSample* in = inputs.Sample();
        IMediaSample* out = outputs.Sample();
        ASSERT_TRUE(in && out);
        BYTE* data = nullptr;
        in->GetPointer(&data);
        std::memcpy(data, c.input.data(), c.input.size());
        in->SetActualDataLength(static_cast<LONG>(c.input.size()));
        // Clearing both times leaves the input sample with no time at all.
        ASSERT_EQ(S_OK, in->SetTime(nullptr, nullptr));
        EXPECT_EQ(S_OK, c.transform->Transform(in, out));
        EXPECT_GT(out->GetActualDataLength(), 0);
        REFERENCE_TIME start = 0, stop = 0;
        // The output must carry neither sample times nor media times, yet still be a sync point.
        EXPECT_EQ(VFW_E_SAMPLE_TIME_NOT_SET, out->GetTime(&start, &stop));
        LONGLONG mediaStart = 0, mediaStop = 0;
        EXPECT_EQ(VFW_E_MEDIA_TIME_NOT_SET, out->GetMediaTime(&mediaStart, &mediaStop));
        EXPECT_EQ(S_OK, out->IsSyncPoint());
        in->Release();
        out->Release();
    }
}

// blankedBytes is how many leading bytes of each decoded sample must be zero. A rendererSubtype of
// GUID_NULL lets the renderer take any type.
struct PictureCase {
    int width, height;
    int frames;
    long long blankedBytes;
    GUID rendererSubtype;  // GUID_NULL: the decoder's first type
};

// gtest uses this to name a case by its size in its messages.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class GraphTest : public vqx_test::ComTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(GraphTest, EveryFrameDecodesBottomUpInTheDisplayFormatWithItsTimes) {
    const PictureCase& c = GetParam();
    vqx::test::MovingPicture picture(c.width, c.height);
    vqx_test::ComPtr<IBaseFilter> encoder, decoder;
    *encoder.Out() = codec_test::RegisteredFilter(VQX_ENCODER_NAME);
    *decoder.Out() = codec_test::RegisteredFilter(VQX_DECODER_NAME);
    ASSERT_TRUE(encoder && decoder);
    // The source's frames are the moving picture; the filler holds picture by reference, and
    // picture lives until the test ends.
    IBaseFilter* source = codec_test::CreateFrameSource(TopDownI420(c.width, c.height), MovingFrames(picture, c.frames));
    HRESULT hr = S_OK;
    auto* recorder = new codec_test::SampleRecorder(c.rendererSubtype, &hr);
    vqx_test::ComPtr<IBaseFilter> renderer;
    recorder->NonDelegatingQueryInterface(IID_IBaseFilter, renderer.OutVoid());

    codec_test::TestGraph graph;
    ASSERT_EQ(S_OK, graph.Add(source, L"source"));
    ASSERT_EQ(S_OK, graph.Add(encoder.Get(), VQX_ENCODER_NAME));
    ASSERT_EQ(S_OK, graph.Add(decoder.Get(), VQX_DECODER_NAME));
    ASSERT_EQ(S_OK, graph.Add(renderer.Get(), L"renderer"));
    ASSERT_EQ(S_OK, graph.Connect(source, encoder.Get()));
    ASSERT_EQ(S_OK, graph.Connect(encoder.Get(), decoder.Get()));
    ASSERT_EQ(S_OK, graph.Connect(decoder.Get(), renderer.Get()));
    // With no subtype asked for, the renderer connects with the decoder's first offered type,
    // RGB32; otherwise it connects with the subtype it asked for.
    const GUID connected = *recorder->ConnectedType().Subtype();
    EXPECT_TRUE(IsEqualGUID(connected, IsEqualGUID(c.rendererSubtype, GUID_NULL) ? MEDIASUBTYPE_RGB32 : c.rendererSubtype));
    // The graph holds its own reference, so the test's reference is dropped here.
    source->Release();
    ASSERT_TRUE(graph.RunToCompletion(120000));

    const auto format = codec_test::DisplayPixelFormat();
    // Sample sizes follow the display's format, not the connected subtype.
    const long long frameBytes = vqx::codec::DecodedFrameBytes(c.width, c.height, format);
    const auto samples = recorder->TakeRecords();
    ASSERT_EQ(static_cast<size_t>(c.frames), samples.size());
    std::vector<std::uint8_t> frame(picture.FrameBytes());
    // Starts high and keeps the lowest PSNR over all frames, which must stay above 28 dB.
    double worst = 99;
    for (int i = 0; i < c.frames; ++i) {
        const auto& s = samples[static_cast<size_t>(i)];
        ASSERT_EQ(frameBytes, static_cast<long long>(s.data.size())) << i;
        EXPECT_TRUE(s.syncPoint);
        EXPECT_TRUE(s.hasTime);
        // Frame i spans i * 333333 to (i + 1) * 333333, so frame 2 runs from 666666 to 999999.
        EXPECT_EQ(i * 333333LL, s.start);
        EXPECT_EQ((i + 1) * 333333LL, s.stop);
        // A bottom-up output puts the blanked bottom rows at the start of the buffer.
        EXPECT_TRUE(std::all_of(s.data.begin(), s.data.begin() + c.blankedBytes, [](BYTE b) { return b == 0; }));

        picture.Render(i, frame.data());
        worst = std::min(worst, codec_test::DecodedPicturePsnr(frame.data(), s.data.data(), c.width, c.height, format));
    }
    std::printf("%dx%d format %d: lowest PSNR %.2f dB over %d frames\n", c.width, c.height, static_cast<int>(format),
                worst, c.frames);
    EXPECT_GT(worst, 28.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GraphTest,
                         ::testing::Values(PictureCase{800, 608, 20, 25600, GUID_NULL},
                                           PictureCase{1920, 1088, 6, 61440, GUID_NULL},
                                           PictureCase{640, 480, 12, 0, GUID_NULL},
                                           // The picture stays in the display's format whatever type connected.
                                           PictureCase{640, 480, 4, 0, MEDIASUBTYPE_RGB565}),
                         [](const auto& row) {
                             // Gives names such as 800x608; the second 640x480 row gets a suffix
                             // so that the two names differ.
                             return std::to_string(row.param.width) + "x" + std::to_string(row.param.height) +
                                    (IsEqualGUID(row.param.rendererSubtype, GUID_NULL) ? "" : "ToRgb565Renderer");
                         });

// Runs source -> vqxEncoder -> recorder of coded frames; before frame changeAt (if any) the source sets the
// bit rate through the encoder's property set.
std::vector<codec_test::RecordedSample> CodeThroughTheEncoder(REFERENCE_TIME frameTime, LONG frames, LONG changeAt,
                                                               UINT32* rateAfter) {
    vqx::test::MovingPicture picture(320, 240);
    vqx_test::ComPtr<IBaseFilter> encoder;
    *encoder.Out() = codec_test::RegisteredFilter(VQX_ENCODER_NAME);
    vqx_test::ComPtr<IKsPropertySet> props;
    // Any failure gives an empty result, which the callers' size checks catch.
    if (!encoder || FAILED(encoder->QueryInterface(IID_IKsPropertySet, props.OutVoid()))) return {};
    IKsPropertySet* propSet = props.Get();
    auto moving = MovingFrames(picture, frames);
    VideoTypeSpec format = TopDownI420(320, 240);
    format.frameTime = frameTime;
    // The filler runs as the source makes frames, so the rate is set while streaming, just before
    // frame changeAt is rendered; a changeAt of -1 never matches. propSet is a raw pointer that
    // props keeps alive for the whole run.
    IBaseFilter* source = codec_test::CreateFrameSource(format, [moving, propSet, changeAt](LONG index, BYTE* data, LONG capacity) {
        if (index == changeAt) {
            UINT32 rate = 4000000;
            propSet->Set(vqxEncoderPropSet, 0, nullptr, 0, &rate, sizeof(rate));
        }
        return moving(index, data, capacity);
    });
    HRESULT hr = S_OK;
    auto* recorder = new codec_test::SampleRecorder(FOURCCMap(kFourccMp4v), &hr);
    vqx_test::ComPtr<IBaseFilter> renderer;
    recorder->NonDelegatingQueryInterface(IID_IBaseFilter, renderer.OutVoid());
    codec_test::TestGraph graph;
    graph.Add(source, L"source");
    graph.Add(encoder.Get(), VQX_ENCODER_NAME);
    graph.Add(renderer.Get(), L"renderer");
    // Released after Add because the graph holds its own reference, so source stays usable for
    // Connect.
    source->Release();
    if (graph.Connect(source, encoder.Get()) != S_OK || graph.Connect(encoder.Get(), renderer.Get()) != S_OK ||
        !graph.RunToCompletion(60000))
        return {};
    // Reads back the rate the encoder holds once the run has ended.
    if (rateAfter) props->Get(vqxEncoderPropSet, 0, nullptr, 0, rateAfter, sizeof(*rateAfter), nullptr);
    return recorder->TakeRecords();
}

TEST_F(StreamTest, ABitRateSetWhileStreamingStartsANewCodedSequence) {
    constexpr LONG kFrames = 20;
    constexpr LONG kChangeAt = 3;
    UINT32 rate = 0;
    // Frames are 333333 apart, and the rate changes before frame 3.
    const auto samples = CodeThroughTheEncoder(333333, kFrames, kChangeAt, &rate);
    ASSERT_EQ(static_cast<size_t>(kFrames), samples.size());
    for (LONG i = 0; i < kFrames; ++i) {
        const auto& s = samples[static_cast<size_t>(i)];
        // I-VOP distance 8 at 30 frames/s, counted again from the restart.
        const bool intra = i < kChangeAt ? i % 8 == 0 : (i - kChangeAt) % 8 == 0;
        // Before the change only frame 0 is an I-VOP. From frame 3 on, I-VOPs fall at 3, 11 and
        // 19; for example, (11 - 3) % 8 == 0.
        EXPECT_EQ(intra ? 'I' : 'P', VopType(s.data)) << i;
        EXPECT_EQ(intra, HasHeadersAndIVop(s.data)) << i;
        // Every coded sample is marked as a sync point, P-VOPs included.
        EXPECT_TRUE(s.syncPoint);
        EXPECT_EQ(i * 333333LL, s.start);
    }
    EXPECT_EQ(4000000u, rate);
}

// frameTime is the source's time per frame in 100 ns units; distance is the I-VOP spacing expected
// from it.
struct KeyFrameCase {
    REFERENCE_TIME frameTime;
    int distance;
};

class KeyFrameTest : public vqx_test::ComTest, public ::testing::WithParamInterface<KeyFrameCase> {};

TEST_P(KeyFrameTest, IVopDistanceFollowsTheInputFrameTime) {
    constexpr LONG kFrames = 11;
    // A changeAt of -1 leaves the rate alone.
    const auto samples = CodeThroughTheEncoder(GetParam().frameTime, kFrames, -1, nullptr);
    ASSERT_EQ(static_cast<size_t>(kFrames), samples.size());
    for (LONG i = 0; i < kFrames; ++i) {
        // With distance 5, frames 0, 5 and 10 are I-VOPs; with distance 1, all 11 frames are.
        const bool intra = i % GetParam().distance == 0;
        EXPECT_EQ(intra ? 'I' : 'P', VopType(samples[static_cast<size_t>(i)].data)) << i;
        EXPECT_EQ(intra, HasHeadersAndIVop(samples[static_cast<size_t>(i)].data)) << i;
    }
}

// 4 frames/s: every VOP an I-VOP; 8: every fifth; a negative frame time: every eighth.
INSTANTIATE_TEST_SUITE_P(FrameTimes, KeyFrameTest,
                         ::testing::Values(KeyFrameCase{2500000, 1}, KeyFrameCase{1250000, 5},
                                           KeyFrameCase{-333333, 8}));

}  // namespace

namespace {

TEST_F(StreamTest, ANewInputSizeWhileStoppedReconnectsTheOutputWithTheNewSize) {
    vqx_test::ComPtr<IBaseFilter> encoder;
    *encoder.Out() = codec_test::RegisteredFilter(VQX_ENCODER_NAME);
    ASSERT_TRUE(encoder);
    // Sources with no frames, since only their types matter here.
    auto none = [](LONG, BYTE*, LONG) { return -1L; };
    IBaseFilter* small = codec_test::CreateFrameSource(TopDownI420(320, 240), none);
    IBaseFilter* large = codec_test::CreateFrameSource(TopDownI420(640, 480), none);
    HRESULT hr = S_OK;
    auto* recorder = new codec_test::SampleRecorder(FOURCCMap(kFourccMp4v), &hr);
    vqx_test::ComPtr<IBaseFilter> renderer;
    recorder->NonDelegatingQueryInterface(IID_IBaseFilter, renderer.OutVoid());
    codec_test::TestGraph graph;
    graph.Add(small, L"small");
    graph.Add(large, L"large");
    graph.Add(encoder.Get(), VQX_ENCODER_NAME);
    graph.Add(renderer.Get(), L"renderer");
    ASSERT_EQ(S_OK, graph.Connect(small, encoder.Get()));
    ASSERT_EQ(S_OK, graph.Connect(encoder.Get(), renderer.Get()));
    // At first the renderer's type follows the small source.
    EXPECT_EQ(320, HEADER(recorder->ConnectedType().Format())->biWidth);

    // As a source does before it reconnects with a new size: asks the connected input first.
    IPin* input = codec_test::FirstPin(encoder.Get(), PINDIR_INPUT);
    IPin* smallOut = codec_test::FirstPin(small, PINDIR_OUTPUT);
    CMediaType largeType;
    vqx_test::MakeVideoType(TopDownI420(640, 480), &largeType);
    // The encoder, stopped and connected, accepts the new size before anything is disconnected.
    EXPECT_EQ(S_OK, input->QueryAccept(&largeType));
    ASSERT_EQ(S_OK, graph.Graph()->Disconnect(smallOut));
    ASSERT_EQ(S_OK, graph.Graph()->Disconnect(input));
    ASSERT_EQ(S_OK, graph.Connect(large, encoder.Get()));  // the output follows from CompleteConnect
    // The renderer's type after the input's reconnection, copied for the checks.
    const CMediaType reconnected = recorder->ConnectedType();
    ASSERT_TRUE(reconnected.Format());
    EXPECT_EQ(640, HEADER(reconnected.Format())->biWidth);
    EXPECT_EQ(480, HEADER(reconnected.Format())->biHeight);
    EXPECT_EQ(kFourccMp4v, HEADER(reconnected.Format())->biCompression);
    // Drops the pin references from FirstPin and the sources' references from CreateFrameSource.
    input->Release();
    smallOut->Release();
    small->Release();
    large->Release();
}

}  // namespace
