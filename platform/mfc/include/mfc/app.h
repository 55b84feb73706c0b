#pragma once
// CWinApp: the one application object, and the layer's entry point (WinMain) that runs it.
//
// The entry point sets m_hInstance and calls InitInstance; FALSE ends the program, TRUE runs the message
// loop until WM_QUIT. A WM_COMMAND that the window's own map does not handle goes on to the application's.
#include "mfc/cstring.h"
#include "mfc/message_map.h"

class CWnd;

// The framework's help command id.
#ifndef ID_HELP
#define ID_HELP 0xE146
#endif

// The command line split by the platform's rules; ParseParam sees each argument, switches ("/x", "-x")
// without their mark. The default keeps the first argument that is not a switch as m_strFileName.
class CCommandLineInfo {
public:
    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;

    virtual void ParseParam(const wchar_t* parameter, BOOL isSwitch, BOOL isLast);

    CString m_strFileName;
};

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(const wchar_t* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();

    // Keeps the key name only; nothing is stored in the registry.
    void SetRegistryKey(const wchar_t* key);
    void ParseCommandLine(CCommandLineInfo& info);
    HICON LoadIcon(UINT id) const;

    // The help command; this system ships no help file, so it shows nothing.
    afx_msg void OnHelp();

    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;
    const wchar_t* m_pszAppName;  // the program's base name unless given
    const wchar_t* m_pszRegistryKey = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    CString m_appName;
    CString m_registryKey;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// A message box owned by the active window, captioned with the application's name.
int AfxMessageBox(const wchar_t* text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
