/*
 * Implements an IMemAllocator whose samples are CDibSample objects, each wrapping a bottom-up
 * 32-bit DIB section so GDI can draw a frame straight into the delivered buffer. Free samples sit
 * in a ring, m_free, tracked by m_freeFirst and m_freeCount under m_lock. GetBuffer takes from the
 * ring's head and waits on m_sampleFree when it is empty. A sample whose reference count drops to
 * zero goes back to the tail through ReleaseBuffer. Each sample handed out holds one reference on
 * the allocator. SetProperties must come before Commit, and after Decommit the samples are deleted
 * once the last one is back.
 */
#include "dib_allocator.h"

#include <new>

// --- CDibSample ---------------------------------------------------------------------------------

CDibSample::CDibSample(CDibAllocator* allocator, HBITMAP bitmap, BYTE* bits, long size)
    : m_allocator(allocator),
      m_references(0),
      m_bitmap(bitmap),
      m_bits(bits),
      m_size(size),
      m_actual(size),
      m_flags(0),
      m_start(0),
      m_stop(0),
      m_mediaStart(0),
      m_mediaStop(0),
      m_type(nullptr),
      m_blackLaidFor{} {}

// The DIB section owns the bits that GetPointer hands out, so deleting it frees the buffer.
CDibSample::~CDibSample() {
    if (m_type) DeleteMediaType(m_type);
    DeleteObject(m_bitmap);
}

// This runs when the last reference goes, so the buffer's next user starts with no flags, full
// length and no type. The time values stay, but their flags are cleared, so GetTime reports them
// as unset.
void CDibSample::ClearProperties() {
    m_flags = 0;
    m_actual = m_size;
    if (m_type) {
        DeleteMediaType(m_type);
        m_type = nullptr;
    }
}

STDMETHODIMP CDibSample::QueryInterface(REFIID riid, void** ppv) {
    CheckPointer(ppv, E_POINTER);
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IMediaSample)) {
        *ppv = static_cast<IMediaSample*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CDibSample::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }

// At zero the sample goes back to the allocator instead of being deleted. ReleaseBuffer may then
// delete it, so nothing of the sample is read after that call; only the local count is returned.
STDMETHODIMP_(ULONG) CDibSample::Release() {
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0) {
        ClearProperties();
        m_allocator->ReleaseBuffer(this);
    }
    return static_cast<ULONG>(left);
}

STDMETHODIMP CDibSample::GetPointer(BYTE** ppBuffer) {
    CheckPointer(ppBuffer, E_POINTER);
    *ppBuffer = m_bits;
    return S_OK;
}

STDMETHODIMP_(long) CDibSample::GetSize() { return m_size; }

STDMETHODIMP CDibSample::GetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) {
    CheckPointer(pTimeStart, E_POINTER);
    CheckPointer(pTimeEnd, E_POINTER);
    if (!(m_flags & kStartTime)) return VFW_E_SAMPLE_TIME_NOT_SET;
    *pTimeStart = m_start;
    // With a start but no stop, the stop reported is start + 1, along with VFW_S_NO_STOP_TIME.
    if (!(m_flags & kStopTime)) {
        *pTimeEnd = m_start + 1;
        return VFW_S_NO_STOP_TIME;
    }
    *pTimeEnd = m_stop;
    return S_OK;
}

STDMETHODIMP CDibSample::SetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd) {
    // A null start clears both flags; a stop is recorded only together with a start.
    SetFlag(kStartTime, pTimeStart != nullptr);
    SetFlag(kStopTime, pTimeStart != nullptr && pTimeEnd != nullptr);
    if (pTimeStart) m_start = *pTimeStart;
    if (pTimeStart && pTimeEnd) m_stop = *pTimeEnd;
    return S_OK;
}

STDMETHODIMP CDibSample::IsSyncPoint() { return Flag(kSyncPoint); }
STDMETHODIMP CDibSample::SetSyncPoint(BOOL bIsSyncPoint) {
    SetFlag(kSyncPoint, bIsSyncPoint);
    return S_OK;
}
STDMETHODIMP CDibSample::IsPreroll() { return Flag(kPreroll); }
STDMETHODIMP CDibSample::SetPreroll(BOOL bIsPreroll) {
    SetFlag(kPreroll, bIsPreroll);
    return S_OK;
}
STDMETHODIMP CDibSample::IsDiscontinuity() { return Flag(kDiscontinuity); }
STDMETHODIMP CDibSample::SetDiscontinuity(BOOL bDiscontinuity) {
    SetFlag(kDiscontinuity, bDiscontinuity);
    return S_OK;
}

STDMETHODIMP_(long) CDibSample::GetActualDataLength() { return m_actual; }

