#pragma once
// An IFilterGraph that a filter under test joins in place of its graph: Reconnect answers as scripted and
// records the pin it was given and the media type that `watched` holds at that moment. Filters join it by
// JoinFilterGraph and join their real graph again afterwards (ScriptedGraphJoin).
#include <dshow.h>

#include <streams.h>

namespace vqx_test {

class ScriptedFilterGraph final : public IFilterGraph {
public:
    ScriptedFilterGraph(HRESULT reconnectResult, CBasePin* watched)
        : m_reconnectResult(reconnectResult), m_watched(watched) {}

    int reconnectCalls = 0;
    IPin* reconnectedPin = nullptr;  // of the last Reconnect; not referenced
    CMediaType watchedType;          // what `watched` held when Reconnect was called

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IFilterGraph) {
            *out = static_cast<IFilterGraph*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(InterlockedDecrement(&m_references)); }
    STDMETHODIMP AddFilter(IBaseFilter*, LPCWSTR) override { return E_NOTIMPL; }
    STDMETHODIMP RemoveFilter(IBaseFilter*) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFilters(IEnumFilters**) override { return E_NOTIMPL; }
    STDMETHODIMP FindFilterByName(LPCWSTR, IBaseFilter**) override { return E_NOTIMPL; }
    STDMETHODIMP ConnectDirect(IPin*, IPin*, const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    STDMETHODIMP Reconnect(IPin* pin) override {
        ++reconnectCalls;
        reconnectedPin = pin;
        watchedType = m_watched->CurrentMediaType();
        return m_reconnectResult;
    }
    STDMETHODIMP Disconnect(IPin*) override { return E_NOTIMPL; }
    STDMETHODIMP SetDefaultSyncSource() override { return E_NOTIMPL; }

private:
    const HRESULT m_reconnectResult;
    CBasePin* m_watched;
    volatile LONG m_references = 1;  // the test's own; the object lives on the test's stack
};

// Makes `filter` a member of `scripted` for one scope, then of `graph` again under `name`.
class ScriptedGraphJoin {
public:
    ScriptedGraphJoin(IBaseFilter* filter, ScriptedFilterGraph* scripted, IFilterGraph* graph, LPCWSTR name)
        : m_filter(filter), m_graph(graph), m_name(name) {
        m_filter->JoinFilterGraph(scripted, name);
    }
    ~ScriptedGraphJoin() { m_filter->JoinFilterGraph(m_graph, m_name); }
    ScriptedGraphJoin(const ScriptedGraphJoin&) = delete;
    ScriptedGraphJoin& operator=(const ScriptedGraphJoin&) = delete;

private:
    IBaseFilter* m_filter;
    IFilterGraph* m_graph;
    LPCWSTR m_name;
};

}  // namespace vqx_test
