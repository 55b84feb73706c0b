#include "render_app.h"

#include <commctrl.h>

#include "render_dlg.h"

BEGIN_MESSAGE_MAP(CvqxRenderApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CvqxRenderApp theApp;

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
        dialog.m_commandLinePath = commandLine.m_strFileName;
    dialog.m_autoStart = 0;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
