#pragma once
// ITestControl with every call refused; each test filter overrides the calls that concern it.
#include <streams.h>

#include "test_filters.h"
#include "test_video_type.h"

class TestControlDefaults : public ITestControl {
public:
    STDMETHODIMP SetFormat(LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    STDMETHODIMP SetDropEvery(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP GetFrames(TestFrameRecord*, LONG, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetFirstSampleCalls(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCallLog(char*, LONG) override { return E_NOTIMPL; }
};

// An RGB32 video type of the given size and frame rate (at least 1).
vqx_test::VideoTypeSpec TestVideoType(LONG width, LONG height, LONG fps);
// The width and height of a VIDEOINFOHEADER type; FALSE when the type is not one.
BOOL TestVideoSize(const CMediaType* type, LONG* width, LONG* height);

CUnknown* CALLBACK CreateTestSource(LPUNKNOWN pUnk, HRESULT* phr);
CUnknown* CALLBACK CreateTestTransform(LPUNKNOWN pUnk, HRESULT* phr);
CUnknown* CALLBACK CreateTestRenderer(LPUNKNOWN pUnk, HRESULT* phr);
CUnknown* CALLBACK CreateTestPage(LPUNKNOWN pUnk, HRESULT* phr);