STDMETHODIMP CDibSample::SetActualDataLength(long length) {
    if (length < 0 || length > m_size) return VFW_E_BUFFER_OVERFLOW;
    m_actual = length;
    return S_OK;
}

STDMETHODIMP CDibSample::GetMediaType(AM_MEDIA_TYPE** ppMediaType) {
    CheckPointer(ppMediaType, E_POINTER);
    *ppMediaType = nullptr;
    if (!m_type) return S_FALSE;
    *ppMediaType = CreateMediaType(m_type);
    return *ppMediaType ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CDibSample::SetMediaType(AM_MEDIA_TYPE* pMediaType) {
    AM_MEDIA_TYPE* copy = nullptr;
    // The copy is made before the old type is deleted, so on failure the old type stays. A null
    // type just clears it.
    if (pMediaType && !(copy = CreateMediaType(pMediaType))) return E_OUTOFMEMORY;
    if (m_type) DeleteMediaType(m_type);
    m_type = copy;
    return S_OK;
}

STDMETHODIMP CDibSample::GetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd) {
    CheckPointer(pTimeStart, E_POINTER);
    CheckPointer(pTimeEnd, E_POINTER);
    if (!(m_flags & kMediaTime)) return VFW_E_MEDIA_TIME_NOT_SET;
    *pTimeStart = m_mediaStart;
    *pTimeEnd = m_mediaStop;
    return S_OK;
}

STDMETHODIMP CDibSample::SetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd) {
    // A null start clears the media time; otherwise both ends are required.
    if (!pTimeStart) {
        SetFlag(kMediaTime, FALSE);
        return S_OK;
    }
    CheckPointer(pTimeEnd, E_POINTER);
    m_mediaStart = *pTimeStart;
    m_mediaStop = *pTimeEnd;
    SetFlag(kMediaTime, TRUE);
    return S_OK;
}

// --- CDibAllocator ------------------------------------------------------------------------------

CDibAllocator::CDibAllocator(LONG width, LONG height)
    : m_references(1),
      m_lock{},
      m_sampleFree{},
      m_width(width),
      m_height(height),
      m_frameBytes(width * height * 4),
      m_props{},
      m_committed(false),
      m_freeFirst(0),
      m_freeCount(0) {
    // The reference count starts at one, for the creator. m_frameBytes is width x height x 4,
    // which is 3686400 for 1280 x 720.
    InitializeCriticalSection(&m_lock);
    InitializeConditionVariable(&m_sampleFree);
}

CDibAllocator::~CDibAllocator() {
    FreeSamples();  // the last reference: every sample is back
    DeleteCriticalSection(&m_lock);
}

STDMETHODIMP CDibAllocator::QueryInterface(REFIID riid, void** ppv) {
    CheckPointer(ppv, E_POINTER);
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IMemAllocator)) {
        *ppv = static_cast<IMemAllocator*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CDibAllocator::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }

STDMETHODIMP_(ULONG) CDibAllocator::Release() {
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP CDibAllocator::SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) {
    CheckPointer(pRequest, E_POINTER);
    CheckPointer(pActual, E_POINTER);
    EnterCriticalSection(&m_lock);
    HRESULT hr = S_OK;
    const long align = pRequest->cbAlign;
    // Example: cbAlign 16 passes, but 24 fails because 24 & 23 is 16. Only cBuffers is taken from
    // the request: cbBuffer is always set to a whole frame, and a request larger than one frame is
    // refused.
    if (m_committed)
        hr = VFW_E_ALREADY_COMMITTED;
    else if (!m_samples.empty())
        hr = VFW_E_BUFFERS_OUTSTANDING;  // decommitted, but samples are still out
    else if (align <= 0 || (align & (align - 1)) != 0 || align > 4096)
        hr = VFW_E_BADALIGN;  // the bits of a DIB section start on a page
    else if (pRequest->cBuffers < 1 || pRequest->cBuffers > kMaxBuffers || pRequest->cbBuffer > m_frameBytes ||
             pRequest->cbPrefix != 0)
        hr = E_INVALIDARG;
    if (hr == S_OK) {
        m_props.cBuffers = pRequest->cBuffers;
        m_props.cbBuffer = m_frameBytes;
        m_props.cbAlign = align;
        m_props.cbPrefix = 0;
        *pActual = m_props;
    }
    LeaveCriticalSection(&m_lock);
    return hr;
}

STDMETHODIMP CDibAllocator::GetProperties(ALLOCATOR_PROPERTIES* pProps) {
    CheckPointer(pProps, E_POINTER);
    EnterCriticalSection(&m_lock);
    *pProps = m_props;
    LeaveCriticalSection(&m_lock);
    return S_OK;
}

