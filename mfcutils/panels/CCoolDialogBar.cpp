/*
 * Implements a control bar that hosts a dialog, draws its own gripper, buttons and splitter, and
 * can be docked, floated and resized. A change of parent dock bar is noticed in
 * OnWindowPosChanged, which forces a new frame calculation; LayoutFrame then sets the rectangles
 * that painting, hit testing and tracking share. Hit codes lead mouse presses to hiding, dock
 * toggling, dragging or splitter tracking. An accepted track changes the stored docked size, and
 * the frame's layout reads it back through CalcFixedLayout. Those rectangles are in window
 * coordinates, with the origin at the bar's top left corner.
 */
#include "mfcutils/panels/CCoolDialogBar.h"

#include "mfcutils/panels/CPanel.h"

#include <afxres.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CCoolDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CCoolDialogBar, CControlBar)
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
ON_WM_NCHITTEST()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONDBLCLK()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_CAPTURECHANGED()
ON_WM_SETCURSOR()
ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

namespace {

// Neither moves nor resizes the window; SWP_FRAMECHANGED alone makes Windows send WM_NCCALCSIZE
// again.
const UINT kRefreshFrame = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

// The 50% grey pattern of the tracker.
HBRUSH HalftoneBrush() {
    // Made on first use and shared from then on, so callers must not delete it.
    static HBRUSH brush = [] {
        WORD pattern[8];
        // Even rows get 0x5555 and odd rows 0xAAAA, which puts the set pixels of neighbouring rows
        // out of step like a chessboard. Rows of a monochrome bitmap are WORD aligned, hence one
        // WORD for 8 pixels.
        for (int i = 0; i < 8; ++i)
            pattern[i] = static_cast<WORD>(0x5555 << (i & 1));
        HBITMAP bitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
        HBRUSH made = ::CreatePatternBrush(bitmap);
        ::DeleteObject(bitmap);
        return made;
    }();
    return brush;
}

} // namespace

CCoolDialogBar::CCoolDialogBar()
    : mColorHighlight(::GetSysColor(COLOR_BTNHIGHLIGHT)), mColorShadow(::GetSysColor(COLOR_BTNSHADOW)),
      mSizeMin(32, 32), mSizeHorz(200, 200), mSizeVert(200, 200), mSizeFloat(200, 200), mTracking(false),
      mDockBarId(0), mEdgeWidth(kEdgeWidth), mGripperWidth(kGripperWidth), mBorderWidth(kBorderWidth),
      mDialog(nullptr), mSmallCaption(::GetSystemMetrics(SM_CYSMCAPTION)),
      mMinWindowWidth(::GetSystemMetrics(SM_CXMIN)), mMinWindowHeight(::GetSystemMetrics(SM_CYMIN)) {
    // Must exist before Create, which passes its handle to the window class.
    mBackground.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
}

CCoolDialogBar::~CCoolDialogBar() {
    // The window goes while the members its message handlers use are still alive.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CCoolDialogBar::Create(CWnd* pParentWnd, CDialog* pDialog, LPCSTR lpszTitle, UINT nIDTemplate,
                            DWORD dwStyle) {
    // Set before CreateEx, because creating the window already sends WM_NCCALCSIZE, and
    // LayoutFrame changes the border bits in this style.
    m_dwStyle = dwStyle & CBRS_ALL;
    mDialog = pDialog;
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW),
                                     static_cast<HBRUSH>(mBackground.GetSafeHandle()));
    // The bar-style bits are no window styles.
    if (!CreateEx(0, cls, lpszTitle, dwStyle & ~CBRS_ALL, CRect(), pParentWnd, 0))
        return FALSE;
    CRect dialog;
    if (pDialog) {
        pDialog->Create(nIDTemplate, this);
        pDialog->GetWindowRect(&dialog);
    }
    // The docked sizes add the splitter edge and one border across the bar. With an edge of 6 and
    // a border of 3, for example, a 240 by 100 dialog gives 240 by 109 for a horizontal bar and
    // 249 by 100 for a vertical one.
    mSizeFloat = CSize(dialog.Width(), dialog.Height());
    mSizeHorz = CSize(dialog.Width(), dialog.Height() + mEdgeWidth + mBorderWidth);
    mSizeVert = CSize(dialog.Width() + mEdgeWidth + mBorderWidth, dialog.Height());
    return TRUE;
}

