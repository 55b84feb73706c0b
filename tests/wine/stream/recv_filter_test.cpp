// The receive filter: its property set, interfaces and media types.
#include <gtest/gtest.h>

#include <cstring>

#include "filters/test_filters.h"
#include "graph_support.h"
#include "record_calls.h"
#include "vqxDataFilters.h"

#include <dvdmedia.h>

namespace stream_test {
namespace {

// Exercises the receive filter through its output pin: the settings record over IKsPropertySet and
// IvqxDataRecv, the video type that IAMStreamConfig and the type enumeration build from that
// record, type acceptance, and its behaviour connected to renderers in a test graph.
// DefaultSettings is the record a new filter must hold byte for byte, its address copied with the
// terminating NUL (14 characters plus NUL). The fixture takes each interface from the first output
// pin; most cases change the record, then read it back and check the format derived from it.
// ShortAllocator and its renderer probe buffer negotiation.
RecvSettings DefaultSettings() {
    RecvSettings settings{};
    std::memcpy(settings.address, "239.192.19.100", 15);
    settings.port = 20487;
    settings.multicast = 1;
    settings.frameRate = 30;
    settings.width = 1280;
    settings.height = 720;
    settings.dataType = 3;
    settings.bitCount = 32;
    settings.acceptVideo = 0;
    return settings;
}

// Every interface comes from the pin; the first case shows the filter hands out the same objects.
class RecvFilterTest : public vqx_test::ComTest {
protected:
    void SetUp() override {
        ComTest::SetUp();
        ASSERT_EQ(CreateFilter(CLSID_vqxDataRecv, filter.Out()), S_OK);
        ASSERT_EQ(FirstPin(filter.Get(), PINDIR_OUTPUT, pin.Out()), S_OK);
        ASSERT_EQ(pin->QueryInterface(IID_IKsPropertySet, properties.OutVoid()), S_OK);
        ASSERT_EQ(pin->QueryInterface(IID_IvqxDataRecv, control.OutVoid()), S_OK);
        ASSERT_EQ(pin->QueryInterface(IID_IAMStreamConfig, config.OutVoid()), S_OK);
    }
    // Released in reverse order of acquisition.
    void TearDown() override {
        config.Reset();
        control.Reset();
        properties.Reset();
        pin.Reset();
        filter.Reset();
        ComTest::TearDown();
    }
    // Also checks that Get reports the full record size as the bytes returned.
    RecvSettings Current() {
        RecvSettings settings{};
        DWORD returned = 0;
        EXPECT_EQ(properties->Get(vqxDataRecvPropSet, 0, nullptr, 0, &settings, sizeof settings, &returned), S_OK);
        EXPECT_EQ(returned, sizeof(RecvSettings));
        return settings;
    }
    // Set's buffer parameter is non-const, hence the const_cast.
    HRESULT Apply(const RecvSettings& settings) {
        return properties->Set(vqxDataRecvPropSet, 0, nullptr, 0, const_cast<RecvSettings*>(&settings),
                               sizeof settings);
    }
    // GetFormat hands out a task-allocated type; it is copied into a CMediaType and the original
    // freed.
    CMediaType Format() {
        AM_MEDIA_TYPE* type = nullptr;
        EXPECT_EQ(config->GetFormat(&type), S_OK);
        CMediaType copy(*type);
        DeleteMediaType(type);
        return copy;
    }

    // The pin's type enumeration offers `type` first.
    void ExpectOffered(const CMediaType& type) {
        ComPtr<IEnumMediaTypes> types;
        ASSERT_EQ(pin->EnumMediaTypes(types.Out()), S_OK);
        AM_MEDIA_TYPE* offered = nullptr;
        // Only the first type of the enumeration is compared.
        ASSERT_EQ(types->Next(1, &offered, nullptr), S_OK);
        EXPECT_TRUE(CMediaType(*offered) == type);
        DeleteMediaType(offered);
    }

