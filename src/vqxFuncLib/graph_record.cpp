#include "graph_record.h"

#include <cwchar>
#include <new>

#include "context.h"

namespace vqx {
namespace {

template <class T>
void Release(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

bool HasRoom(const GraphRecord* record) { return record && record->entryCount < kMaxFilterEntries; }

// Records `filter` (whose reference the entry takes over) under `name`.
bool AppendEntry(GraphRecord* record, const wchar_t* name, IBaseFilter* filter) {
    FilterEntry* entry = new (std::nothrow) FilterEntry{};
    if (!entry) return false;
    lstrcpynW(entry->name, name, kFilterNameLength);
    entry->filter = filter;
    entry->inputPin = FindPinByDirection(filter, PINDIR_INPUT);
    entry->outputPin = FindPinByDirection(filter, PINDIR_OUTPUT);
    record->entries[record->entryCount++] = entry;
    return true;
}

bool FriendlyNameIs(IMoniker* moniker, const wchar_t* name) {
    IPropertyBag* bag = nullptr;
    if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag))))
        return false;
    VARIANT value;
    VariantInit(&value);
    bool match = false;
    if (SUCCEEDED(bag->Read(L"FriendlyName", &value, nullptr)))
        match = value.vt == VT_BSTR && value.bstrVal && std::wcscmp(value.bstrVal, name) == 0 &&
                SysStringLen(value.bstrVal) == std::wcslen(name);
    VariantClear(&value);
    bag->Release();
    return match;
}

// Binds `moniker` to its filter and adds it under `name`; true when recorded.
bool AddFromMoniker(GraphRecord* record, IMoniker* moniker, const wchar_t* name) {
    IBaseFilter* filter = nullptr;
    if (FAILED(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter))))
        return false;
    if (record->graphBuilder->AddFilter(filter, name) != S_OK) {
        filter->Release();
        return false;
    }
    if (!AppendEntry(record, name, filter)) {
        record->graphBuilder->RemoveFilter(filter);
        filter->Release();
        return false;
    }
    return true;
}

}  // namespace

GraphRecord* CreateGraphRecord() {
    GraphRecord* record = new (std::nothrow) GraphRecord{};
    if (!record) return nullptr;
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                reinterpret_cast<void**>(&record->graphBuilder)))) {
        delete record;
        return nullptr;
    }
    if (FAILED(record->graphBuilder->QueryInterface(IID_IMediaControl,
                                                    reinterpret_cast<void**>(&record->mediaControl))) ||
        FAILED(record->graphBuilder->QueryInterface(IID_IVideoWindow,
                                                    reinterpret_cast<void**>(&record->videoWindow)))) {
        Release(record->mediaControl);
        Release(record->graphBuilder);
        delete record;
        return nullptr;
    }
    record->running = false;
    return record;
}

bool AddFilterByFriendlyName(GraphRecord* record, const CLSID& category, const wchar_t* name) {
    if (!HasRoom(record)) return false;
    ICreateDevEnum* devices = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(&devices))))
        return false;
    IEnumMoniker* monikers = nullptr;
    if (devices->CreateClassEnumerator(category, &monikers, 0) != S_OK) {
        Release(monikers);
        devices->Release();
        return false;
    }
    bool added = false;
    IMoniker* moniker = nullptr;
    while (!added && monikers->Next(1, &moniker, nullptr) == S_OK) {
        added = FriendlyNameIs(moniker, name) && AddFromMoniker(record, moniker, name);
        Release(moniker);
    }
    monikers->Release();
    devices->Release();
    return added;
}

bool AddFilterObject(GraphRecord* record, IBaseFilter* filter) {
    static const wchar_t kRendererName[] = L"Video Render";
    if (!HasRoom(record) || !filter) return false;
    if (record->graphBuilder->AddFilter(filter, kRendererName) != S_OK) return false;
    if (!AppendEntry(record, kRendererName, filter)) {
        record->graphBuilder->RemoveFilter(filter);
        return false;
    }
    return true;
}

IPin* FindPinByDirection(IBaseFilter* filter, PIN_DIRECTION direction) {
    if (!filter) return nullptr;
    IEnumPins* pins = nullptr;
    if (FAILED(filter->EnumPins(&pins)) || !pins) return nullptr;
    IPin* found = nullptr;
    IPin* pin = nullptr;
    while (!found && pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION d;
        if (SUCCEEDED(pin->QueryDirection(&d)) && d == direction)
            found = pin;
        else
            pin->Release();
        pin = nullptr;
    }
    pins->Release();
    return found;
}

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
    if (!from || !to || !from->outputPin || !to->inputPin) return false;
    return record->graphBuilder->Connect(from->outputPin, to->inputPin) == S_OK;
}

int RunGraph(GraphRecord* record) {
    if (!record) return -1;
    if (record->mediaControl->Run() != S_OK) {
        OAFilterState state = State_Stopped;
        record->mediaControl->GetState(1000, &state);
        if (state != State_Running) return 1;
    }
    record->running = true;
    return 0;
}

int SetFilterProperty(const wchar_t* name, const GUID& propertySet, const void* data, DWORD size,
                      GraphRecord* record) {
    FilterEntry* entry = FindEntry(record, name, true);
    if (!entry) return -2;
    IKsPropertySet* properties = nullptr;
    if (FAILED(entry->filter->QueryInterface(IID_IKsPropertySet, reinterpret_cast<void**>(&properties))))
        return 0;
    properties->Set(propertySet, 0, nullptr, 0, const_cast<void*>(data), size);
    properties->Release();
    return 0;
}

int GetFilterProperty(const GUID& propertySet, void* data, GraphRecord* record) {
    FilterEntry* entry = FindEntry(record, L"vqxDataRecv", true);
    if (!entry) return -2;
    IKsPropertySet* properties = nullptr;
    if (FAILED(entry->filter->QueryInterface(IID_IKsPropertySet, reinterpret_cast<void**>(&properties))))
        return 0;
    DWORD returned = 0;
    properties->Get(propertySet, 0, nullptr, 0, data, 36, &returned);
    properties->Release();
    return 0;
}

int DestroyGraphRecord(::FuncLibContext* context) {
    GraphRecord* record = context->graph;
    if (!record) return -1;
    if (record->running) {
        record->mediaControl->Stop();
        record->running = false;
    }
    Release(record->mediaControl);
    record->videoWindow->put_Visible(OAFALSE);
    record->videoWindow->put_Owner(0);
    Release(record->videoWindow);
    for (int i = 0; i < record->entryCount; ++i) {
        FilterEntry* entry = record->entries[i];
        Release(entry->inputPin);
        Release(entry->outputPin);
        Release(entry->filter);
        delete entry;
        record->entries[i] = nullptr;
    }
    record->entryCount = 0;
    IEnumFilters* filters = nullptr;
    if (SUCCEEDED(record->graphBuilder->EnumFilters(&filters)) && filters) {
        IBaseFilter* filter = nullptr;
        while (filters->Next(1, &filter, nullptr) == S_OK) {
            record->graphBuilder->RemoveFilter(filter);
            filters->Reset();
            filter->Release();
        }
        filters->Release();
    }
    Release(record->graphBuilder);
    delete record;
    context->graph = nullptr;
    return 0;
}

}  // namespace vqx
