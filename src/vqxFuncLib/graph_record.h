#pragma once
// The filter graph of a context and the filters the library put into it, addressed by their names.

#include <dshow.h>

struct FuncLibContext;

namespace vqx {

constexpr int kMaxFilterEntries = 11;
constexpr int kFilterNameLength = 256;

struct FilterEntry {
    wchar_t name[kFilterNameLength];
    IBaseFilter* filter;
    IPin* inputPin;
    IPin* outputPin;
};

struct GraphRecord {
    IGraphBuilder* graphBuilder;
    IMediaControl* mediaControl;
    bool running;
    FilterEntry* entries[kMaxFilterEntries];
    IVideoWindow* videoWindow;
    int entryCount;
};

GraphRecord* CreateGraphRecord();
// Adds the first filter of `category` whose "FriendlyName" is exactly `name` and that binds and is added.
bool AddFilterByFriendlyName(GraphRecord* record, const CLSID& category, const wchar_t* name);
// Adds `filter` as "Video Render"; the entry takes over the caller's reference on success.
bool AddFilterObject(GraphRecord* record, IBaseFilter* filter);
IPin* FindPinByDirection(IBaseFilter* filter, PIN_DIRECTION direction);
bool ConnectFilters(GraphRecord* record, const wchar_t* upstream, const wchar_t* downstream);
// 0 running, 1 not running within 1000 ms, -1 no record.
int RunGraph(GraphRecord* record);
// 0, or -2 when no entry has that name (the last entry of the name is taken).
int SetFilterProperty(const wchar_t* name, const GUID& propertySet, const void* data, DWORD size,
                      GraphRecord* record);
// Reads the 36-byte record of the last "vqxDataRecv" entry; 0, or -2 when there is none.
int GetFilterProperty(const GUID& propertySet, void* data, GraphRecord* record);
// 0, or -1 when the context holds no record.
int DestroyGraphRecord(::FuncLibContext* context);

// The first (`last` false) or last entry named `name`, or none.
FilterEntry* FindEntry(GraphRecord* record, const wchar_t* name, bool last);

}  // namespace vqx