    ComPtr<IBaseFilter> filter;
    ComPtr<IPin> pin;
    ComPtr<IKsPropertySet> properties;
    ComPtr<IvqxDataRecv> control;
    ComPtr<IAMStreamConfig> config;
};

TEST_F(RecvFilterTest, TheFilterHandsOutThePinsInterfaces) {
    const IID* ids[] = {&IID_IAMStreamConfig, &IID_IKsPropertySet, &IID_ISpecifyPropertyPages, &IID_IvqxDataRecv};
    for (const IID* id : ids) {
        ComPtr<IUnknown> fromFilter, fromPin;
        ASSERT_EQ(filter->QueryInterface(*id, fromFilter.OutVoid()), S_OK);
        ASSERT_EQ(pin->QueryInterface(*id, fromPin.OutVoid()), S_OK);
        // Equal pointers show that the filter hands out the pin's own interface pointers.
        EXPECT_EQ(fromFilter.Get(), fromPin.Get());
    }
}

TEST_F(RecvFilterTest, StartsWithItsDefaults) {
    // The default record, byte for byte.
    EXPECT_TRUE(SameBytes(Current(), DefaultSettings()));
    const CMediaType type = Format();
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.Format());
    EXPECT_TRUE(IsEqualGUID(*type.Subtype(), FOURCCMap(MAKEFOURCC('M', 'P', '4', 'V'))));
    EXPECT_TRUE(IsEqualGUID(*type.FormatType(), FORMAT_VideoInfo));
    EXPECT_EQ(type.FormatLength(), 1128u);
    EXPECT_EQ(info->bmiHeader.biBitCount, 32);
    // 1280 × 720 at 32 bits gives 1280 × 720 × 4 = 3686400 bytes.
    EXPECT_EQ(info->bmiHeader.biSizeImage, 3686400u);
    // 30 fps gives 10,000,000 / 30 = 333333 in 100-ns units.
    EXPECT_EQ(info->AvgTimePerFrame, 333333);
    EXPECT_TRUE(type.IsFixedSize());
    EXPECT_EQ(type.GetSampleSize(), 3686400u);
    EXPECT_TRUE(type.IsTemporalCompressed());
}

// One row of the type table: record fields to set, then the subtype, compression, bit count,
// signed height and image size expected back.
struct DataTypeCase {
    WORD dataType, bitCount, width, height;
    GUID subtype;
    DWORD compression;
    WORD expectedBitCount;
    LONG biHeight;
    DWORD sizeImage;
};

TEST_F(RecvFilterTest, OffersTheTypeOfEachDataType) {
    // Data type 4 gives IYUV with a negative height; 0 picks an RGB subtype by bit count, rows
    // padded to 4 bytes (1366 × 3 = 4098 rounds to 4100, × 768 = 3148800; a 2-pixel 8-bit row
    // rounds 2 to 4, × 2 = 8) and GUID_NULL for 12 bits; 1 and 2 use 32 bits whatever is asked
    // (640 × 480 × 4 = 1228800); 7 gives RGB32.
    const DataTypeCase cases[] = {
        {3, 32, 1280, 720, FOURCCMap(MAKEFOURCC('M', 'P', '4', 'V')), MAKEFOURCC('M', 'P', '4', 'V'), 32, 720, 3686400},
        {4, 32, 1280, 720, MEDIASUBTYPE_IYUV, BI_RGB, 32, -720, 3686400},
        {0, 24, 1366, 768, MEDIASUBTYPE_RGB24, BI_RGB, 24, 768, 3148800},
        {0, 16, 640, 480, MEDIASUBTYPE_RGB555, BI_RGB, 16, 480, 614400},
        {0, 8, 2, 2, MEDIASUBTYPE_RGB8, BI_RGB, 8, 2, 8},
        {0, 12, 640, 480, GUID_NULL, BI_RGB, 12, 480, 460800},
        {1, 24, 640, 480, FOURCCMap(MAKEFOURCC('X', 'V', 'I', 'D')), MAKEFOURCC('X', 'V', 'I', 'D'), 32, 480, 1228800},
        {2, 24, 640, 480, FOURCCMap(MAKEFOURCC('H', '2', '6', '4')), MAKEFOURCC('H', '2', '6', '4'), 32, 480, 1228800},
        {7, 24, 640, 480, MEDIASUBTYPE_RGB32, BI_RGB, 32, 480, 1228800},
    };
    for (const auto& c : cases) {
        // Data type 3 at 32 bits, for example, traces as 332.
        SCOPED_TRACE(c.dataType * 100 + c.bitCount);
        RecvSettings settings = DefaultSettings();
        settings.dataType = c.dataType;
        settings.bitCount = c.bitCount;
        settings.width = c.width;
        settings.height = c.height;
        // 50 fps is 10,000,000 / 50 = 200000 per frame, checked below.
        settings.frameRate = 50;
        ASSERT_EQ(Apply(settings), S_OK);
        const CMediaType type = Format();
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.Format());
        EXPECT_TRUE(IsEqualGUID(*type.Subtype(), c.subtype));
        EXPECT_EQ(info->bmiHeader.biCompression, c.compression);
        EXPECT_EQ(info->bmiHeader.biBitCount, c.expectedBitCount);
        EXPECT_EQ(info->bmiHeader.biWidth, c.width);
        EXPECT_EQ(info->bmiHeader.biHeight, c.biHeight);
        EXPECT_EQ(info->bmiHeader.biSizeImage, c.sizeImage);
        EXPECT_EQ(info->AvgTimePerFrame, 200000);
        EXPECT_EQ(type.GetSampleSize(), c.sizeImage);
        // The enumeration offers the same type.
        ASSERT_NO_FATAL_FAILURE(ExpectOffered(type));
    }
}

