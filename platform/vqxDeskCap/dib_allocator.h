#pragma once
// An allocator whose samples' buffers are DIB sections: each sample owns a bottom-up RGB32 DIB section of
// one frame size and its buffer is the bitmap's bits, so a GDI grab can draw straight into the sample.
//
// The samples are made on Commit and freed once the allocator is decommitted and every sample is back.
// GetBuffer hands out free samples in the order they came back and blocks while none is free (unless
// AM_GBF_NOWAIT); it fails with VFW_E_NOT_COMMITTED before Commit and after Decommit, which also ends a
// wait. A sample goes back to the pool on its last Release, its properties cleared. Each handed-out
// sample holds a reference to the allocator.
#include <streams.h>

#include <vector>

#include "core/capture_layout.h"

class CDibAllocator;

class CDibSample final : public IMediaSample {
public:
    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IMediaSample
    STDMETHODIMP GetPointer(BYTE** ppBuffer) override;
    STDMETHODIMP_(long) GetSize() override;
    STDMETHODIMP GetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) override;
    STDMETHODIMP SetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) override;
    STDMETHODIMP IsSyncPoint() override;
    STDMETHODIMP SetSyncPoint(BOOL bIsSyncPoint) override;
    STDMETHODIMP IsPreroll() override;
    STDMETHODIMP SetPreroll(BOOL bIsPreroll) override;
    STDMETHODIMP_(long) GetActualDataLength() override;
    STDMETHODIMP SetActualDataLength(long length) override;
    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** ppMediaType) override;
    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* pMediaType) override;
    STDMETHODIMP IsDiscontinuity() override;
    STDMETHODIMP SetDiscontinuity(BOOL bDiscontinuity) override;
    STDMETHODIMP GetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd) override;
    STDMETHODIMP SetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd) override;

    HBITMAP Bitmap() const { return m_bitmap; }
    // The display area for which this bitmap's surround was last laid black; empty until it first was.
    vqx::CaptureRect& BlackLaidFor() { return m_blackLaidFor; }

private:
    friend class CDibAllocator;
    CDibSample(CDibAllocator* allocator, HBITMAP bitmap, BYTE* bits, long size);
    ~CDibSample();
    CDibSample(const CDibSample&) = delete;
    CDibSample& operator=(const CDibSample&) = delete;
    // Back to the state of a sample just taken from the pool.
    void ClearProperties();

    enum Flag : DWORD {
        kStartTime = 1,
        kStopTime = 2,
        kMediaTime = 4,
        kSyncPoint = 8,
        kPreroll = 16,
        kDiscontinuity = 32,
    };
    void SetFlag(DWORD flag, BOOL on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    HRESULT Flag(DWORD flag) const { return (m_flags & flag) ? S_OK : S_FALSE; }

    CDibAllocator* m_allocator;  // not referenced: GetBuffer references it for the sample
    volatile LONG m_references;
    HBITMAP m_bitmap;
    BYTE* m_bits;
    long m_size;
    long m_actual;
    DWORD m_flags;
    REFERENCE_TIME m_start, m_stop;
    LONGLONG m_mediaStart, m_mediaStop;
    AM_MEDIA_TYPE* m_type;
    vqx::CaptureRect m_blackLaidFor;
};

class CDibAllocator final : public IMemAllocator {
public:
    // An allocator of frames of width x height (RGB32, bottom-up), with one reference.
    CDibAllocator(LONG width, LONG height);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IMemAllocator. SetProperties takes up to kMaxBuffers buffers of at most one frame, no prefix, an
    // alignment of a power of two up to a page; the buffer size it sets is one frame.
    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) override;
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* pProps) override;
    STDMETHODIMP Commit() override;
    STDMETHODIMP Decommit() override;
    STDMETHODIMP GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStartTime, REFERENCE_TIME* pEndTime,
                           DWORD dwFlags) override;
    STDMETHODIMP ReleaseBuffer(IMediaSample* pBuffer) override;

    // The DIB sample behind `sample` when it is one of this allocator's, else null.
    CDibSample* SampleOf(IMediaSample* sample);

    static constexpr long kMaxBuffers = 16;

private:
    ~CDibAllocator();
    CDibAllocator(const CDibAllocator&) = delete;
    CDibAllocator& operator=(const CDibAllocator&) = delete;

    // Under the lock.
    HRESULT MakeSamples();
    void FreeSamples();
    bool AllSamplesFree() const { return m_freeCount == m_samples.size(); }

    volatile LONG m_references;
    CRITICAL_SECTION m_lock;
    CONDITION_VARIABLE m_sampleFree;  // signalled when a sample comes back and on Decommit
    const LONG m_width, m_height;
    const long m_frameBytes;
    ALLOCATOR_PROPERTIES m_props;
    bool m_committed;
    std::vector<CDibSample*> m_samples;  // every sample made
    std::vector<CDibSample*> m_free;     // a ring of the free samples, oldest first
    size_t m_freeFirst;
    size_t m_freeCount;
};
