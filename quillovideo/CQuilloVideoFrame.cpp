/*
 * Builds the main window around the panel and routes input to it. OnCreate makes the bars and the
 * panel in a fixed order, then RecalcLayout places them all. Afterwards focus and commands go to
 * the panel first, and the frame's own handling takes only the commands the panel leaves.
 */
#include "quillovideo/CQuilloVideoFrame.h"

#include "graphengine/registries/CSplitterInfo.h"
#include "platform/mfc/AfxMessageMacros.h"
#include "quillovideo/QuilloVideoResource.h"

#include <algorithm>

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
    // Done after the base call, so an edge style the base adds does not survive.
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    // The panel covers the client area: no background to erase, no cursor of its own.
    cs.lpszClass = AfxRegisterWndClass(0);
    return TRUE;
}

int CQuilloVideoFrame::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    // Any -1 from here on makes Windows give up the frame's creation, so LoadFrame fails and
    // InitInstance ends the program.
    if (CApplicationFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!mToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !mToolBar.LoadToolBar(IDR_TOOLBAR))
        return -1;
    if (!mPanel.CreateInWindow(this))
        return -1;
    // MFC's layout gives the space the bars leave to the child with this ID; without it the panel
    // would not fill the client area.
    mPanel.SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    mPanel.ShowWindow(SW_SHOW);
    // The tool bar must already exist here, since AddBar takes its window into a band.
    if (!mReBar.Create(this, RBS_BANDBORDERS, kRebarStyle, AFX_IDW_REBAR) ||
        !mReBar.AddBar(&mToolBar, nullptr, nullptr, kBandStyle))
        return -1;
    if (!mStatusBar.Create(this, kStatusBarStyle, AFX_IDW_STATUS_BAR) ||
        !mStatusBar.SetIndicators(kIndicators, sizeof(kIndicators) / sizeof(kIndicators[0])))
        return -1;
    mStatusBar.SetPaneStyle(0, mStatusBar.GetPaneStyle(0) | SBPS_STRETCH);
    SizeTypePane();
    mToolBar.SetBarStyle(mToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    RecalcLayout();
    return 0;
}

// The type pane's sizing string is shorter than many of the file types the
// registry names ("AVI - Audio Visual Interleave"): the pane is made as wide
// as the longest of them, so that no type is cut.
void CQuilloVideoFrame::SizeTypePane() {
    int index = mStatusBar.CommandToIndex(ID_INDICATOR_FILE_TYPE);
    CSplitterInfo* registry = CSplitterInfo::sSplitterInfo;
    if (index < 0 || !registry)
        return;
    UINT id = 0, style = 0;
    int width = 0;
    // The present width is the starting value, so the pane can only grow: at 80 pixels, with names
    // of 60 and 150, it ends at 150.
    mStatusBar.GetPaneInfo(index, id, style, width);
    CClientDC dc(&mStatusBar);
    // Text is measured in the status bar's own font, as a new DC holds the system font. The old
    // font goes back before the DC is released.
    HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, reinterpret_cast<HFONT>(mStatusBar.SendMessage(WM_GETFONT)));
    CFileFilterData& types = registry->GetFilterData();
    for (int i = 0; i < types.GetFileTypeCount(); ++i)
        if (CFileTypeData* type = types.GetFileType(i))
            width = std::max(width, static_cast<int>(dc.GetTextExtent(type->GetName()).cx));
    if (oldFont)
        ::SelectObject(dc.m_hDC, oldFont);
    mStatusBar.SetPaneInfo(index, id, style, width);
}

void CQuilloVideoFrame::OnSetFocus(CWnd*) {
    // Focus can arrive before OnCreate has made the panel's window.
    if (mPanel.GetSafeHwnd())
        mPanel.SetFocus();
}

BOOL CQuilloVideoFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Command UI updates take this route too, which is how the panel's handlers fill the frame's
    // status panes.
    if (mPanel.GetSafeHwnd() && mPanel.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CApplicationFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CQuilloVideoFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    // TRUE counts as handled, so the command is dropped and not passed on.
    if (!IsWindowEnabled())
        return TRUE;
    return CApplicationFrame::OnCommand(wParam, lParam);
}