TEST_F(RecvFilterTest, RefusedSetsAndGetsChangeAndWriteNothing) {
    // Another set gives E_PROP_SET_UNSUPPORTED; the receive set at 40 bytes gives
    // E_PROP_ID_UNSUPPORTED; 35 or 0 bytes give E_INVALIDARG; no buffer gives E_POINTER.
    const RefusedCall cases[] = {
        {"other set, 40 bytes", &vqxDataSendPropSet, 40, true, E_PROP_SET_UNSUPPORTED},
        {"other set", &GUID_NULL, 36, true, E_PROP_SET_UNSUPPORTED},
        {"40 bytes", &vqxDataRecvPropSet, 40, true, E_PROP_ID_UNSUPPORTED},
        {"35 bytes", &vqxDataRecvPropSet, 35, true, E_INVALIDARG},
        {"no bytes", &vqxDataRecvPropSet, 0, true, E_INVALIDARG},
        {"no data", &vqxDataRecvPropSet, 36, false, E_POINTER},
    };
    RecvSettings offered = DefaultSettings();
    // Port 1111 differs from the current value, so an accepted Set would show in the comparison.
    offered.port = 1111;
    ExpectRefusedCallsChangeNothing(properties.Get(), cases, offered, [this] { return Current(); });
    // QuerySupported refuses even the receive set's own id 0.
    EXPECT_EQ(properties->QuerySupported(vqxDataRecvPropSet, 0, nullptr), E_PROP_ID_UNSUPPORTED);
    EXPECT_EQ(properties->QuerySupported(GUID_NULL, 5, nullptr), E_PROP_ID_UNSUPPORTED);
}

TEST_F(RecvFilterTest, RefusesARecordWithoutAddressEnd) {
    const RecvSettings before = Current();
    const CMediaType typeBefore = Format();
    RecvSettings unterminated = DefaultSettings();
    // All 16 address bytes are '9', so no NUL ends the string.
    std::memset(unterminated.address, '9', sizeof unterminated.address);
    EXPECT_EQ(Apply(unterminated), E_INVALIDARG);
    EXPECT_EQ(control->SetSettings(unterminated), E_INVALIDARG);
    // Both paths refuse it, and neither the record nor the format changes.
    EXPECT_TRUE(SameBytes(before, Current()));
    EXPECT_TRUE(Format() == typeBefore);
}

