#include "render_app.h"

#include <commctrl.h>

#include "render_dlg.h"

BEGIN_MESSAGE_MAP(CvqxRenderApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CvqxRenderApp theApp;

namespace {

// The private-profile functions take a name without a folder as a file of the Windows folder, while
// PathFileExistsW looks in the current folder: the file named on the command line is kept by its full path.
CString FullPath(const CString& path) {
    const DWORD units = GetFullPathNameW(path, 0, nullptr, nullptr);
    if (units == 0)
        return path;
    CString full;
    const DWORD length = GetFullPathNameW(path, units, full.GetBuffer(static_cast<int>(units)), nullptr);
    const bool whole = length != 0 && length < units;
    full.ReleaseBuffer(whole ? static_cast<int>(length) : 0);
    return whole ? full : path;
}

}  // namespace

CvqxRenderApp::CvqxRenderApp() = default;

CvqxRenderApp::~CvqxRenderApp() = default;

BOOL CvqxRenderApp::InitInstance() {
    INITCOMMONCONTROLSEX controls;
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);

    CWinApp::InitInstance();
    SetRegistryKey(L"vqx");

    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);

    CvqxRenderDlg dialog;
    if (!commandLine.m_strFileName.IsEmpty())
        dialog.m_commandLinePath = FullPath(commandLine.m_strFileName);
    dialog.m_autoStart = 0;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
