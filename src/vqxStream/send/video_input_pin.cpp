/*
 * Input pin of the send filter; for end of stream it takes the filter's interface lock before
 * passing the call to the base renderer pin.
 */
#include "send/data_send.h"

CVideoInputPin::CVideoInputPin(CvqxDataSend* filter, CCritSec* interfaceLock, HRESULT* phr)
    : CRendererInputPin(filter, phr, L"Input"), m_interfaceLock(interfaceLock) {}

CVideoInputPin::~CVideoInputPin() = default;

STDMETHODIMP CVideoInputPin::EndOfStream() {
    CAutoLock lock(m_interfaceLock);
    return CRendererInputPin::EndOfStream();
}
