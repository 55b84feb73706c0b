#pragma once
// A test source: one output pin "Out" offering one video type and delivering the frames a filler writes.
#include <functional>  // standard headers before the platform's, which hide some C functions

#include <streams.h>

#include "test_video_type.h"

namespace vqx_test {

// Writes frame n into `data` (room for `capacity` bytes); returns its length, or -1 to end the stream.
using FrameFiller = std::function<LONG(LONG n, BYTE* data, LONG capacity)>;

// Frames are numbered from 0 each time the pin starts streaming, into two buffers of BufferBytes(type).
class PushSource : public CSource {
public:
    PushSource(const VideoTypeSpec& type, FrameFiller fill, HRESULT* phr, LPUNKNOWN outer = nullptr,
               const CLSID& clsid = GUID_NULL);

    IPin* OutputPin() const;
    // The type offered: the one set last, unless a derived source describes its own.
    virtual VideoTypeSpec Type();
    // Only while stopped (VFW_E_NOT_STOPPED otherwise); a connected pin keeps its type until Reconnect.
    HRESULT SetType(const VideoTypeSpec& type);
    // Reconnects a connected pin whose type is no longer Type(); VFW_E_TYPE_NOT_ACCEPTED when the peer
    // refuses the new type.
    HRESULT Reconnect();

protected:
    // Times and sync point of frame n: n x frameTime for one frame time, every frame a sync point.
    virtual void MarkFrame(LONG n, IMediaSample* sample);

private:
    class Stream;
    Stream* m_stream;  // owned by CSource
    VideoTypeSpec m_type;
    FrameFiller m_fill;
};

}  // namespace vqx_test
