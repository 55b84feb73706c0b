/*
 * Keeps one filter graph with its media-control and video-window interfaces and up to 11 entries,
 * each a name, the filter and its first input and output pins. Filters enter by a friendly-name
 * search in a device category or, for the renderer, as a ready object; later calls find them by
 * entry name to set or read properties and to connect an upstream output pin to a downstream input
 * pin. RunGraph marks the record running, so DestroyGraphRecord stops the graph before it releases
 * the entries, empties the graph and frees the record.
 */
#include "graph_record.h"

#include <cwchar>
#include <new>

#include "com_ptr.h"
#include "context.h"

namespace vqx {
namespace {

// Both add paths test this before appending, and each call appends at most one entry.
bool HasRoom(const GraphRecord* record) { return record && record->entryCount < kMaxFilterEntries; }

// Records `filter` (whose reference the entry takes over) under `name`.
bool AppendEntry(GraphRecord* record, const wchar_t* name, IBaseFilter* filter) {
    // On failure the caller removes the filter it already added to the graph, so graph and record
    // stay in step.
    FilterEntry* entry = new (std::nothrow) FilterEntry{};
    if (!entry) return false;
    // Names longer than 255 characters are cut, so a lookup by the full name would not match.
    lstrcpynW(entry->name, name, kFilterNameLength);
    entry->filter = filter;
    // A filter without a pin of a direction gets null there, and ConnectFilters then fails on that
    // side.
    entry->inputPin = FindPinByDirection(filter, PINDIR_INPUT);
    entry->outputPin = FindPinByDirection(filter, PINDIR_OUTPUT);
    record->entries[record->entryCount++] = entry;
    return true;
}

bool FriendlyNameIs(IMoniker* moniker, const wchar_t* name) {
    ComPtr<IPropertyBag> bag;
    if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.OutVoid()))) return false;
    VARIANT value;
    VariantInit(&value);
    bool match = false;
    // The length test rejects a BSTR with an embedded null, e.g. "ab\0c" against "ab": wcscmp sees
    // equal text, but the lengths are 4 and 2.
    if (SUCCEEDED(bag->Read(L"FriendlyName", &value, nullptr)))
        match = value.vt == VT_BSTR && value.bstrVal && std::wcscmp(value.bstrVal, name) == 0 &&
                SysStringLen(value.bstrVal) == std::wcslen(name);
    // Frees the BSTR the property bag allocated, whether or not it matched.
    VariantClear(&value);
    return match;
}

// Binds `moniker` to its filter and adds it under `name`; true when recorded.
bool AddFromMoniker(GraphRecord* record, IMoniker* moniker, const wchar_t* name) {
    ComPtr<IBaseFilter> filter;
    if (FAILED(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, filter.OutVoid()))) return false;
    // Any success code other than S_OK, such as the one for a duplicate name, counts as failure.
    if (record->graphBuilder->AddFilter(filter.Get(), name) != S_OK) return false;
    if (!AppendEntry(record, name, filter.Get())) {
        record->graphBuilder->RemoveFilter(filter.Get());
        return false;
    }
    // The entry now owns this reference, and DestroyGraphRecord releases it.
    filter.Detach();  // the entry's reference now
    return true;
}

}  // namespace

// All three interfaces are obtained or no record is made.
GraphRecord* CreateGraphRecord() {
    ComPtr<IGraphBuilder> graph;
    ComPtr<IMediaControl> control;
    ComPtr<IVideoWindow> window;
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                graph.OutVoid())) ||
        FAILED(graph->QueryInterface(IID_IMediaControl, control.OutVoid())) ||
        FAILED(graph->QueryInterface(IID_IVideoWindow, window.OutVoid())))
        return nullptr;
    GraphRecord* record = new (std::nothrow) GraphRecord{};
    if (!record) return nullptr;
    record->graphBuilder = graph.Detach();
    record->mediaControl = control.Detach();
    record->videoWindow = window.Detach();
    record->running = false;
    return record;
}

bool AddFilterByFriendlyName(GraphRecord* record, const CLSID& category, const wchar_t* name) {
    if (!HasRoom(record)) return false;
    ComPtr<ICreateDevEnum> devices;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                devices.OutVoid())))
        return false;
    ComPtr<IEnumMoniker> monikers;
    // An empty category yields S_FALSE and no enumerator, hence the exact S_OK test.
    if (devices->CreateClassEnumerator(category, monikers.Out(), 0) != S_OK) return false;
    bool added = false;
    ComPtr<IMoniker> moniker;
    // A moniker that matches but fails to bind or add lets the search go on to the next one.
    while (!added && monikers->Next(1, moniker.Out(), nullptr) == S_OK)
        added = FriendlyNameIs(moniker.Get(), name) && AddFromMoniker(record, moniker.Get(), name);
    return added;
}

