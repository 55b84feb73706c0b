/*
 * Records the single application object and runs the program's start. Constructing a CWinApp
 * stores it in a file-level pointer. WinMain later reads that pointer, stores the instance handle,
 * calls InitInstance and pumps messages until GetMessageW returns 0 or less. The Afx helpers read
 * the same pointer, so before construction or after the destructor they give null or fallback
 * values.
 */
#include "mfc/app.h"

#include <shellapi.h>

#include "mfc/wnd.h"

namespace {

// Set by the most recently constructed CWinApp and cleared only when that same object is
// destroyed.
CWinApp* g_application = nullptr;

// The program file's name without folder and extension.
CString ProgramName() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p) {
        // Both kinds of separator count, so for C:\apps\tool.exe the name ends up pointing at
        // tool.exe.
        if (*p == L'\\' || *p == L'/') name = p + 1;
    }
    CString result(name);
    const wchar_t* dot = wcsrchr(name, L'.');
    // Only the last dot is cut, so tool.v2.exe gives tool.v2; a name with no dot comes back whole.
    return dot ? CString(name, static_cast<int>(dot - name)) : result;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

void CCommandLineInfo::ParseParam(const wchar_t* parameter, BOOL isSwitch, BOOL) {
    if (!isSwitch && m_strFileName.IsEmpty()) m_strFileName = parameter;
}

CWinApp::CWinApp(const wchar_t* appName) : m_appName(appName ? CString(appName) : ProgramName()) {
    // m_pszAppName points into m_appName's storage, so it stays valid only while m_appName is left
    // unchanged.
    m_pszAppName = m_appName.GetString();
    g_application = this;
}

CWinApp::~CWinApp() {
    if (g_application == this) g_application = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

void CWinApp::SetRegistryKey(const wchar_t* key) {
    m_registryKey = key;
    m_pszRegistryKey = m_registryKey.GetString();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) return;
    // Index 0 is the program itself, so parsing starts at 1. A leading slash or dash marks a
    // switch and is stripped before ParseParam sees it.
    for (int i = 1; i < count; ++i) {
        const wchar_t* argument = arguments[i];
        BOOL isSwitch = argument[0] == L'/' || argument[0] == L'-';
        info.ParseParam(isSwitch ? argument + 1 : argument, isSwitch, i == count - 1);
    }
    LocalFree(arguments);
}

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id)); }

void CWinApp::OnHelp() {}

CWinApp* AfxGetApp() { return g_application; }

CWnd* AfxGetMainWnd() { return g_application ? g_application->m_pMainWnd : nullptr; }

HINSTANCE AfxGetInstanceHandle() {
    return g_application && g_application->m_hInstance ? g_application->m_hInstance : GetModuleHandleW(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

int AfxMessageBox(const wchar_t* text, UINT type, UINT) {
    HWND owner = GetActiveWindow();
    if (!owner && AfxGetMainWnd()) owner = AfxGetMainWnd()->GetSafeHwnd();
    const wchar_t* caption = g_application ? g_application->m_pszAppName : L"";
    return ::MessageBoxW(owner, text ? text : L"", caption, type);
}

int AfxMessageBox(UINT textId, UINT type, UINT) {
    CString text;
    text.LoadString(textId);
    return AfxMessageBox(text.GetString(), type);
}

// The program's entry point, beside the application class so that a program with an application object links it.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    app->m_hInstance = instance;
    if (!app->InitInstance()) return 0;
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
