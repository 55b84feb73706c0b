#pragma once
// A test renderer that keeps one record of every sample it renders; a derived class says what a record holds.
#include <cstddef>  // standard headers before the platform's, which hide some C functions
#include <utility>
#include <vector>

#include <streams.h>

#include "test_video_type.h"

namespace vqx_test {

// Takes video with a VIDEOINFOHEADER of one subtype (GUID_NULL: any). Room for `capacity` records is made
// at the start; records beyond it are dropped. Samples that arrive while paused are not rendered.
template <class Record>
class SampleRecorder : public CBaseVideoRenderer {
public:
    SampleRecorder(const GUID& subtype, std::size_t capacity, HRESULT* phr, LPUNKNOWN outer = nullptr,
                   const CLSID& clsid = GUID_NULL)
        : CBaseVideoRenderer(clsid, NAME("Test sample recorder"), outer, phr),
          m_subtype(subtype),
          m_capacity(capacity) {
        m_records.reserve(capacity);
    }

    HRESULT CheckMediaType(const CMediaType* type) override { return IsVideoInfo(type, m_subtype) ? S_OK : E_FAIL; }
    HRESULT DoRenderSample(IMediaSample* sample) override {
        Record record = Describe(sample);
        CAutoLock lock(&m_recordsLock);
        if (m_records.size() < m_capacity) m_records.push_back(std::move(record));
        return S_OK;
    }

    IPin* InputPin() { return GetPin(0); }
    CMediaType ConnectedType() {
        CAutoLock lock(&m_RendererLock);
        return m_pInputPin ? m_pInputPin->CurrentMediaType() : CMediaType();
    }

    std::vector<Record> Records() {
        CAutoLock lock(&m_recordsLock);
        return m_records;
    }
    std::size_t Count() {
        CAutoLock lock(&m_recordsLock);
        return m_records.size();
    }
    // The records so far, moved out.
    std::vector<Record> TakeRecords() {
        CAutoLock lock(&m_recordsLock);
        std::vector<Record> taken = std::move(m_records);
        m_records.clear();
        return taken;
    }

protected:
    // The record of one sample, made on the streaming thread.
    virtual Record Describe(IMediaSample* sample) = 0;

private:
    const GUID m_subtype;
    const std::size_t m_capacity;
    CCritSec m_recordsLock;
    std::vector<Record> m_records;
};

}  // namespace vqx_test