bool AddFilterObject(GraphRecord* record, IBaseFilter* filter) {
    static const wchar_t kRendererName[] = L"Video Render";
    if (!HasRoom(record) || !filter) return false;
    // The entry takes the caller's reference without adding one, so on failure the caller still
    // owns it and must release it.
    if (record->graphBuilder->AddFilter(filter, kRendererName) != S_OK) return false;
    if (!AppendEntry(record, kRendererName, filter)) {
        record->graphBuilder->RemoveFilter(filter);
        return false;
    }
    return true;
}

// Returns the first pin of `direction` with a reference the caller owns.
IPin* FindPinByDirection(IBaseFilter* filter, PIN_DIRECTION direction) {
    if (!filter) return nullptr;
    ComPtr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(pins.Out())) || !pins) return nullptr;
    ComPtr<IPin> pin;
    while (pins->Next(1, pin.Out(), nullptr) == S_OK) {
        PIN_DIRECTION d;
        if (SUCCEEDED(pin->QueryDirection(&d)) && d == direction) return pin.Detach();
    }
    return nullptr;
}

// With `last` true the scan continues past matches, e.g. names at slots 2 and 5 give 2 when false
// and 5 when true.
FilterEntry* FindEntry(GraphRecord* record, const wchar_t* name, bool last) {
    if (!record) return nullptr;
    FilterEntry* match = nullptr;
    for (int i = 0; i < record->entryCount; ++i) {
        if (std::wcscmp(record->entries[i]->name, name) == 0) {
            match = record->entries[i];
            if (!last) break;
        }
    }
    return match;
}

bool ConnectFilters(GraphRecord* record, const wchar_t* upstream, const wchar_t* downstream) {
    if (!record) return false;
    FilterEntry* from = FindEntry(record, upstream, false);
    FilterEntry* to = FindEntry(record, downstream, false);
    // ConnectFilters takes the first entry of each name, unlike the property calls, which take the
    // last.
    if (!from || !to || !from->outputPin || !to->inputPin) return false;
    return record->graphBuilder->Connect(from->outputPin, to->inputPin) == S_OK;
}

int RunGraph(GraphRecord* record) {
    if (!record) return -1;
    // Run may return S_FALSE while the graph changes state; then up to 1000 ms are allowed for it
    // to reach running.
    if (record->mediaControl->Run() != S_OK) {
        OAFilterState state = State_Stopped;
        record->mediaControl->GetState(1000, &state);
        if (state != State_Running) return 1;
    }
    record->running = true;
    return 0;
}

// Returns 0 also when the filter lacks IKsPropertySet, and whatever Set reports; only a missing
// entry gives -2.
int SetFilterProperty(const wchar_t* name, const GUID& propertySet, const void* data, DWORD size,
                      GraphRecord* record) {
    FilterEntry* entry = FindEntry(record, name, true);
    if (!entry) return -2;
    ComPtr<IKsPropertySet> properties;
    if (FAILED(entry->filter->QueryInterface(IID_IKsPropertySet, properties.OutVoid()))) return 0;
    properties->Set(propertySet, 0, nullptr, 0, const_cast<void*>(data), size);
    return 0;
}

// Always reads 36 bytes into `data`, so the caller's buffer must hold at least that many.
int GetFilterProperty(const GUID& propertySet, void* data, GraphRecord* record) {
    FilterEntry* entry = FindEntry(record, L"vqxDataRecv", true);
    if (!entry) return -2;
    ComPtr<IKsPropertySet> properties;
    if (FAILED(entry->filter->QueryInterface(IID_IKsPropertySet, properties.OutVoid()))) return 0;
    DWORD returned = 0;
    properties->Get(propertySet, 0, nullptr, 0, data, 36, &returned);
    return 0;
}

// Stops a running graph first, then detaches the window from its owner before releasing it.
int DestroyGraphRecord(::FuncLibContext* context) {
    GraphRecord* record = context->graph;
    if (!record) return -1;
    if (record->running) {
        record->mediaControl->Stop();
        record->running = false;
    }
    ReleaseInterface(record->mediaControl);
    record->videoWindow->put_Visible(OAFALSE);
    record->videoWindow->put_Owner(0);
    ReleaseInterface(record->videoWindow);
    // Releases each entry's pins and filter, the references AppendEntry stored.
    for (int i = 0; i < record->entryCount; ++i) {
        FilterEntry* entry = record->entries[i];
        ReleaseInterface(entry->inputPin);
        ReleaseInterface(entry->outputPin);
        ReleaseInterface(entry->filter);
        delete entry;
        record->entries[i] = nullptr;
    }
    record->entryCount = 0;
    {
        ComPtr<IEnumFilters> filters;
        if (SUCCEEDED(record->graphBuilder->EnumFilters(filters.Out())) && filters) {
            ComPtr<IBaseFilter> filter;
            while (filters->Next(1, filter.Out(), nullptr) == S_OK) {
                record->graphBuilder->RemoveFilter(filter.Get());
                // Removing a filter changes the graph's list, so enumeration restarts until no
                // filter is left.
                filters->Reset();
            }
        }
    }
    ReleaseInterface(record->graphBuilder);
    delete record;
    context->graph = nullptr;
    return 0;
}

}  // namespace vqx
