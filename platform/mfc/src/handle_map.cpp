/*
 * Keeps, for each thread, the objects bound to window handles and short-lived wrappers for all
 * other handles.
 */
#include "handle_map.h"

#include <map>
#include <memory>

#include "mfc/wnd.h"

namespace mfc_detail {
namespace {

struct ThreadMaps {
    std::map<HWND, CWnd*> permanent;
    // Owned wrappers for handles with no bound object; they live until the depth count drops back
    // to zero.
    std::map<HWND, std::unique_ptr<CWnd>> temporary;
    int depth = 0;
};

ThreadMaps& Maps() {
    thread_local ThreadMaps maps;
    return maps;
}

}  // namespace

void RegisterPermanent(HWND window, CWnd* object) { Maps().permanent[window] = object; }

void UnregisterPermanent(HWND window) { Maps().permanent.erase(window); }

CWnd* FindPermanent(HWND window) {
    auto& permanent = Maps().permanent;
    auto found = permanent.find(window);
    return found == permanent.end() ? nullptr : found->second;
}

CWnd* Temporary(HWND window) {
    auto& temporary = Maps().temporary;
    auto& slot = temporary[window];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = window;
    }
    return slot.get();
}

HandlerScope::HandlerScope() { ++Maps().depth; }

HandlerScope::~HandlerScope() {
    ThreadMaps& maps = Maps();
    if (--maps.depth == 0) {
        // Each wrapper's handle is cleared before it is freed, so its destructor finds no handle
        // and leaves the permanent map alone.
        for (auto& entry : maps.temporary) entry.second->m_hWnd = nullptr;
        maps.temporary.clear();
    }
}

CWnd* WindowFromHandle(HWND window) { return CWnd::FromHandle(window); }

}  // namespace mfc_detail