BOOL CCoolDialogBar::Create(CWnd* pParentWnd, CPanel* pPanel, LPCSTR lpszTitle, DWORD dwStyle) {
    return Create(pParentWnd, pPanel, lpszTitle, pPanel ? pPanel->GetId() : 0, dwStyle);
}

// A docked bar is a child of its dock bar, so the parent's control id tells the side. Without a
// window the result is 0.
UINT CCoolDialogBar::CurrentDockBarId() const {
    return m_hWnd ? static_cast<UINT>(::GetDlgCtrlID(::GetParent(m_hWnd))) : 0;
}

// Uses the stored id and not the current parent, so the answer agrees with the frame last laid
// out. A floating bar counts as not horizontal.
bool CCoolDialogBar::IsHorz() const {
    return mDockBarId == AFX_IDW_DOCKBAR_TOP || mDockBarId == AFX_IDW_DOCKBAR_BOTTOM;
}

CSize CCoolDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (IsFloating())
        return mSizeFloat;
    // The dock bar the length is taken from; a frame without it gives its client area.
    CRect edge;
    // The top dock bar also gives the length for a bottom bar, and the left one for a right bar.
    CWnd* dock = m_pDockSite ? m_pDockSite->GetControlBar(bHorz ? AFX_IDW_DOCKBAR_TOP : AFX_IDW_DOCKBAR_LEFT)
                             : nullptr;
    if (dock)
        dock->GetWindowRect(&edge);
    else if (CWnd* parent = GetParent())
        parent->GetClientRect(&edge);
    // Only the length depends on the stretch; the thickness comes from the stored size. Beside a
    // dock bar 800 wide, a bar that is not stretched gets a length of 804.
    if (bHorz)
        return CSize(bStretch ? 32767 : edge.Width() + 4, mSizeHorz.cy);
    return CSize(mSizeVert.cx, bStretch ? 32767 : edge.Height() + 4);
}

