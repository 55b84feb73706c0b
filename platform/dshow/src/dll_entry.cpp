// The registration and entry points that every filter library exports: registration over the library's
// template table, and DllMain passed to DllEntryPoint.
#include "class_factory.h"

STDAPI DllRegisterServer() { return AMovieDllRegisterServer2(TRUE); }
STDAPI DllUnregisterServer() { return AMovieDllRegisterServer2(FALSE); }

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD ulReason, LPVOID pv) {
    return DllEntryPoint(hInstance, ulReason, pv);
}
