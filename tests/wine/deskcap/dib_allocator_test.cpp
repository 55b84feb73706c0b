// The allocator whose samples are DIB sections, on its own: properties, the pool, blocking, Decommit,
// the samples' properties and when the bitmaps are freed.
#include <string>
#include <vector>

#include "com_test_support.h"
#include "dib_allocator.h"

namespace {

// One bottom-up 32-bit frame of 64 x 48 pixels takes 64 * 48 * 4 = 12,288 bytes.
constexpr LONG kWidth = 64, kHeight = 48;
constexpr long kFrameBytes = kWidth * kHeight * 4;

// The allocator with one reference, released at the end.
class DibAllocator : public vqx_test::ComTest {
protected:
    void SetUp() override {
        vqx_test::ComTest::SetUp();
        m_allocator = new CDibAllocator(kWidth, kHeight);
    }
    void TearDown() override {
        m_allocator->Release();
        vqx_test::ComTest::TearDown();
    }
    // Sets the buffer count for one whole frame each and commits; an ASSERT failure here ends only
    // this helper, not the test.
    void Prepare(long buffers) {
        ALLOCATOR_PROPERTIES request{buffers, kFrameBytes, 1, 0}, actual{};
        ASSERT_EQ(m_allocator->SetProperties(&request, &actual), S_OK);
        ASSERT_EQ(m_allocator->Commit(), S_OK);
    }
    // Takes a sample without start or stop times; it returns null and records a failure if
    // GetBuffer fails.
    IMediaSample* Take(DWORD flags = 0) {
        IMediaSample* sample = nullptr;
        EXPECT_EQ(m_allocator->GetBuffer(&sample, nullptr, nullptr, flags), S_OK);
        return sample;
    }

