#pragma once
// The sender utility's application object: runs the main dialog once and ends.

#include <afxwin.h>

class CvqxRenderApp : public CWinApp {
public:
    CvqxRenderApp();
    ~CvqxRenderApp() override;
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};