STDMETHODIMP CDibAllocator::Commit() {
    EnterCriticalSection(&m_lock);
    HRESULT hr = S_OK;
    // Commit before any SetProperties fails with VFW_E_SIZENOTSET. A second Commit while already
    // committed makes no new samples.
    if (m_props.cBuffers == 0)
        hr = VFW_E_SIZENOTSET;
    else if (!m_committed && m_samples.empty())  // samples still out from before Decommit are kept
        hr = MakeSamples();
    if (hr == S_OK) m_committed = true;
    LeaveCriticalSection(&m_lock);
    return hr;
}

STDMETHODIMP CDibAllocator::Decommit() {
    EnterCriticalSection(&m_lock);
    if (m_committed) {
        m_committed = false;
        // If samples are still out, they are deleted later by the ReleaseBuffer that returns the
        // last of them.
        if (AllSamplesFree()) FreeSamples();
        WakeAllConditionVariable(&m_sampleFree);  // waiting GetBuffer calls fail now
    }
    LeaveCriticalSection(&m_lock);
    return S_OK;
}

STDMETHODIMP CDibAllocator::GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME*, REFERENCE_TIME*, DWORD dwFlags) {
    CheckPointer(ppBuffer, E_POINTER);
    *ppBuffer = nullptr;
    EnterCriticalSection(&m_lock);
    HRESULT hr = S_OK;
    // The loop repeats because a condition wait can wake with no sample free, and a Decommit
    // during the wait must end it with VFW_E_NOT_COMMITTED.
    for (;;) {
        if (!m_committed) {
            hr = VFW_E_NOT_COMMITTED;
            break;
        }
        if (m_freeCount > 0) break;
        if (dwFlags & AM_GBF_NOWAIT) {
            hr = VFW_E_TIMEOUT;
            break;
        }
        SleepConditionVariableCS(&m_sampleFree, &m_lock, INFINITE);
    }
    if (hr == S_OK) {
        CDibSample* sample = m_free[m_freeFirst];
        m_freeFirst = (m_freeFirst + 1) % m_free.size();
        --m_freeCount;
        // A free sample's count is zero, so it is set to one rather than incremented.
        sample->m_references = 1;
        AddRef();  // released when the sample comes back
        *ppBuffer = sample;
    }
    LeaveCriticalSection(&m_lock);
    return hr;
}

STDMETHODIMP CDibAllocator::ReleaseBuffer(IMediaSample* pBuffer) {
    CheckPointer(pBuffer, E_POINTER);
    CDibSample* sample = SampleOf(pBuffer);
    if (!sample) return E_INVALIDARG;
    EnterCriticalSection(&m_lock);
    // The sample is appended at the ring's tail: with 3 slots, first 2 and count 2, it goes into
    // slot (2 + 2) % 3 = 1. The ring has one slot per sample, so the count never exceeds its size.
    m_free[(m_freeFirst + m_freeCount) % m_free.size()] = sample;
    ++m_freeCount;
    if (!m_committed && AllSamplesFree()) FreeSamples();
    WakeConditionVariable(&m_sampleFree);
    LeaveCriticalSection(&m_lock);
    Release();  // the sample's reference, taken in GetBuffer; may be the last
    return S_OK;
}

CDibSample* CDibAllocator::SampleOf(IMediaSample* sample) {
    EnterCriticalSection(&m_lock);
    CDibSample* found = nullptr;
    // A linear search over the allocator's own samples; a sample from anywhere else yields null.
    for (CDibSample* own : m_samples)
        if (static_cast<IMediaSample*>(own) == sample) found = own;
    LeaveCriticalSection(&m_lock);
    return found;
}

HRESULT CDibAllocator::MakeSamples() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = m_height;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // One DIB section is made per buffer, cBuffers in all, and the ring gets the same number of
    // slots.
    const auto count = static_cast<size_t>(m_props.cBuffers);
    m_samples.reserve(count);
    m_free.assign(count, nullptr);
    for (size_t i = 0; i < count; ++i) {
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        CDibSample* sample = bitmap && bits ? new (std::nothrow) CDibSample(this, bitmap, static_cast<BYTE*>(bits),
                                                                             m_frameBytes)
                                            : nullptr;
        // Any failure frees the samples made so far and leaves none, so a later Commit starts
        // again from nothing.
        if (!sample) {
            if (bitmap) DeleteObject(bitmap);
            m_freeFirst = 0;
            m_freeCount = m_samples.size();
            FreeSamples();
            return E_OUTOFMEMORY;
        }
        m_samples.push_back(sample);
        m_free[i] = sample;
    }
    m_freeFirst = 0;
    m_freeCount = count;
    return S_OK;
}

// Every sample is deleted outright, whatever its reference count, and the ring is emptied.
void CDibAllocator::FreeSamples() {
    for (CDibSample* sample : m_samples) delete sample;
    m_samples.clear();
    m_free.clear();
    m_freeFirst = 0;
    m_freeCount = 0;
}