// The order of the tests matters: docking modes come first, then requests for the remembered size,
// then a corner drag, and only then the one-sided resizes.
CSize CCoolDialogBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
    if (IsFloating()) {
        // Takes the sizing border off the mini frame whenever a floating bar is measured.
        if (CFrameWnd* mini = GetParentFrame())
            mini->ModifyStyle(WS_THICKFRAME, 0);
    }
    if (dwMode & (LM_HORZDOCK | LM_VERTDOCK)) {
        SetWindowPos(nullptr, 0, 0, 0, 0, kRefreshFrame);
        if (m_pDockSite)
            m_pDockSite->RecalcLayout();
        // The base version calls CalcFixedLayout, so docked sizes come from there.
        return CControlBar::CalcDynamicLayout(nLength, dwMode);
    }
    if (dwMode & LM_MRUWIDTH)
        return mSizeFloat;
    if (dwMode & LM_COMMIT) {
        // Only a commit stores the width; the last return of this method just proposes one.
        mSizeFloat.cx = nLength;
        return mSizeFloat;
    }
    int corner = m_pDockContext ? m_pDockContext->m_nHitTest : HTNOWHERE;
    if (IsFloating() &&
        (corner == HTTOPLEFT || corner == HTTOPRIGHT || corner == HTBOTTOMLEFT || corner == HTBOTTOMRIGHT)) {
        // A reference, so the changes below reach the dock context's own drag rectangle.
        CRect& drag = m_pDockContext->m_rectFrameDragHorz;
        // What the mini frame adds around the floating size.
        int frameX = drag.Width() - mSizeFloat.cx, frameY = drag.Height() - mSizeFloat.cy;
        bool left = corner == HTTOPLEFT || corner == HTBOTTOMLEFT;
        bool top = corner == HTTOPLEFT || corner == HTTOPRIGHT;
        CPoint cursor;
        ::GetCursorPos(&cursor);
        // Measured from the edge opposite the dragged corner. With drag from 100 to 310, a
        // floating width of 200 and the cursor at 360, frameX is 10, the width 260 and the new
        // floating width 250; the right edge then moves to 360.
        int width = left ? drag.right - cursor.x : cursor.x - drag.left;
        int height = top ? drag.bottom - cursor.y : cursor.y - drag.top;
        mSizeFloat.cx = std::max(width - frameX, mMinWindowWidth - mBorderWidth);
        mSizeFloat.cy = std::max(height - frameY, mMinWindowHeight - mBorderWidth - mSmallCaption);
        // The edge opposite the cursor stays put, also when the minimum size stops the drag.
        if (left)
            drag.left = drag.right - (mSizeFloat.cx + frameX);
        else
            drag.right = drag.left + mSizeFloat.cx + frameX;
        if (top)
            drag.top = drag.bottom - (mSizeFloat.cy + frameY);
        else
            drag.bottom = drag.top + mSizeFloat.cy + frameY;
        return mSizeFloat;
    }
    // In this mode nLength is a height; otherwise it is a width.
    if (dwMode & LM_LENGTHY) {
        mSizeFloat.cy = std::max(nLength, static_cast<int>(mSizeMin.cy));
        return mSizeFloat;
    }
    return CSize(std::max(nLength, static_cast<int>(mSizeMin.cx)), mSizeFloat.cy);
}

// Takes the full window size and clears everything first, so a floating bar ends with empty
// rectangles, which the other methods test for.
void CCoolDialogBar::LayoutFrame(int width, int height) {
    mRectSplitter.SetRectEmpty();
    mRectClose.SetRectEmpty();
    mRectMaximise.SetRectEmpty();
    mRectGripper.SetRectEmpty();
    DWORD borders = CBRS_BORDER_ANY;
    switch (mDockBarId) {
    case AFX_IDW_DOCKBAR_TOP:
        // The splitter lies on the side facing the middle of the frame. For a top bar 800 by 100
        // with an edge of 6 it covers y from 94 to 100, and that side loses its plain border.
        mRectSplitter.SetRect(0, height - mEdgeWidth, width, height);
        borders &= ~CBRS_BORDER_BOTTOM;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        mRectSplitter.SetRect(0, 0, width, mEdgeWidth);
        borders &= ~CBRS_BORDER_TOP;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        mRectSplitter.SetRect(width - mEdgeWidth, 0, width, height);
        borders &= ~CBRS_BORDER_RIGHT;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        mRectSplitter.SetRect(0, 0, mEdgeWidth, height);
        borders &= ~CBRS_BORDER_LEFT;
        break;
    default:
        break; // floating, or not docked yet
    }
    // All four border bits are replaced each time, so a side cleared at the previous dock position
    // gets its border back.
    m_dwStyle = (m_dwStyle & ~CBRS_BORDER_ANY) | borders;
    if (mRectSplitter.IsRectEmpty())
        return;
    if (IsHorz()) {
        // The buttons are stacked at the left, at y 10 to 22 and 23 to 35, and the gripper starts
        // below them at 40.
        mRectClose.SetRect(7, 10, 19, 22);
        mRectMaximise = mRectClose;
        mRectMaximise.OffsetRect(0, 13);
        mRectGripper.SetRect(0, 40, mGripperWidth, height);
    } else {
        // Here the buttons sit side by side at the right. At a width of 200, close spans x 179 to
        // 190, maximise 166 to 177, and the gripper ends at 160.
        mRectClose.SetRect(width - 21, 7, width - 10, 18);
        mRectMaximise = mRectClose;
        mRectMaximise.OffsetRect(-13, 0);
        mRectGripper.SetRect(0, 0, width - 40, mGripperWidth);
    }
}

void CCoolDialogBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
    RECT& r = lpncsp->rgrc[0];
    // Must run before the rectangle is narrowed: it arrives as the whole window and leaves as the
    // client area.
    LayoutFrame(r.right - r.left, r.bottom - r.top);
    int gripper = mGripperWidth, border = mBorderWidth, edge = mEdgeWidth;
    switch (mDockBarId) {
    case AFX_IDW_DOCKBAR_TOP:
        r.left += gripper, r.top += border, r.right -= border, r.bottom -= edge;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        r.left += gripper, r.top += edge, r.right -= border, r.bottom -= border;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        r.left += border, r.top += gripper, r.right -= edge, r.bottom -= border;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        r.left += edge, r.top += gripper, r.right -= border, r.bottom -= border;
        break;
    default:
        r.left += border, r.top += border, r.right -= border, r.bottom -= border;
        break;
    }
    // A bar smaller than its frame keeps an empty client area.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
}

// Changes the caller's point and returns the same reference. With the window at (100, 200) on
// screen and the client area starting at (115, 203), (0, 0) becomes (15, 3).
CPoint& CCoolDialogBar::ClientToWnd(CPoint& point) {
    CRect window, client;
    GetWindowRect(&window);
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    point.x += origin.x - window.left;
    point.y += origin.y - window.top;
    return point;
}

void CCoolDialogBar::DrawGripper(CDC& dc) {
    if (mRectSplitter.IsRectEmpty())
        return; // floating: the mini frame has the caption
    dc.DrawFrameControl(mRectClose, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT);
    dc.DrawFrameControl(mRectMaximise, DFC_CAPTION, DFCS_CAPTIONMAX | DFCS_FLAT);
    CRect window;
    GetWindowRect(&window);
    int width = window.Width(), height = window.Height();
    if (IsHorz()) {
        // Two raised bars, 3 pixels wide each. At a height of 100 they run from y 38 to 90, clear
        // of the buttons.
        dc.Draw3dRect(10, 38, 3, height - 10 - 38, mColorHighlight, mColorShadow);
        dc.Draw3dRect(14, 38, 3, height - 10 - 38, mColorHighlight, mColorShadow);
    } else {
        dc.Draw3dRect(10, 10, width - 38 - 10, 3, mColorHighlight, mColorShadow);
        dc.Draw3dRect(10, 14, width - 38 - 10, 3, mColorHighlight, mColorShadow);
    }
}

void CCoolDialogBar::OnNcPaint() {
    CWindowDC dc(this);
    CRect window, client;
    GetWindowRect(&window);
    // A window DC has its origin at the window's corner, so the screen rectangle is shifted to
    // start at (0, 0).
    window.OffsetRect(-window.left, -window.top);
    GetClientRect(&client);
    CPoint origin(0, 0);
    ClientToWnd(origin);
    client.OffsetRect(origin);
    // Without this the background fill would cover the client area and the dialog in it.
    dc.ExcludeClipRect(client);
    dc.FillRect(window, &mBackground);
    // Raised borders on the sides the bar style keeps; the splitter edge is raised as well.
    if (m_dwStyle & CBRS_BORDER_LEFT)
        dc.FillSolidRect(0, 0, 1, window.Height(), mColorHighlight);
    if (m_dwStyle & CBRS_BORDER_TOP)
        dc.FillSolidRect(0, 0, window.Width(), 1, mColorHighlight);
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        dc.FillSolidRect(window.right - 1, 0, 1, window.Height(), mColorShadow);
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        dc.FillSolidRect(0, window.bottom - 1, window.Width(), 1, mColorShadow);
    if (!mRectSplitter.IsRectEmpty())
        dc.Draw3dRect(mRectSplitter, mColorHighlight, mColorShadow);
    DrawGripper(dc);
}

