/*
 * Sets a main frame's title, links menus and window placement on creation, then stores the
 * location as the user moves or sizes it. mTracking separates the two phases, and commands in the
 * link range go on to the links menu. CPlainFrame stands apart and just adjusts its window styles.
 */
#include "mfcutils/app/CApplicationFrame.h"

#include "basicutils/framework/StApplicationId.h"
#include "mfcutils/app/UWindowsUtils.h"
#include "windowsutils/UApplicationUtils.h"

IMPLEMENT_DYNCREATE(CApplicationFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CApplicationFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_MOVE()
ON_COMMAND_RANGE(kFirstLinkCommand, kLastLinkCommand, OnDemo)
ON_UPDATE_COMMAND_UI_RANGE(kFirstLinkCommand, kLastLinkCommand, OnUpdateDemo)
END_MESSAGE_MAP()

CApplicationFrame::CApplicationFrame() : mLinksMenu(kFirstLinkCommand), mTracking(false) {}

CApplicationFrame::~CApplicationFrame() {}

int CApplicationFrame::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    // Returning -1 makes the system abandon the window, so nothing below runs without a valid
    // handle.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    mLinksMenu.Attach(this);
    SetWindowText(UApplicationUtils::GetApplicationNameWithVersion(StApplicationId::Id()));
    UWindowsUtils::PlaceWindow(this, true);
    // Only from here on: the moves of creation and restore are not stored again.
    mTracking = true;
    return 0;
}

void CApplicationFrame::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    // Minimizing and maximizing arrive with other nType values and store nothing here.
    if (mTracking && nType == SIZE_RESTORED)
        UWindowsUtils::StoreLocation(this);
}

void CApplicationFrame::OnMove(int, int) {
    Default();
    if (mTracking)
        UWindowsUtils::StoreLocation(this);
}

void CApplicationFrame::OnDemo(UINT id) { mLinksMenu.HandleCommand(id); }

void CApplicationFrame::OnUpdateDemo(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

IMPLEMENT_DYNCREATE(CPlainFrame, CFrameWnd)

CPlainFrame::CPlainFrame() {}

CPlainFrame::~CPlainFrame() {}

BOOL CPlainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // The styles are changed after the base call because CFrameWnd itself turns the client edge on
    // there.
    cs.style |= WS_CLIPCHILDREN;
    cs.style &= ~WS_BORDER;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}