// A frame rate of 0 is a record like any other: the filter takes it whole and its types have no frame time.
TEST_F(RecvFilterTest, AFrameRateOfZeroIsTakenWithTheRestOfTheRecordAndGivesNoFrameTime) {
    for (const bool throughInterface : {false, true}) {
        SCOPED_TRACE(throughInterface ? "SetSettings" : "Set");
        // Each pass restores the defaults, so both passes start from the same record.
        ASSERT_EQ(Apply(DefaultSettings()), S_OK);
        RecvSettings settings = DefaultSettings();
        std::memcpy(settings.address, "239.192.19.107", 15);
        settings.port = 20600;
        settings.frameRate = 0;
        settings.width = 640;
        settings.height = 480;
        settings.dataType = RecvDataYCbCr420;
        EXPECT_EQ(throughInterface ? control->SetSettings(settings) : Apply(settings), S_OK);
        // The whole record is stored, frame rate 0 included.
        EXPECT_TRUE(SameBytes(settings, Current()));

        const CMediaType type = Format();
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.Format());
        // No frame rate gives no frame time, here and in the stream caps below.
        EXPECT_EQ(info->AvgTimePerFrame, 0);
        EXPECT_EQ(info->bmiHeader.biWidth, 640);
        // YCbCr420 gives IYUV, whose height is negative as in the type table.
        EXPECT_EQ(info->bmiHeader.biHeight, -480);
        ASSERT_NO_FATAL_FAILURE(ExpectOffered(type));
        AM_MEDIA_TYPE* capsType = nullptr;
        VIDEO_STREAM_CONFIG_CAPS caps;
        ASSERT_EQ(config->GetStreamCaps(0, &capsType, reinterpret_cast<BYTE*>(&caps)), S_OK);
        EXPECT_EQ(reinterpret_cast<const VIDEOINFOHEADER*>(capsType->pbFormat)->AvgTimePerFrame, 0);
        DeleteMediaType(capsType);
    }
}

TEST_F(RecvFilterTest, SetTakesAllNineFieldsTheInterfaceThirtyBytes) {
    RecvSettings all{};
    std::memcpy(all.address, "239.192.19.115", 15);
    all.port = 21001;
    all.multicast = 0;
    all.frameRate = 25;
    all.width = 640;
    all.height = 480;
    all.dataType = 0;
    all.bitCount = 24;
    all.acceptVideo = 1;
    char instance[4] = {};
    // Property id 9 and 4 instance bytes are still accepted.
    ASSERT_EQ(properties->Set(vqxDataRecvPropSet, 9, instance, sizeof instance, &all, sizeof all), S_OK);
    EXPECT_TRUE(SameBytes(all, Current()));

    RecvSettings seen;
    // Pre-filled with 0x5A to show which bytes GetSettings writes.
    std::memset(&seen, 0x5A, sizeof seen);
    ASSERT_EQ(control->GetSettings(&seen), S_OK);
    // GetSettings fills the first kRecvInterfaceBytes and leaves the rest of the struct untouched.
    EXPECT_EQ(std::memcmp(&seen, &all, kRecvInterfaceBytes), 0);
    const auto* tail = reinterpret_cast<const unsigned char*>(&seen) + kRecvInterfaceBytes;
    for (unsigned i = 0; i < sizeof seen - kRecvInterfaceBytes; ++i) EXPECT_EQ(tail[i], 0x5A);
    EXPECT_EQ(control->GetSettings(nullptr), E_POINTER);

    RecvSettings other = DefaultSettings();
    other.bitCount = 8;
    other.acceptVideo = 0;
    // Through SetSettings the record's bitCount 8 and acceptVideo 0 are ignored; the stored 24 and
    // 1 stay.
    ASSERT_EQ(control->SetSettings(other), S_OK);
    RecvSettings expected = other;
    expected.bitCount = 24;
    expected.acceptVideo = 1;
    EXPECT_TRUE(SameBytes(expected, Current()));
}