// The standard codes are borrowed as signals for OnNcLButtonDown: HTSYSMENU for the close button
// and HTMINBUTTON for the dock toggle. The gripper is tested before the splitter because the two
// can overlap at a corner, where the gripper then wins.
LRESULT CCoolDialogBar::OnNcHitTest(CPoint point) {
    if (!IsFloating() && !mRectSplitter.IsRectEmpty()) {
        CRect window;
        GetWindowRect(&window);
        CPoint local(point.x - window.left, point.y - window.top);
        if (mRectClose.PtInRect(local))
            return HTSYSMENU;
        if (mRectMaximise.PtInRect(local))
            return HTMINBUTTON;
        if (mRectGripper.PtInRect(local))
            return HTCAPTION;
        if (mRectSplitter.PtInRect(local))
            return HTSIZE;
    }
    return CControlBar::OnNcHitTest(point);
}

void CCoolDialogBar::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    if (mTracking)
        return;
    switch (nHitTest) {
    case HTSYSMENU:
        // Hides the bar without destroying it, so the frame can show it again.
        if (m_pDockSite)
            m_pDockSite->ShowControlBar(this, FALSE, FALSE);
        break;
    case HTMINBUTTON:
        if (m_pDockContext)
            m_pDockContext->ToggleDocking();
        break;
    case HTCAPTION:
        if (m_pDockContext)
            m_pDockContext->StartDrag(point);
        break;
    case HTSIZE:
        StartTracking();
        break;
    default:
        CControlBar::OnNcLButtonDown(nHitTest, point);
        break;
    }
}

void CCoolDialogBar::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
    if (nHitTest == HTCAPTION && m_pDockContext)
        m_pDockContext->ToggleDocking();
    else
        CControlBar::OnNcLButtonDblClk(nHitTest, point);
}

void CCoolDialogBar::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_pDockContext && !mTracking) {
        // StartDrag expects screen coordinates, while this message brings client ones.
        ClientToScreen(&point);
        m_pDockContext->StartDrag(point);
    } else {
        CControlBar::OnLButtonDown(nFlags, point);
    }
}

void CCoolDialogBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (m_pDockContext)
        m_pDockContext->ToggleDocking();
    else
        CControlBar::OnLButtonDblClk(nFlags, point);
}

void CCoolDialogBar::OnLButtonUp(UINT nFlags, CPoint point) {
    // The capture sends the release here even when the cursor is outside the client area.
    if (mTracking)
        StopTracking(TRUE);
    else
        CControlBar::OnLButtonUp(nFlags, point);
}

void CCoolDialogBar::OnMouseMove(UINT nFlags, CPoint point) {
    if (!mTracking) {
        CControlBar::OnMouseMove(nFlags, point);
        return;
    }
    // The last point and the tracker are in window coordinates, so the client point must be
    // converted before they are compared.
    ClientToWnd(point);
    // Only along the resize direction.
    CPoint move = IsHorz() ? CPoint(0, point.y - mPtOld.y) : CPoint(point.x - mPtOld.x, 0);
    if (move.x == 0 && move.y == 0)
        return;
    // Inverting the same rectangle twice restores the pixels, so the old position must be erased
    // before the rectangle moves.
    OnInvertTracker(mRectTracker);
    mRectTracker.OffsetRect(move);
    OnInvertTracker(mRectTracker);
    mPtOld = point;
}

void CCoolDialogBar::OnCaptureChanged(CWnd* pWnd) {
    // Losing the capture to another window cancels the resize and keeps the old size.
    if (mTracking && pWnd != this)
        StopTracking(FALSE);
    CControlBar::OnCaptureChanged(pWnd);
}

BOOL CCoolDialogBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest == HTSIZE && !mTracking) {
        ::SetCursor(::LoadCursorA(nullptr, (LPCSTR)(IsHorz() ? IDC_SIZENS : IDC_SIZEWE)));
        return TRUE;
    }
    return CControlBar::OnSetCursor(pWnd, nHitTest, message);
}

