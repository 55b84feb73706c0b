/*
 * Finds the test filter library beside the running program, loads it once per process and reaches
 * into it only through its exports: DllGetClassObject to build objects, and vqxTestObjectsActive
 * to count live base-class objects. Each helper resolves its export through TestFilters, so every
 * caller shares the one module handle. RunRegsvr32 works on the same file, but in a separate
 * regsvr32 process that the caller waits for.
 */
#include "dshow_test_support.h"

namespace dshow_test {

std::wstring TestFiltersPath() {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe);
    // Keeps everything up to and including the last separator, so "C:\t\run.exe" becomes "C:\t\";
    // with no separator, npos + 1 wraps to 0 and the whole string is erased.
    path.erase(path.find_last_of(L"\\/") + 1);
    // The narrow name is widened one char per wchar_t, which keeps ASCII names unchanged.
    const char* name = VQX_TEST_FILTERS_FILE;
    return path + std::wstring(name, name + strlen(name));
}

HMODULE TestFilters() {
    // A function-local static, so LoadLibraryW runs only on the first call; a failed load is
    // cached as null and never retried.
    static HMODULE module = LoadLibraryW(TestFiltersPath().c_str());
    return module;
}

HRESULT CreateFromFactory(const CLSID& clsid, REFIID iid, void** object) {
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    auto get = Export<GetClassObject>("DllGetClassObject");
    if (!get) return E_FAIL;
    vqx_test::ComPtr<IClassFactory> factory;
    HRESULT hr = get(clsid, IID_IClassFactory, factory.OutVoid());
    if (FAILED(hr)) return hr;
    return factory->CreateInstance(nullptr, iid, object);
}

LONG ObjectsActive() {
    using Count = LONG(WINAPI*)();
    auto count = Export<Count>("vqxTestObjectsActive");
    // Returns -1 when the export is missing, so that case cannot be mistaken for a count of zero.
    return count ? count() : -1;
}

DWORD RunRegsvr32(bool unregister) {
    std::wstring command = L"regsvr32.exe /s ";
    if (unregister) command += L"/u ";
    command += L"\"" + TestFiltersPath() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command-line buffer, so the string's own storage is passed
    // rather than a const pointer.
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return GetLastError() | 0x80000000u;
    // Waits at most 60000 ms; if regsvr32 is still running, GetExitCodeProcess reports
    // STILL_ACTIVE instead of a real exit code.
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

}  // namespace dshow_test