TEST_F(RecvFilterTest, NamesItsPropertyPage) { ExpectOnePropertyPage(filter.Get(), CLSID_vqxDataRecvProp); }

TEST_F(RecvFilterTest, AcceptsOnlyTheCurrentTypeByteForByte) {
    CMediaType type = Format();
    // The current format is accepted; one changed frame time is enough for a refusal.
    EXPECT_EQ(pin->QueryAccept(&type), S_OK);
    reinterpret_cast<VIDEOINFOHEADER*>(type.Format())->AvgTimePerFrame += 1;
    EXPECT_NE(pin->QueryAccept(&type), S_OK);

    // SetFormat takes the altered type, which becomes the current format.
    ASSERT_EQ(config->SetFormat(&type), S_OK);
    EXPECT_EQ(pin->QueryAccept(&type), S_OK);
    EXPECT_TRUE(Format() == type);
    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(pin->EnumMediaTypes(types.Out()), S_OK);
    AM_MEDIA_TYPE* offered = nullptr;
    ASSERT_EQ(types->Next(1, &offered, nullptr), S_OK);
    // The enumeration still builds its type from the record's 30 fps, and that type is now refused
    // because it no longer matches the current format.
    EXPECT_EQ(reinterpret_cast<VIDEOINFOHEADER*>(offered->pbFormat)->AvgTimePerFrame, 333333);
    EXPECT_NE(pin->QueryAccept(offered), S_OK);
    DeleteMediaType(offered);
}

TEST_F(RecvFilterTest, SetFormatRefusesATypeWithoutAVideoInfoHeader) {
    const CMediaType before = Format();
    // Refused in turn: null, a non-video format, an 87-byte block (one short of a
    // VIDEOINFOHEADER's 88) and a size with no block; the format stays as before throughout.
    EXPECT_EQ(config->SetFormat(nullptr), E_POINTER);
    CMediaType audio(&MEDIATYPE_Audio);
    audio.SetFormatType(&FORMAT_WaveFormatEx);
    audio.AllocFormatBuffer(sizeof(WAVEFORMATEX));
    EXPECT_EQ(config->SetFormat(&audio), VFW_E_INVALIDMEDIATYPE);
    CMediaType shortVideo = before;
    shortVideo.ReallocFormatBuffer(87);
    EXPECT_EQ(config->SetFormat(&shortVideo), VFW_E_INVALIDMEDIATYPE);
    CMediaType noBlock = before;
    noBlock.ResetFormatBuffer();
    noBlock.cbFormat = 1128;
    EXPECT_EQ(config->SetFormat(&noBlock), VFW_E_INVALIDMEDIATYPE);
    // Puts the size back to 0 to match the absent block before the type is destroyed.
    noBlock.cbFormat = 0;
    EXPECT_TRUE(Format() == before);
}