void CCoolDialogBar::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    CControlBar::OnWindowPosChanged(lpwndpos);
    UINT id = CurrentDockBarId();
    if (id != mDockBarId) {
        // Stored before SetWindowPos, which sends this message again: the second pass finds equal
        // ids and goes on to place the dialog. Otherwise the handler would keep calling itself.
        mDockBarId = id;
        SetWindowPos(nullptr, 0, 0, 0, 0, kRefreshFrame); // moves the dialog as well
        return;
    }
    if (mDialog && mDialog->m_hWnd) {
        CRect client;
        GetClientRect(&client);
        mDialog->MoveWindow(&client);
    }
}

void CCoolDialogBar::StartTracking() {
    if (!m_pDockSite || IsFloating() || mRectSplitter.IsRectEmpty())
        return;
    SetCapture();
    // Pending painting is finished now, because the site cannot redraw once its updates are
    // locked.
    RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
    m_pDockSite->LockWindowUpdate();
    // Starting from the centre makes the first mouse move bring the middle of the tracker under
    // the cursor along the resize direction.
    mPtOld = mRectSplitter.CenterPoint();
    mTracking = true;
    mRectTracker = mRectSplitter;
    if (!IsHorz())
        mRectTracker.bottom -= 4;
    OnInvertTracker(mRectTracker);
}

void CCoolDialogBar::StopTracking(BOOL bAccept) {
    if (!mTracking)
        return;
    // Erases the tracker with a last inversion before the site may paint again.
    OnInvertTracker(mRectTracker);
    m_pDockSite->UnlockWindowUpdate();
    mTracking = false; // before the capture goes: losing it cancels only a running track
    if (GetCapture() == this)
        ::ReleaseCapture();
    if (!bAccept)
        return;
    CPoint moved(mRectTracker.left - mRectSplitter.left, mRectTracker.top - mRectSplitter.top);
    CRect site;
    m_pDockSite->GetClientRect(&site);
    if (IsHorz()) {
        // Moving the splitter down enlarges a top bar and shrinks a bottom one. From a height of
        // 100, a move of 30 gives 130 at the top and 70 at the bottom; a result below mSizeMin is
        // raised to it, and growth stops at the site's client height.
        int grown = mDockBarId == AFX_IDW_DOCKBAR_TOP ? moved.y : -moved.y;
        int old = mSizeHorz.cy;
        mSizeHorz.cy = std::min(std::max(old + grown, static_cast<int>(mSizeMin.cy)), old + site.Height());
    } else {
        int grown = mDockBarId == AFX_IDW_DOCKBAR_LEFT ? moved.x : -moved.x;
        int old = mSizeVert.cx;
        mSizeVert.cx = std::min(std::max(old + grown, static_cast<int>(mSizeMin.cx)), old + site.Width());
    }
    m_pDockSite->RecalcLayout();
}

void CCoolDialogBar::OnInvertTracker(const CRect& rect) {
    if (!m_pDockSite)
        return;
    CRect bar, site;
    GetWindowRect(&bar);
    m_pDockSite->GetWindowRect(&site);
    CRect onSite = rect;
    // Moves the rectangle from the bar's coordinates to the site's. A bar at (104, 150) in a site
    // at (100, 100) shifts it by (4, 50), which fits the DC because DCX_WINDOW puts its origin at
    // the site's window corner.
    onSite.OffsetRect(bar.left - site.left, bar.top - site.top);
    // The site's updates are locked while tracking: only this DC draws on it.
    HDC dc = ::GetDCEx(m_pDockSite->m_hWnd, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    HGDIOBJ old = ::SelectObject(dc, HalftoneBrush());
    ::PatBlt(dc, onSite.left, onSite.top, onSite.Width(), onSite.Height(), PATINVERT);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_pDockSite->m_hWnd, dc);
}

// Lets handlers in the target frame enable or disable the hosted dialog's controls; without a
// dialog window there is nothing to update.
void CCoolDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    if (mDialog && mDialog->m_hWnd)
        mDialog->UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
