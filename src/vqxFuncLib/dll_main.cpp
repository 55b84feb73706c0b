#include <windows.h>

// Nothing to do on load or unload.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