    CDibAllocator* m_allocator = nullptr;
};

struct PropertiesCase {
    const char* label;
    ALLOCATOR_PROPERTIES request;
    HRESULT expected;
};

class DibAllocatorProperties : public DibAllocator, public ::testing::WithParamInterface<PropertiesCase> {};

// A refused request leaves the properties unset, which GetProperties shows as zero buffers.
TEST_P(DibAllocatorProperties, TakesOnlyWhatADibSectionCanBe) {
    const PropertiesCase& c = GetParam();
    ALLOCATOR_PROPERTIES request = c.request, actual{};
    EXPECT_EQ(m_allocator->SetProperties(&request, &actual), c.expected);
    ALLOCATOR_PROPERTIES kept{};
    ASSERT_EQ(m_allocator->GetProperties(&kept), S_OK);
    if (c.expected != S_OK) {
        EXPECT_EQ(kept.cBuffers, 0);  // a refused request changes nothing
        return;
    }
    EXPECT_EQ(actual.cBuffers, c.request.cBuffers);
    EXPECT_EQ(actual.cbBuffer, kFrameBytes);  // always one whole frame
    EXPECT_EQ(actual.cbAlign, c.request.cbAlign);
    EXPECT_EQ(actual.cbPrefix, 0);
    EXPECT_EQ(kept.cBuffers, actual.cBuffers);
    EXPECT_EQ(kept.cbBuffer, actual.cbBuffer);
}

// Taken together, the cases show which requests are accepted: a buffer of at most one frame, which
// becomes exactly one frame (100 becomes 12,288); no prefix; between 1 and kMaxBuffers buffers;
// and an alignment that is a power of two no larger than 4096. A request of 8192, 12 or 0 fails
// with VFW_E_BADALIGN.
INSTANTIATE_TEST_SUITE_P(
    Cases, DibAllocatorProperties,
    ::testing::Values(PropertiesCase{"OneFrame", {1, kFrameBytes, 1, 0}, S_OK},
                      PropertiesCase{"LessThanAFrame", {3, 100, 16, 0}, S_OK},
                      PropertiesCase{"PageAligned", {2, kFrameBytes, 4096, 0}, S_OK},
                      PropertiesCase{"MoreThanAFrame", {1, kFrameBytes + 1, 1, 0}, E_INVALIDARG},
                      PropertiesCase{"Prefix", {1, kFrameBytes, 1, 16}, E_INVALIDARG},
                      PropertiesCase{"NoBuffers", {0, kFrameBytes, 1, 0}, E_INVALIDARG},
                      PropertiesCase{"TooManyBuffers", {CDibAllocator::kMaxBuffers + 1, kFrameBytes, 1, 0},
                                     E_INVALIDARG},
                      PropertiesCase{"AlignZero", {1, kFrameBytes, 0, 0}, VFW_E_BADALIGN},
                      PropertiesCase{"AlignNotAPowerOfTwo", {1, kFrameBytes, 12, 0}, VFW_E_BADALIGN},
                      PropertiesCase{"AlignBeyondAPage", {1, kFrameBytes, 8192, 0}, VFW_E_BADALIGN}),
    [](const ::testing::TestParamInfo<PropertiesCase>& p) { return std::string(p.param.label); });

TEST_F(DibAllocator, CommitAndGetBufferFollowTheStates) {
    IMediaSample* sample = nullptr;
    // Before SetProperties there is no size, so Commit fails, and GetBuffer fails and leaves the
    // pointer null.
    EXPECT_EQ(m_allocator->Commit(), VFW_E_SIZENOTSET);
    EXPECT_EQ(m_allocator->GetBuffer(&sample, nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
    EXPECT_EQ(sample, nullptr);
    Prepare(2);
    ALLOCATOR_PROPERTIES request{1, kFrameBytes, 1, 0}, actual{};
    // Once committed, the properties can no longer change.
    EXPECT_EQ(m_allocator->SetProperties(&request, &actual), VFW_E_ALREADY_COMMITTED);

    sample = Take();
    ASSERT_NE(sample, nullptr);
    // Decommit succeeds even though a sample is still out.
    ASSERT_EQ(m_allocator->Decommit(), S_OK);
    IMediaSample* after = nullptr;
    EXPECT_EQ(m_allocator->GetBuffer(&after, nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
    // New properties are refused while any sample is outstanding and accepted once it comes back.
    EXPECT_EQ(m_allocator->SetProperties(&request, &actual), VFW_E_BUFFERS_OUTSTANDING);
    sample->Release();
    EXPECT_EQ(m_allocator->SetProperties(&request, &actual), S_OK);

    ASSERT_EQ(m_allocator->Commit(), S_OK);  // committed again, with the new count
    sample = Take();
    ASSERT_NE(sample, nullptr);
    // The only buffer is held, so AM_GBF_NOWAIT returns VFW_E_TIMEOUT instead of blocking.
    EXPECT_EQ(m_allocator->GetBuffer(&after, nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);
    sample->Release();
}

TEST_F(DibAllocator, EachSampleIsItsOwnDibSectionOfTheFrame) {
    Prepare(3);
    std::vector<IMediaSample*> samples;
    for (int i = 0; i < 3; ++i) samples.push_back(Take());
    std::vector<BYTE*> seen;
    for (IMediaSample* sample : samples) {
        ASSERT_NE(sample, nullptr);
        // SampleOf maps an IMediaSample back to the allocator's CDibSample.
        CDibSample* dib = m_allocator->SampleOf(sample);
        ASSERT_NE(dib, nullptr);
        DIBSECTION section{};
        // GetObjectW fills a whole DIBSECTION only for a DIB section bitmap and returns its size.
        ASSERT_EQ(GetObjectW(dib->Bitmap(), sizeof(section), &section), static_cast<int>(sizeof(section)));
        EXPECT_EQ(section.dsBmih.biWidth, kWidth);
        EXPECT_EQ(section.dsBmih.biHeight, kHeight);  // bottom-up
        EXPECT_EQ(section.dsBmih.biBitCount, 32);
        BYTE* buffer = nullptr;
        ASSERT_EQ(sample->GetPointer(&buffer), S_OK);
        // The sample's buffer is the bitmap's own pixel memory, not a separate copy.
        EXPECT_EQ(buffer, section.dsBm.bmBits);
        EXPECT_EQ(sample->GetSize(), kFrameBytes);
        EXPECT_EQ(sample->GetActualDataLength(), kFrameBytes);
        EXPECT_TRUE(dib->BlackLaidFor().IsEmpty());
        for (BYTE* other : seen) EXPECT_NE(buffer, other);
        seen.push_back(buffer);
    }
    IMediaSample* fourth = nullptr;
    // All three samples are out, so the pool is empty.
    EXPECT_EQ(m_allocator->GetBuffer(&fourth, nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);

    // Back to the pool on the last Release, and handed out again in the order they came back.
    samples[1]->AddRef();
    // After AddRef and Release one reference is left, so the sample is not back yet.
    samples[1]->Release();
    EXPECT_EQ(m_allocator->GetBuffer(&fourth, nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);
    // Returned in the order 2, 0, 1; the three takes below expect the same order.
    samples[2]->Release();
    samples[0]->Release();
    samples[1]->Release();
    EXPECT_EQ(Take(AM_GBF_NOWAIT), samples[2]);
    EXPECT_EQ(Take(AM_GBF_NOWAIT), samples[0]);
    EXPECT_EQ(Take(AM_GBF_NOWAIT), samples[1]);
    // Releases the three samples taken back, returning them to the pool before TearDown.
    for (IMediaSample* sample : samples) sample->Release();
    EXPECT_EQ(m_allocator->SampleOf(nullptr), nullptr);
}

// Runs a blocking GetBuffer on a second thread. result starts as E_PENDING so that a call which
// never ran is visible.
struct Waiter {
    CDibAllocator* allocator;
    IMediaSample* sample = nullptr;
    HRESULT result = E_PENDING;
    static DWORD WINAPI Run(LPVOID p) {
        auto* self = static_cast<Waiter*>(p);
        self->result = self->allocator->GetBuffer(&self->sample, nullptr, nullptr, 0);
        return 0;
    }
};

TEST_F(DibAllocator, GetBufferWaitsForASampleAndDecommitEndsTheWait) {
    Prepare(1);
    IMediaSample* held = Take();
    ASSERT_NE(held, nullptr);

    Waiter waiter{m_allocator};
    HANDLE thread = CreateThread(nullptr, 0, &Waiter::Run, &waiter, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // A time-out after 100 ms shows the thread is blocked while no sample is free.
    EXPECT_EQ(WaitForSingleObject(thread, 100), static_cast<DWORD>(WAIT_TIMEOUT));  // no sample free
    held->Release();
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(waiter.result, S_OK);
    EXPECT_EQ(waiter.sample, held);  // the one that came back

    Waiter second{m_allocator};
    thread = CreateThread(nullptr, 0, &Waiter::Run, &second, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 100), static_cast<DWORD>(WAIT_TIMEOUT));
    // Decommit wakes the blocked GetBuffer, which then fails with VFW_E_NOT_COMMITTED.
    ASSERT_EQ(m_allocator->Decommit(), S_OK);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(second.result, VFW_E_NOT_COMMITTED);
    EXPECT_EQ(second.sample, nullptr);
    // The first waiter's sample is still out and is returned here.
    waiter.sample->Release();
}

TEST_F(DibAllocator, BitmapsLiveUntilDecommittedAndAllSamplesAreBack) {
    Prepare(2);
    IMediaSample* first = Take();
    IMediaSample* second = Take();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    HBITMAP firstBitmap = m_allocator->SampleOf(first)->Bitmap();
    HBITMAP secondBitmap = m_allocator->SampleOf(second)->Bitmap();
    BITMAP info{};
    first->Release();
    ASSERT_EQ(m_allocator->Decommit(), S_OK);
    // The first sample is already back, yet its bitmap survives because the second is still out;
    // bitmaps are freed only once all samples have returned.
    EXPECT_NE(GetObjectW(firstBitmap, sizeof(info), &info), 0);  // one sample is still out
    second->Release();
    EXPECT_EQ(GetObjectW(firstBitmap, sizeof(info), &info), 0);
    EXPECT_EQ(GetObjectW(secondBitmap, sizeof(info), &info), 0);
    // Commit makes new samples.
    ASSERT_EQ(m_allocator->Commit(), S_OK);
    IMediaSample* again = Take();
    ASSERT_NE(again, nullptr);
    again->Release();
}

TEST_F(DibAllocator, ASampleOutKeepsTheAllocatorAfterItsOwnerLetsGo) {
    auto* allocator = new CDibAllocator(kWidth, kHeight);
    ALLOCATOR_PROPERTIES request{1, kFrameBytes, 1, 0}, actual{};
    ASSERT_EQ(allocator->SetProperties(&request, &actual), S_OK);
    ASSERT_EQ(allocator->Commit(), S_OK);
    IMediaSample* sample = nullptr;
    ASSERT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
    HBITMAP bitmap = allocator->SampleOf(sample)->Bitmap();
    // The only reference the test holds is dropped while the sample is still out.
    allocator->Release();
    BITMAP info{};
    // The sample and its bitmap remain usable after the allocator's owner lets go.
    EXPECT_NE(GetObjectW(bitmap, sizeof(info), &info), 0);
    REFERENCE_TIME start = 1, stop = 2;
    EXPECT_EQ(sample->SetTime(&start, &stop), S_OK);
    sample->Release();  // the allocator goes with its last sample
    EXPECT_EQ(GetObjectW(bitmap, sizeof(info), &info), 0);
}

TEST_F(DibAllocator, SamplePropertiesAndTheirClearingOnReturn) {
    Prepare(1);
    IMediaSample* sample = Take();
    ASSERT_NE(sample, nullptr);
    REFERENCE_TIME start = 0, stop = 0;
    EXPECT_EQ(sample->GetTime(&start, &stop), VFW_E_SAMPLE_TIME_NOT_SET);
    REFERENCE_TIME setStart = 100, setStop = 200;
    ASSERT_EQ(sample->SetTime(&setStart, nullptr), S_OK);
    // With no stop time given, GetTime reports VFW_S_NO_STOP_TIME and a stop of start + 1, so 100
    // gives 101.
    EXPECT_EQ(sample->GetTime(&start, &stop), VFW_S_NO_STOP_TIME);
    EXPECT_EQ(start, 100);
    EXPECT_EQ(stop, 101);
    ASSERT_EQ(sample->SetTime(&setStart, &setStop), S_OK);
    EXPECT_EQ(sample->GetTime(&start, &stop), S_OK);
    EXPECT_EQ(stop, 200);

    LONGLONG mediaStart = 0, mediaStop = 0;
    EXPECT_EQ(sample->GetMediaTime(&mediaStart, &mediaStop), VFW_E_MEDIA_TIME_NOT_SET);
    LONGLONG setMediaStart = 7, setMediaStop = 8;
    ASSERT_EQ(sample->SetMediaTime(&setMediaStart, &setMediaStop), S_OK);
    EXPECT_EQ(sample->GetMediaTime(&mediaStart, &mediaStop), S_OK);
    EXPECT_EQ(mediaStop, 8);

    EXPECT_EQ(sample->IsSyncPoint(), S_FALSE);
    EXPECT_EQ(sample->IsPreroll(), S_FALSE);
    EXPECT_EQ(sample->IsDiscontinuity(), S_FALSE);
    sample->SetSyncPoint(TRUE);
    sample->SetPreroll(TRUE);
    sample->SetDiscontinuity(TRUE);
    EXPECT_EQ(sample->IsSyncPoint(), S_OK);
    EXPECT_EQ(sample->IsPreroll(), S_OK);
    EXPECT_EQ(sample->IsDiscontinuity(), S_OK);

    // The actual data length must lie between 0 and the 12,288-byte buffer.
    EXPECT_EQ(sample->SetActualDataLength(kFrameBytes + 1), VFW_E_BUFFER_OVERFLOW);
    EXPECT_EQ(sample->SetActualDataLength(-1), VFW_E_BUFFER_OVERFLOW);
    ASSERT_EQ(sample->SetActualDataLength(10), S_OK);
    EXPECT_EQ(sample->GetActualDataLength(), 10);

    AM_MEDIA_TYPE* type = nullptr;
    // With no media type set, the result is S_FALSE and the pointer stays null.
    EXPECT_EQ(sample->GetMediaType(&type), S_FALSE);
    EXPECT_EQ(type, nullptr);
    CMediaType video;
    video.SetType(&MEDIATYPE_Video);
    video.SetSubtype(&MEDIASUBTYPE_RGB32);
    ASSERT_EQ(sample->SetMediaType(&video), S_OK);
    ASSERT_EQ(sample->GetMediaType(&type), S_OK);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(IsEqualGUID(type->subtype, MEDIASUBTYPE_RGB32));
    // The media type returned is a copy and must be freed here.
    DeleteMediaType(type);

    IMediaSample* asked = nullptr;
    // QueryInterface for IMediaSample returns the same pointer with one more reference.
    ASSERT_EQ(sample->QueryInterface(IID_IMediaSample, reinterpret_cast<void**>(&asked)), S_OK);
    EXPECT_EQ(asked, sample);
    asked->Release();

    sample->Release();
    // With one buffer the same sample comes back, and all its properties are reset.
    sample = Take();  // the same sample, its properties cleared
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->GetTime(&start, &stop), VFW_E_SAMPLE_TIME_NOT_SET);
    EXPECT_EQ(sample->GetMediaTime(&mediaStart, &mediaStop), VFW_E_MEDIA_TIME_NOT_SET);
    EXPECT_EQ(sample->IsSyncPoint(), S_FALSE);
    EXPECT_EQ(sample->IsPreroll(), S_FALSE);
    EXPECT_EQ(sample->IsDiscontinuity(), S_FALSE);
    // On return, the data length is reset to the whole frame.
    EXPECT_EQ(sample->GetActualDataLength(), kFrameBytes);
    EXPECT_EQ(sample->GetMediaType(&type), S_FALSE);
    sample->Release();
}

}  // namespace