TEST_F(RecvFilterTest, StreamCapsAreTheSameForEveryIndex) {
    int count = 0, size = 0;
    ASSERT_EQ(config->GetNumberOfCapabilities(&count, &size), S_OK);
    // 8 capabilities of 128 bytes each, the size of VIDEO_STREAM_CONFIG_CAPS.
    EXPECT_EQ(count, 8);
    EXPECT_EQ(size, 128);
    RecvSettings settings = DefaultSettings();
    settings.width = 640;
    settings.height = 480;
    settings.bitCount = 24;
    ASSERT_EQ(Apply(settings), S_OK);
    VIDEO_STREAM_CONFIG_CAPS caps[2];
    AM_MEDIA_TYPE* types[2] = {};
    ASSERT_EQ(config->GetStreamCaps(0, &types[0], reinterpret_cast<BYTE*>(&caps[0])), S_OK);
    // Index 100 lies beyond the 8 reported, yet gives the same caps and type as index 0.
    ASSERT_EQ(config->GetStreamCaps(100, &types[1], reinterpret_cast<BYTE*>(&caps[1])), S_OK);
    EXPECT_EQ(std::memcmp(&caps[0], &caps[1], sizeof caps[0]), 0);
    EXPECT_TRUE(CMediaType(*types[0]) == CMediaType(*types[1]));
    const AM_MEDIA_TYPE& type = *types[0];
    // The caps type is uncompressed RGB24 at the record's 24 bits with a plain 88-byte
    // VIDEOINFOHEADER, although the record's data type stays 3: 640 × 480 × 3 = 921600.
    EXPECT_TRUE(IsEqualGUID(type.subtype, MEDIASUBTYPE_RGB24));
    EXPECT_EQ(type.cbFormat, 88u);
    EXPECT_FALSE(type.bFixedSizeSamples);
    EXPECT_FALSE(type.bTemporalCompression);
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
    EXPECT_EQ(info->bmiHeader.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(info->bmiHeader.biBitCount, 24);
    EXPECT_EQ(info->bmiHeader.biSizeImage, 921600u);
    EXPECT_EQ(type.lSampleSize, 921600u);
    EXPECT_EQ(info->AvgTimePerFrame, 333333);
    EXPECT_TRUE(IsEqualGUID(caps[0].guid, FORMAT_VideoInfo));
    // 200000 is 50 fps and 50000000 is 5 seconds per frame, in 100-ns units; 368640000 = 640 × 480
    // × 24 bits × 50.
    EXPECT_EQ(caps[0].MinFrameInterval, 200000);
    EXPECT_EQ(caps[0].MaxFrameInterval, 50000000);
    EXPECT_EQ(caps[0].CropGranularityX, 80);
    EXPECT_EQ(caps[0].MaxBitsPerSecond, 368640000);
    for (AM_MEDIA_TYPE* t : types) DeleteMediaType(t);
    // Without a type pointer GetStreamCaps refuses with E_POINTER.
    EXPECT_EQ(config->GetStreamCaps(0, nullptr, reinterpret_cast<BYTE*>(&caps[0])), E_POINTER);
}

// The system allocator, but granting only half the bytes asked for.
class ShortAllocator : public IMemAllocator {
public:
    // Every call except SetProperties is forwarded to a system allocator created here.
    ShortAllocator() {
        CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator, m_inner.OutVoid());
    }
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IMemAllocator)) {
            *ppv = static_cast<IMemAllocator*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override { return InterlockedDecrement(&m_refs); }  // lives on the stack
    // Records the request and passes it on with half the buffer size, so the granted properties
    // fall short.
    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override {
        asked = *request;
        ALLOCATOR_PROPERTIES half = *request;
        half.cbBuffer /= 2;
        return m_inner->SetProperties(&half, actual);
    }
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* props) override { return m_inner->GetProperties(props); }
    STDMETHODIMP Commit() override { return m_inner->Commit(); }
    STDMETHODIMP Decommit() override { return m_inner->Decommit(); }
    STDMETHODIMP GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, DWORD flags) override {
        return m_inner->GetBuffer(sample, start, end, flags);
    }
    STDMETHODIMP ReleaseBuffer(IMediaSample* sample) override { return m_inner->ReleaseBuffer(sample); }

    // The last request made of this allocator.
    ALLOCATOR_PROPERTIES asked{};

private:
    ComPtr<IMemAllocator> m_inner;
    LONG m_refs = 1;
};

