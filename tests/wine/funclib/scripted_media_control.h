/*
 * Gives tests an IMediaControl whose Run result and GetState answer are fixed at construction,
 * plus a scoped swap that puts it in a GraphRecord's mediaControl slot. ScriptedMediaControl
 * counts Run and Stop calls and records the timeout of the last GetState, so a test can see how
 * graph code drove it. MediaControlSwap adds a reference to the scripted object and stores it in
 * the record. On destruction it releases whatever the record then holds and restores the record's
 * previous pointer. The scripted object must outlive the swap, because the swap's destructor
 * releases through it.
 */
#pragma once
// An IMediaControl whose Run result and reported state are scripted, to stand in for a graph's own.
#include <dshow.h>

#include "graph_record.h"

namespace funclib_test {

class ScriptedMediaControl final : public IMediaControl {
public:
    ScriptedMediaControl(HRESULT runResult, OAFilterState reportedState)
        : m_runResult(runResult), m_reportedState(reportedState) {}

    // Read by tests to see how many times the code under test started the graph.
    int runCalls = 0;
    int stopCalls = 0;
    // Stays -1 if GetState is never called, so a test can tell whether the state was asked for at
    // all.
    LONG stateTimeout = -1;  // of the last GetState

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        // All three interfaces are answered with the same pointer; any other interface is refused
        // with a null out-pointer.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IMediaControl) {
            *out = static_cast<IMediaControl*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    // The count is only adjusted, and the object is never deleted here.
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(InterlockedDecrement(&m_references)); }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Run() override {
        ++runCalls;
        return m_runResult;
    }
    STDMETHODIMP Pause() override { return S_OK; }
    STDMETHODIMP Stop() override {
        ++stopCalls;
        return S_OK;
    }
    STDMETHODIMP GetState(LONG timeout, OAFilterState* state) override {
        stateTimeout = timeout;
        *state = m_reportedState;
        // S_OK only when the scripted state is State_Running; any other state gives
        // VFW_S_STATE_INTERMEDIATE, as a graph still changing state would.
        return m_reportedState == State_Running ? S_OK : VFW_S_STATE_INTERMEDIATE;
    }
    STDMETHODIMP RenderFile(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP AddSourceFilter(BSTR, IDispatch**) override { return E_NOTIMPL; }
    STDMETHODIMP get_FilterCollection(IDispatch**) override { return E_NOTIMPL; }
    STDMETHODIMP get_RegFilterCollection(IDispatch**) override { return E_NOTIMPL; }
    STDMETHODIMP StopWhenReady() override { return S_OK; }

private:
    const HRESULT m_runResult;
    const OAFilterState m_reportedState;
    volatile LONG m_references = 1;  // the test's own; the object lives on the test's stack
};

// Puts `scripted` in place of the record's media control for one test and puts the graph's own back.
class MediaControlSwap {
public:
    // The record's own control is saved without AddRef or Release, so the swap leaves its count
    // untouched.
    MediaControlSwap(vqx::GraphRecord* record, ScriptedMediaControl* scripted)
        : m_record(record), m_own(record->mediaControl) {
        // Balances the Release in the destructor, so the scripted object's count ends where it
        // began.
        scripted->AddRef();
        record->mediaControl = scripted;
    }
    ~MediaControlSwap() {
        // Normally releases the scripted object; if the slot was cleared meanwhile, nothing is
        // released.
        if (m_record->mediaControl) m_record->mediaControl->Release();
        m_record->mediaControl = m_own;
    }
    // Copying is refused: two copies would release and restore the same record twice.
    MediaControlSwap(const MediaControlSwap&) = delete;
    MediaControlSwap& operator=(const MediaControlSwap&) = delete;

private:
    vqx::GraphRecord* m_record;
    IMediaControl* m_own;
};

}  // namespace funclib_test
