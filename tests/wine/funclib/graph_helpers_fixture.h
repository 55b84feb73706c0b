#pragma once
// A function-library context with a graph record of its own, and test names in the filter mapper.
#include <gtest/gtest.h>  // standard headers before the platform's, which hide some C functions

#include <vector>

#include <dshow.h>

#include "com_test_support.h"
#include "context.h"
#include "graph_record.h"

namespace funclib_test {

// Class ids used only by these tests. The first is no COM server, so its moniker fails to bind; it sorts
// before the Video Renderer's id, so the device enumerator offers it first.
inline const CLSID kUnbindable = {0x00000001, 0x0000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};

class GraphHelpers : public vqx_test::ComTest {
protected:
    void SetUp() override {
        ComTest::SetUp();
        ASSERT_EQ(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                   mapper_.OutVoid()),
                  S_OK);
        context_.graph = vqx::CreateGraphRecord();
        ASSERT_NE(context_.graph, nullptr);
    }
    void TearDown() override {
        for (const CLSID& id : registered_) mapper_->UnregisterFilter(&CLSID_LegacyAmFilterCategory, nullptr, id);
        if (context_.qualProp) context_.qualProp->Release();
        context_.qualProp = nullptr;
        if (context_.graph) vqx::DestroyGraphRecord(&context_);
        mapper_.Reset();
        ComTest::TearDown();
    }
    void Register(const CLSID& id, const wchar_t* name) {
        REGFILTER2 filter{};
        filter.dwVersion = 2;
        filter.dwMerit = 0x200000;
        ASSERT_EQ(mapper_->RegisterFilter(id, name, nullptr, &CLSID_LegacyAmFilterCategory, nullptr, &filter), S_OK);
        registered_.push_back(id);
    }
    vqx::GraphRecord* Record() { return context_.graph; }
    // Adds a Video Renderer to the record as "Video Render"; the record takes the reference.
    void AddVideoRenderer() {
        IBaseFilter* renderer = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   reinterpret_cast<void**>(&renderer)),
                  S_OK);
        ASSERT_TRUE(vqx::AddFilterObject(Record(), renderer));
    }
    // Fills the record with `count` entries of one Video Renderer (the graph holds it once).
    void FillEntries(int count) {
        ASSERT_NO_FATAL_FAILURE(AddVideoRenderer());
        // The graph gives a second filter of one name another name (not S_OK), so the rest is filled by hand.
        while (Record()->entryCount < count) {
            auto* entry = new vqx::FilterEntry{};
            *entry = *Record()->entries[0];
            entry->filter->AddRef();
            entry->inputPin->AddRef();
            Record()->entries[Record()->entryCount++] = entry;
        }
    }

    vqx_test::ComPtr<IFilterMapper2> mapper_;
    FuncLibContext context_{};
    std::vector<CLSID> registered_;
};

}  // namespace funclib_test