// A renderer whose pin offers the short allocator and notes the allocator it is given.
class ShortAllocatorPin : public CRendererInputPin {
public:
    // Hands out the ShortAllocator on every GetAllocator and notes whether the output pin settles
    // on it.
    ShortAllocatorPin(CBaseRenderer* renderer, ShortAllocator* allocator, HRESULT* phr)
        : CRendererInputPin(renderer, phr, L"In"), m_allocator(allocator) {}
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override {
        *allocator = m_allocator;
        // A reference for the caller; the allocator's Release never frees it.
        m_allocator->AddRef();
        return S_OK;
    }
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override {
        // Stays true once the short allocator has been notified.
        tookShort = tookShort || allocator == m_allocator;
        return CRendererInputPin::NotifyAllocator(allocator, readOnly);
    }
    bool tookShort = false;

private:
    ShortAllocator* m_allocator;
};

class ShortAllocatorRenderer : public RecordingRenderer {
public:
    // The pin is a member, so it lives exactly as long as the renderer.
    ShortAllocatorRenderer(ShortAllocator* allocator, HRESULT* phr)
        : RecordingRenderer(phr), pin(this, allocator, phr) {}
    ShortAllocatorPin pin;
};

TEST_F(RecvFilterTest, DecideBufferSizeRefusesAnAllocatorThatGrantsTooLittle) {
    // 640 × 480 at the default 32 bits asks for one buffer of 640 × 480 × 4 = 1228800 bytes.
    RecvSettings settings = DefaultSettings();
    settings.width = 640;
    settings.height = 480;
    ASSERT_EQ(Apply(settings), S_OK);
    // Declared outside the block so it outlives the renderer and graph that hold pointers to it.
    ShortAllocator allocator;
    {
        Held<ShortAllocatorRenderer> renderer(&allocator);
        TestGraph graph;
        ASSERT_EQ(graph.Add(filter.Get(), L"vqxDataRecv"), S_OK);
        ASSERT_EQ(graph.Add(renderer.Base(), L"renderer"), S_OK);
        ASSERT_EQ(graph.Connect(filter.Get(), renderer.Base()), S_OK);  // on the system allocator instead
        EXPECT_EQ(allocator.asked.cBuffers, 1);
        EXPECT_EQ(allocator.asked.cbBuffer, 640 * 480 * 4);
        // The output pin asked the short allocator, then did not settle on it.
        EXPECT_FALSE(renderer->pin.tookShort);
    }
}

// A base-class pin answers S_FALSE to a type it refuses, which is no error: the pin is reconnected either way.
TEST_F(RecvFilterTest, ANewTypeReconnectsThePin) {
    Held<RecordingRenderer> renderer;
    TestGraph graph;
    ASSERT_EQ(graph.Add(filter.Get(), L"vqxDataRecv"), S_OK);
    ASSERT_EQ(graph.Add(renderer.Base(), L"renderer"), S_OK);
    ASSERT_EQ(graph.Connect(filter.Get(), renderer.Base()), S_OK);
    RecvSettings settings = DefaultSettings();
    settings.width = 800;
    settings.height = 608;
    // Applying a new size while connected changes the connection type: the renderer sees width
    // 800.
    ASSERT_EQ(Apply(settings), S_OK);
    AM_MEDIA_TYPE connection{};
    ASSERT_EQ(renderer->InputPin()->ConnectionMediaType(&connection), S_OK);
    EXPECT_EQ(HEADER(connection.pbFormat)->biWidth, 800);
    FreeMediaType(connection);

    settings.width = 736;
    settings.height = 576;
    // The same holds through SetSettings; the positive height 576 matches the default MP4V data
    // type.
    ASSERT_EQ(control->SetSettings(settings), S_OK);
    ASSERT_EQ(renderer->InputPin()->ConnectionMediaType(&connection), S_OK);
    EXPECT_EQ(HEADER(connection.pbFormat)->biWidth, 736);
    EXPECT_EQ(HEADER(connection.pbFormat)->biHeight, 576);
    FreeMediaType(connection);
}

}  // namespace
}  // namespace stream_test
