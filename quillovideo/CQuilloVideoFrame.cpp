#include "quillovideo/CQuilloVideoFrame.h"

#include "platform/mfc/AfxMessageMacros.h"
#include "quillovideo/QuilloVideoResource.h"

IMPLEMENT_DYNAMIC(CQuilloVideoFrame, CApplicationFrame)

BEGIN_MESSAGE_MAP(CQuilloVideoFrame, CApplicationFrame)
ON_WM_CREATE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

const UINT CQuilloVideoFrame::kIndicators[4] = {ID_INDICATOR_FILE_NAME, ID_INDICATOR_FILE_TYPE,
                                                ID_INDICATOR_VIDEO_TRACK, ID_INDICATOR_AUDIO_TRACK};

CQuilloVideoFrame::CQuilloVideoFrame() : mPanel(nullptr) {}

CQuilloVideoFrame::~CQuilloVideoFrame() {}

BOOL CQuilloVideoFrame::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!CApplicationFrame::PreCreateWindow(cs))
        return FALSE;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    // The panel covers the client area: no background to erase, no cursor of its own.
    cs.lpszClass = AfxRegisterWndClass(0);
    return TRUE;
}

int CQuilloVideoFrame::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (CApplicationFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!mToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !mToolBar.LoadToolBar(IDR_TOOLBAR))
        return -1;
    if (!mPanel.CreateInWindow(this))
        return -1;
    mPanel.SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    mPanel.ShowWindow(SW_SHOW);
    if (!mReBar.Create(this, RBS_BANDBORDERS, kRebarStyle, AFX_IDW_REBAR) ||
        !mReBar.AddBar(&mToolBar, nullptr, nullptr, kBandStyle))
        return -1;
    if (!mStatusBar.Create(this, kStatusBarStyle, AFX_IDW_STATUS_BAR) ||
        !mStatusBar.SetIndicators(kIndicators, sizeof(kIndicators) / sizeof(kIndicators[0])))
        return -1;
    mStatusBar.SetPaneStyle(0, mStatusBar.GetPaneStyle(0) | SBPS_STRETCH);
    mToolBar.SetBarStyle(mToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    RecalcLayout();
    return 0;
}

void CQuilloVideoFrame::OnSetFocus(CWnd*) {
    if (mPanel.GetSafeHwnd())
        mPanel.SetFocus();
}

BOOL CQuilloVideoFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (mPanel.GetSafeHwnd() && mPanel.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CApplicationFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CQuilloVideoFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (!IsWindowEnabled())
        return TRUE;
    return CApplicationFrame::OnCommand(wParam, lParam);
}
