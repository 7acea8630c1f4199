#pragma once

#include "mfcutils/app/CApplicationFrame.h"
#include "quillovideo/CQuilloVideoPanel.h"

#include <afxext.h>

// The main window: menu, the tool bar in a rebar, a status bar whose four
// panes describe the selected item, and the main panel as the client. Every
// command is offered to the panel first.
class CQuilloVideoFrame : public CApplicationFrame {
    DECLARE_DYNAMIC(CQuilloVideoFrame)
public:
    enum : DWORD {
        kRebarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
        kBandStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP,
        kStatusBarStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM
    };

    CQuilloVideoFrame();
    ~CQuilloVideoFrame() override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // While a modal window of the program is up (the frame is disabled under
    // it), no command runs, wherever it comes from.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

    CQuilloVideoPanel& GetPanel() { return mPanel; }

    static const UINT kIndicators[4];

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

private:
    void SizeTypePane();

    CStatusBar mStatusBar;
    CToolBar mToolBar;
    CReBar mReBar;
    CQuilloVideoPanel mPanel;
};
