#pragma once
// The thread's map from window handles to their objects.
#include <windows.h>

class CWnd;

namespace mfc_detail {

void RegisterPermanent(HWND window, CWnd* object);
void UnregisterPermanent(HWND window);
CWnd* FindPermanent(HWND window);
// A wrapper for a handle without a permanent object; freed when the outermost handler returns.
CWnd* Temporary(HWND window);

// Counts the nesting of message handlers; leaving the outermost one frees the temporary wrappers.
class HandlerScope {
public:
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};

}  // namespace mfc_detail
