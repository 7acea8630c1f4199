// A program started by the framework's WinMain: the global application object
// creates its main frame; closing the frame ends the message loop.
#include "platform/mfc/afxwin.h"

#include "TestResources.h"

#include <stdio.h>

namespace {

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("App Program") {}

    CString steps;

    BOOL InitInstance() override {
        steps += "init ";
        CFrameWnd* frame = new CFrameWnd;
        m_pMainWnd = frame;
        if (!frame->LoadFrame(IDR_TESTFRAME, WS_OVERLAPPEDWINDOW))
            return FALSE;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        // The menu's exit command reaches the application through the frame.
        frame->PostMessage(WM_COMMAND, ID_APP_EXIT);
        return TRUE;
    }
    int ExitInstance() override {
        steps += "exit";
        bool ok = steps == "init exit" && m_pMainWnd == nullptr && AfxGetApp() == this &&
                  m_hInstance == AfxGetInstanceHandle();
        if (!ok)
            fprintf(stderr, "unexpected run: %s\n", (LPCSTR)steps);
        return ok ? CWinApp::ExitInstance() : 3;
    }
};

CTestApp theApp;

} // namespace
