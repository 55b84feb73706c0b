// The graph helpers against filters registered with the filter mapper under test names.
#include <dshow.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graph_helpers_fixture.h"

namespace {

using vqx_test::ComPtr;
using funclib_test::GraphHelpers;
using funclib_test::kUnbindable;

// The unbindable id is registered first under the same name. The helper must skip its failing
// bind, add the Video Renderer instead and record it under the friendly name.
TEST_F(GraphHelpers, FirstMonikerThatBindsIsAddedAndRecorded) {
    Register(kUnbindable, L"vqxTestRenderer");
    Register(CLSID_VideoRenderer, L"vqxTestRenderer");
    ASSERT_TRUE(vqx::AddFilterByFriendlyName(Record(), CLSID_LegacyAmFilterCategory, L"vqxTestRenderer"));
    ASSERT_EQ(Record()->entryCount, 1);
    vqx::FilterEntry* entry = Record()->entries[0];
    EXPECT_STREQ(entry->name, L"vqxTestRenderer");
    EXPECT_NE(entry->inputPin, nullptr);
    // A renderer has only an input pin, so the entry keeps a null output pin.
    EXPECT_EQ(entry->outputPin, nullptr) << "a renderer has no output pin";

    ComPtr<IBaseFilter> inGraph;
    // The filter is in the graph under the friendly name, not under its default name.
    EXPECT_EQ(Record()->graphBuilder->FindFilterByName(L"vqxTestRenderer", inGraph.Out()), S_OK);
}

// Matching is exact: a different case or a prefix finds nothing and adds nothing.
TEST_F(GraphHelpers, NamesAreComparedExactly) {
    Register(CLSID_VideoRenderer, L"vqxTestRenderer");
    EXPECT_FALSE(vqx::AddFilterByFriendlyName(Record(), CLSID_LegacyAmFilterCategory, L"VQXTESTRENDERER"));
    EXPECT_FALSE(vqx::AddFilterByFriendlyName(Record(), CLSID_LegacyAmFilterCategory, L"vqxTestRendere"));
    EXPECT_EQ(Record()->entryCount, 0);
}

// The name exists only in the DirectShow filter category, so searching the video input category
// fails while the same name succeeds in the right one.
TEST_F(GraphHelpers, OnlyTheAskedCategoryIsSearched) {
    Register(CLSID_VideoRenderer, L"vqxTestCapture");  // in the DirectShow filter category only
    EXPECT_FALSE(vqx::AddFilterByFriendlyName(Record(), CLSID_VideoInputDeviceCategory, L"vqxTestCapture"));
    EXPECT_EQ(Record()->entryCount, 0);
    EXPECT_TRUE(vqx::AddFilterByFriendlyName(Record(), CLSID_LegacyAmFilterCategory, L"vqxTestCapture"));
}

// A record holding kMaxFilterEntries entries refuses further adds, both by object and by name. The
// graph still holds only its one filter, so the limit is checked before anything is added to the
// graph.
TEST_F(GraphHelpers, ElevenEntriesAtMost) {
    Register(CLSID_VideoRenderer, L"vqxTestRenderer");
    // FillEntries copies the renderer's entry, while the graph holds the renderer only once.
    ASSERT_NO_FATAL_FAILURE(FillEntries(vqx::kMaxFilterEntries));
    ComPtr<IBaseFilter> extra;
    ASSERT_EQ(CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               extra.OutVoid()),
              S_OK);
    EXPECT_FALSE(vqx::AddFilterObject(Record(), extra.Get()));
    EXPECT_FALSE(vqx::AddFilterByFriendlyName(Record(), CLSID_LegacyAmFilterCategory, L"vqxTestRenderer"));
    EXPECT_EQ(Record()->entryCount, vqx::kMaxFilterEntries);
    ComPtr<IEnumFilters> filters;
    ASSERT_EQ(Record()->graphBuilder->EnumFilters(filters.Out()), S_OK);
    ComPtr<IBaseFilter> first;
    ComPtr<IBaseFilter> second;
    EXPECT_EQ(filters->Next(1, first.Out(), nullptr), S_OK);
    EXPECT_EQ(filters->Next(1, second.Out(), nullptr), S_FALSE) << "the graph was not touched";
}

// The second renderer has the same default name, so the graph adds it under another name and
// returns a success code other than S_OK. The helper treats that as a failure and records nothing.
TEST_F(GraphHelpers, DuplicateNameIsNotAnAdd) {
    IBaseFilter* first = nullptr;
    IBaseFilter* second = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&first)),
              S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&second)),
              S_OK);
    ASSERT_TRUE(vqx::AddFilterObject(Record(), first));
    EXPECT_FALSE(vqx::AddFilterObject(Record(), second)) << "only S_OK counts";
    EXPECT_EQ(Record()->entryCount, 1);
    // The record took only the first renderer's reference, so releasing the second is up to the
    // test.
    second->Release();
}

// Connecting needs a record, two recorded names and an output pin on the first filter.
TEST_F(GraphHelpers, ConnectNeedsRecordedNamesAndPins) {
    ASSERT_NO_FATAL_FAILURE(AddVideoRenderer());
    EXPECT_FALSE(vqx::ConnectFilters(Record(), L"Video Render", L"Video Render")) << "no output pin";
    EXPECT_FALSE(vqx::ConnectFilters(Record(), L"vqxNothing", L"Video Render"));
    EXPECT_FALSE(vqx::ConnectFilters(nullptr, L"Video Render", L"Video Render"));
}

TEST_F(GraphHelpers, PropertiesNeedAnEntryOfTheName) {
    unsigned char buffer[36];
    std::memset(buffer, 0xab, sizeof buffer);
    // With no entry of the name it looks for, GetFilterProperty returns -2, and SetFilterProperty
    // does the same for an unrecorded name.
    EXPECT_EQ(vqx::GetFilterProperty(GUID_NULL, buffer, Record()), -2);
    EXPECT_EQ(vqx::SetFilterProperty(L"vqxDataSend", GUID_NULL, buffer, 4, Record()), -2);

    ASSERT_NO_FATAL_FAILURE(AddVideoRenderer());
    // The renderer is not the entry GetFilterProperty looks for, so it still returns -2.
    EXPECT_EQ(vqx::GetFilterProperty(GUID_NULL, buffer, Record()), -2);
    // A filter without IKsPropertySet gets nothing and no error.
    EXPECT_EQ(vqx::SetFilterProperty(L"Video Render", GUID_NULL, buffer, 4, Record()), 0);
    // The buffer keeps its 0xab fill, so nothing was written into it.
    for (unsigned char b : buffer) ASSERT_EQ(b, 0xab);
}

// RunGraph returns -1 without a record and 0 for an empty graph, which it marks as running.
// DestroyGraphRecord returns 0 and nulls the context's graph, then returns -1 when there is none
// left.
TEST_F(GraphHelpers, RunAndTeardown) {
    EXPECT_EQ(vqx::RunGraph(nullptr), -1);
    EXPECT_EQ(vqx::RunGraph(Record()), 0) << "an empty graph runs";
    EXPECT_TRUE(Record()->running);
    EXPECT_EQ(vqx::DestroyGraphRecord(&context_), 0);
    // With the graph already null, the fixture's TearDown skips destroying it.
    EXPECT_EQ(context_.graph, nullptr);
    EXPECT_EQ(vqx::DestroyGraphRecord(&context_), -1);
}

}  // namespace
