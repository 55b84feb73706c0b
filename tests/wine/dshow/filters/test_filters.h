#pragma once
// Identities and control interfaces of the test filter library, shared with the tests.
#include <objbase.h>

// {5A3C1E10-7B21-4C55-9E6A-1F2D3C4B5A01} ... {...05}
static const CLSID CLSID_vqxTestSource = {0x5a3c1e10, 0x7b21, 0x4c55, {0x9e, 0x6a, 0x1f, 0x2d, 0x3c, 0x4b, 0x5a, 0x01}};
static const CLSID CLSID_vqxTestTransform = {0x5a3c1e10, 0x7b21, 0x4c55, {0x9e, 0x6a, 0x1f, 0x2d, 0x3c, 0x4b, 0x5a, 0x02}};
static const CLSID CLSID_vqxTestRenderer = {0x5a3c1e10, 0x7b21, 0x4c55, {0x9e, 0x6a, 0x1f, 0x2d, 0x3c, 0x4b, 0x5a, 0x03}};
static const CLSID CLSID_vqxTestPage = {0x5a3c1e10, 0x7b21, 0x4c55, {0x9e, 0x6a, 0x1f, 0x2d, 0x3c, 0x4b, 0x5a, 0x04}};
static const IID IID_ITestControl = {0x5a3c1e10, 0x7b21, 0x4c55, {0x9e, 0x6a, 0x1f, 0x2d, 0x3c, 0x4b, 0x5a, 0x05}};

#define VQX_TEST_SOURCE_NAME L"vqxTestSource"
#define VQX_TEST_TRANSFORM_NAME L"vqxTestTransform"
#define VQX_TEST_RENDERER_NAME L"vqxTestRenderer"

// One presented frame, as the test renderer saw it.
struct TestFrameRecord {
    LONG number;         // from the frame's first four bytes
    LONG bytes;          // the sample's data length
    BOOL intact;         // every byte as the source wrote it
    REFERENCE_TIME start;   // the sample's start time (-1: none)
    REFERENCE_TIME shownAt; // stream time when it was presented (-1: no clock)
};

// Control and observation of the test filters; each filter answers the calls that concern it.
struct ITestControl : public IUnknown {
    // Source: picture size, frame rate and number of frames (0: endless); reconnects when connected.
    virtual HRESULT STDMETHODCALLTYPE SetFormat(LONG width, LONG height, LONG fps, LONG frames) = 0;
    // Transform: every n-th frame (number % n == n - 1) is dropped with S_FALSE; 0 drops none.
    virtual HRESULT STDMETHODCALLTYPE SetDropEvery(LONG n) = 0;
    // Renderer: the frames presented so far, and the number of OnReceiveFirstSample calls.
    virtual HRESULT STDMETHODCALLTYPE GetFrames(TestFrameRecord* records, LONG capacity, LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFirstSampleCalls(LONG* count) = 0;
    // Property page: the names of the base-class calls it received, separated by spaces.
    virtual HRESULT STDMETHODCALLTYPE GetCallLog(char* text, LONG capacity) = 0;
};

// Frame content of the test source: the frame number, then byte i = (number + i) & 0xFF.
inline BYTE TestFrameByte(LONG number, LONG i) { return static_cast<BYTE>((number + i) & 0xFF); }
