/*
 * Drives a CCoolDialogBar inside a real frame window and checks its sizes, hit tests, painting,
 * docking, floating and command updates. The fixture builds a frame, hosts a dialog in the bar and
 * lets tests dock it; most checks then compare screen rectangles. Mouse actions go in as window
 * messages: splitter tracking takes them one by one, while a drag of the gripper or of a mini
 * frame runs its own loop, so its messages are posted before the press is sent. Pending messages
 * are pumped after an action so that layout has settled before anything is measured.
 */
#include "mfcutils/panels/CCoolDialogBar.h"
#include "mfcutils/app/tests/AppTestSupport.h"
#include "mfcutils/panels/CPanel.h"
#include "mfcutils/panels/tests/CoolDialogBarTestResource.h"
#include "platform/gtest/WineGTest.h"

#include <afxres.h>

#include <climits>
#include <vector>

namespace {

// A frame that handles one of the hosted dialog's commands.
class CDockSiteFrame : public CFrameWnd {
public:
    // The body is empty because only the entry in the message map matters: it gives the command a
    // handler, which keeps the matching control enabled when the bar updates its controls.
    afx_msg void OnHandled() {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDockSiteFrame, CFrameWnd)
ON_COMMAND(IDC_TEST_BAR_HANDLED, OnHandled)
END_MESSAGE_MAP()

CRect WindowRect(CWnd* wnd) {
    CRect r;
    wnd->GetWindowRect(&r);
    return r;
}

// The display reports a warped pointer back a little later.
bool MoveCursorTo(CPoint p) {
    // The position is read before it is set, so success is reported only for a position the system
    // has given back. Until then each poll asks for the move again.
    return PumpUntil(
        [p] {
            CPoint now;
            ::GetCursorPos(&now);
            if (now == p)
                return true;
            ::SetCursorPos(p.x, p.y);
            return false;
        },
        2000);
}

// Client rectangles start at (0, 0), so both corners are moved to screen coordinates to be
// comparable with WindowRect.
CRect ClientOnScreen(CWnd* wnd) {
    CRect r;
    wnd->GetClientRect(&r);
    wnd->ClientToScreen(&r);
    return r;
}

// A bar hosting the test dialog, docked in a visible frame with every edge enabled.
class CCoolDialogBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A CFrameWnd deletes itself when its window is destroyed, so it is made with new and
        // ended with DestroyWindow, not with delete.
        frame = new CDockSiteFrame;
        ASSERT_TRUE(
            frame->Create(nullptr, "Dock site", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 700, 520)));
        frame->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(bar.Create(frame, &dialog, "Tools", IDD_TEST_BAR_DIALOG,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
        // The size is taken before any docking, since a docked bar stretches the dialog over its
        // client area.
        dialogSize = WindowRect(&dialog).Size();
        bar.EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override {
        if (::IsWindow(frameHwnd()))
            frame->DestroyWindow();
    }
    HWND frameHwnd() const { return frame ? frame->m_hWnd : nullptr; }
    void Dock(UINT id) {
        // Docking leaves layout work behind it; pumping here lets callers read final rectangles
        // straight away.
        frame->DockControlBar(&bar, id);
        PumpPending();
    }
    CWnd* DockBar(UINT id) { return frame->GetControlBar(id); }
    // A window point of the bar (from its top-left corner) on the screen.
    CPoint OnScreen(CPoint p) {
        CRect w = WindowRect(&bar);
        return CPoint(w.left + p.x, w.top + p.y);
    }
    LRESULT HitTest(CPoint windowPoint) {
        // WM_NCHITTEST carries screen coordinates, while the tests state their points from the
        // bar's corner.
        CPoint s = OnScreen(windowPoint);
        return bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(s.x, s.y));
    }
    // Drags the splitter by (dx, dy) with the bar's own mouse messages; accept or cancel.
    void TrackSplitter(int dx, int dy, bool accept) {
        // The press is a non-client message and takes a screen point, unlike the move and the
        // release below, which take client points.
        CPoint start = OnScreen(bar.GetSplitterRect().CenterPoint());
        bar.SendMessage(WM_NCLBUTTONDOWN, HTSIZE, MAKELPARAM(start.x, start.y));
        ASSERT_TRUE(bar.IsTracking());
        EXPECT_EQ(bar.m_hWnd, ::GetCapture());
        CPoint to = bar.GetSplitterRect().CenterPoint();
        to.Offset(dx, dy);
        // Mapping the client origin gives the offset between the two systems. On a bar docked at
        // the top it is (20, 3), so the window point (100, 50) becomes the client point (80, 47).
        CPoint origin(0, 0);
        bar.ClientToWnd(origin);
        to.Offset(-origin.x, -origin.y); // client coordinates, as the captured mouse reports them
        bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        // Releasing the button accepts the new size. Losing the capture in the middle of tracking
        // has to cancel it instead.
        if (accept)
            bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        else
            ::ReleaseCapture();
        EXPECT_FALSE(bar.IsTracking());
        PumpPending();
    }

    CDockSiteFrame* frame = nullptr;
    // The dialog and the bar outlive their windows: TearDown destroys the frame, and its child
    // windows with it, before these members are destructed.
    CDialog dialog;
    CCoolDialogBar bar;
    CSize dialogSize;
};

TEST_F(CCoolDialogBarTest, TakesItsSizesFromTheDialog) {
    EXPECT_EQ(CSize(32, 32), bar.GetMinSize());
    EXPECT_GT(dialogSize.cx, 100);
    EXPECT_EQ(dialogSize, bar.GetFloatSize());
    // The 9 is what the docked bar's non-client edges take across its thickness, 3 on one side and
    // 6 on the other, so the dialog keeps its own size in that direction.
    EXPECT_EQ(CSize(dialogSize.cx, dialogSize.cy + 9), bar.GetHorzSize());
    EXPECT_EQ(CSize(dialogSize.cx + 9, dialogSize.cy), bar.GetVertSize());
    EXPECT_EQ(bar.m_hWnd, ::GetParent(dialog.m_hWnd));
    // Only the bar-style bits are the bar's style; none became a window style.
    EXPECT_TRUE(bar.GetBarStyle() & CBRS_SIZE_DYNAMIC);
    EXPECT_FALSE(bar.GetStyle() & CBRS_SIZE_DYNAMIC);
}

TEST(CCoolDialogBarCreateTest, FailsWhenItsWindowCannotBeCreated) {
    CDialog dialog;
    CCoolDialogBar bar;
    // A child window needs a parent.
    EXPECT_FALSE(bar.Create(nullptr, &dialog, "Tools", IDD_TEST_BAR_DIALOG, WS_CHILD | CBRS_TOP));
    // When the bar's window fails, the dialog must not be created either, so neither object is
    // left with a handle.
    EXPECT_EQ(nullptr, bar.m_hWnd);
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

TEST(CCoolDialogBarCreateTest, ADialogThatCannotBeMadeLeavesAnEmptyBar) {
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Empty site", WS_OVERLAPPEDWINDOW, CRect(80, 80, 500, 400)));
    CDialog dialog;
    CCoolDialogBar bar;
    EXPECT_TRUE(bar.Create(frame, &dialog, "Empty", 7777)); // no such template
    EXPECT_TRUE(bar.m_hWnd);
    EXPECT_EQ(nullptr, dialog.m_hWnd);
    // With no dialog to measure, the floating size is zero and the docked thickness shrinks to the
    // 9 of the edges alone.
    EXPECT_EQ(CSize(0, 0), bar.GetFloatSize());
    EXPECT_EQ(CSize(0, 9), bar.GetHorzSize());
    EXPECT_EQ(CSize(9, 0), bar.GetVertSize());
    // The bar's window is a child of the frame and goes with it here, while the bar object is
    // still in scope.
    frame->DestroyWindow();
}

TEST(CCoolDialogBarCreateTest, HostsAPanelMadeFromItsOwnTemplate) {
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Panel site", WS_OVERLAPPEDWINDOW, CRect(80, 80, 500, 400)));
    CPanel panel(IDD_TEST_BAR_DIALOG, nullptr);
    CCoolDialogBar bar;
    // No template id is passed this time; the panel already has it from its constructor.
    ASSERT_TRUE(bar.Create(frame, &panel, "Panel"));
    ASSERT_TRUE(panel.m_hWnd);
    EXPECT_EQ(bar.m_hWnd, ::GetParent(panel.m_hWnd));
    EXPECT_TRUE(::GetDlgItem(panel.m_hWnd, IDC_TEST_BAR_BUTTON));
    EXPECT_EQ(static_cast<CDialog*>(&panel), bar.GetDialog());
    EXPECT_EQ(WindowRect(&panel).Size(), bar.GetFloatSize());
    frame->DestroyWindow();
}

struct SEdge {
    UINT id;
    bool horz;
    // The 20 is the strip with the gripper and buttons, the 6 is the splitter on the side facing
    // the middle of the frame, and a 3 is a plain border. Docked at the top, the splitter is
    // therefore at the bottom.
    int left, top, right, bottom; // non-client widths
};

const SEdge kEdges[] = {
    {AFX_IDW_DOCKBAR_TOP, true, 20, 3, 3, 6},
    {AFX_IDW_DOCKBAR_BOTTOM, true, 20, 6, 3, 3},
    {AFX_IDW_DOCKBAR_LEFT, false, 3, 20, 6, 3},
    {AFX_IDW_DOCKBAR_RIGHT, false, 6, 20, 3, 3},
};

TEST_F(CCoolDialogBarTest, DockedAtEachEdgeItTakesItsSizeAndTheDialogFillsItsClientArea) {
    // One bar is moved from edge to edge without being floated in between, so each pass also shows
    // that the edge it left has been given up.
    for (const SEdge& edge : kEdges) {
        SCOPED_TRACE(edge.id);
        Dock(edge.id);
        ASSERT_EQ(DockBar(edge.id)->m_hWnd, ::GetParent(bar.m_hWnd));
        EXPECT_FALSE(bar.IsFloating());
        EXPECT_EQ(edge.horz, bar.IsHorz());
        CRect window = WindowRect(&bar), dock = WindowRect(DockBar(edge.id));
        CRect frameClient = ClientOnScreen(frame);
        if (edge.horz) {
            EXPECT_EQ(bar.GetHorzSize().cy, window.Height());
            EXPECT_EQ(frameClient.Width(), window.Width()); // the +4 of the layout is cut to the edge
            EXPECT_EQ(CSize(WindowRect(DockBar(AFX_IDW_DOCKBAR_TOP)).Width() + 4, bar.GetHorzSize().cy),
                      bar.CalcFixedLayout(FALSE, TRUE));
            // Asked to stretch, the bar reports 32767 for its long side, MFC's customary value for
            // as long as possible; otherwise it reports the dock bar's length plus 4.
            EXPECT_EQ(32767, bar.CalcFixedLayout(TRUE, TRUE).cx);
        } else {
            EXPECT_EQ(bar.GetVertSize().cx, window.Width());
            EXPECT_EQ(dock.Height(), window.Height());
            EXPECT_EQ(CSize(bar.GetVertSize().cx, WindowRect(DockBar(AFX_IDW_DOCKBAR_LEFT)).Height() + 4),
                      bar.CalcFixedLayout(FALSE, FALSE));
            EXPECT_EQ(32767, bar.CalcFixedLayout(TRUE, FALSE).cy);
        }
        // As the only bar at this edge, it covers the dock bar exactly.
        EXPECT_EQ(window, dock);
        CRect client = ClientOnScreen(&bar);
        // For the top edge the client area runs from 20 right of the window's left and 3 below its
        // top to 3 short of its right and 6 short of its bottom. The dialog then has its template
        // height, while its width follows the frame.
        EXPECT_EQ(CRect(window.left + edge.left, window.top + edge.top, window.right - edge.right,
                        window.bottom - edge.bottom),
                  client);
        EXPECT_EQ(client, WindowRect(&dialog));
        // No border on the splitter side.
        DWORD missing = edge.id == AFX_IDW_DOCKBAR_TOP      ? CBRS_BORDER_BOTTOM
                        : edge.id == AFX_IDW_DOCKBAR_BOTTOM ? CBRS_BORDER_TOP
                        : edge.id == AFX_IDW_DOCKBAR_LEFT   ? CBRS_BORDER_RIGHT
                                                            : CBRS_BORDER_LEFT;
        // The mask leaves only the border bits, so other bar styles cannot disturb the comparison.
        // A bar docked at the top has the left, top and right borders but not the bottom one.
        EXPECT_EQ(CBRS_BORDER_ANY & ~missing, bar.GetBarStyle() & CBRS_BORDER_ANY);
        // The frame's other dock bars are empty.
        for (const SEdge& other : kEdges) {
            // An edge without a bar collapses to zero thickness; its length along the frame is not
            // checked.
            CRect r = WindowRect(DockBar(other.id));
            if (other.id != edge.id) {
                EXPECT_EQ(0, other.horz ? r.Height() : r.Width()) << other.id;
            }
        }
    }
}

TEST_F(CCoolDialogBarTest, GripperButtonsAndSplitterAnswerTheirHitTests) {
    struct SPoint {
        CPoint at;
        LRESULT hit;
    };
    for (const SEdge& edge : kEdges) {
        SCOPED_TRACE(edge.id);
        Dock(edge.id);
        CRect w = WindowRect(&bar);
        int width = w.Width(), height = w.Height();
        // Room before the lists go in: assigning to an empty vector makes GCC 12
        // see a copy to a null address.
        std::vector<SPoint> points;
        points.reserve(8);
        if (edge.horz) {
            // Each button is probed near two opposite corners. The gripper strip runs down the
            // left side here: close button, then float button, then the bare gripper from y 40 on,
            // which answers as a caption.
            points = {{{7, 10}, HTSYSMENU},    {{18, 21}, HTSYSMENU}, {{7, 23}, HTMINBUTTON},
                      {{18, 34}, HTMINBUTTON}, {{10, 40}, HTCAPTION}, {{19, height - 8}, HTCAPTION},
                      {{60, 30}, HTCLIENT}};
            // The point lies inside the 6 pixels of the splitter: 3 up from the bottom for a top
            // bar, 2 down from the top for a bottom bar.
            points.push_back({{width / 2, edge.id == AFX_IDW_DOCKBAR_TOP ? height - 3 : 2}, HTSIZE});
        } else {
            // On a vertical bar the strip runs along the top with its buttons at the right end, so
            // their points are measured from the right edge and move with the bar's width.
            points = {{{width - 21, 7}, HTSYSMENU},
                      {{width - 11, 17}, HTSYSMENU},
                      {{width - 34, 7}, HTMINBUTTON},
                      {{width - 24, 17}, HTMINBUTTON},
                      {{8, 5}, HTCAPTION},
                      {{width - 41, 19}, HTCAPTION},
                      {{width / 2, height / 2}, HTCLIENT}};
            points.push_back({{edge.id == AFX_IDW_DOCKBAR_LEFT ? width - 3 : 2, height / 2}, HTSIZE});
        }
        // The splitter's cursor points along the resize direction.
        bar.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(bar.m_hWnd), MAKELPARAM(HTSIZE, WM_MOUSEMOVE));
        // LoadCursor returns a shared handle for a system cursor, so comparing handles is enough
        // to identify it.
        EXPECT_EQ(::LoadCursorA(nullptr, (LPCSTR)(edge.horz ? IDC_SIZENS : IDC_SIZEWE)), ::GetCursor());
        for (const SPoint& p : points)
            EXPECT_EQ(p.hit, HitTest(p.at)) << p.at.x << "," << p.at.y;
        // The splitter edge.
        CRect splitter = bar.GetSplitterRect();
        EXPECT_EQ(edge.horz ? CSize(width, 6) : CSize(6, height), splitter.Size());
    }
}

TEST_F(CCoolDialogBarTest, FloatsInAMiniFrameAtItsFloatingSizeAndDocksBackWhereItWas) {
    // Docking at the left first gives the bar an edge to return to when it is docked again from
    // the floating state.
    Dock(AFX_IDW_DOCKBAR_LEFT);
    // The point (width - 30, 10) falls within the float button of a vertical bar, which the hit
    // tests find between width - 34 and width - 24.
    CPoint max = OnScreen(CPoint(WindowRect(&bar).Width() - 30, 10));
    bar.SendMessage(WM_NCLBUTTONDOWN, HTMINBUTTON, MAKELPARAM(max.x, max.y));
    PumpPending();
    ASSERT_TRUE(bar.IsFloating());
    EXPECT_FALSE(bar.IsHorz());
    CFrameWnd* mini = bar.GetParentFrame();
    ASSERT_TRUE(mini);
    // The handle is kept because the mini frame object is gone once the bar docks again; IsWindow
    // can still be asked about the handle.
    HWND miniHwnd = mini->m_hWnd;
    EXPECT_NE(static_cast<CFrameWnd*>(frame), mini);
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_FALSE(mini->GetStyle() & WS_THICKFRAME);
    EXPECT_EQ(bar.GetFloatSize(), WindowRect(&bar).Size());
    CRect client = ClientOnScreen(&bar), window = WindowRect(&bar);
    // A floating bar has an even border of 3 on its four sides, with no gripper strip and no
    // splitter.
    window.DeflateRect(3, 3);
    EXPECT_EQ(window, client);
    EXPECT_EQ(client, WindowRect(&dialog));
    EXPECT_TRUE(bar.GetSplitterRect().IsRectEmpty());
    EXPECT_EQ(0, WindowRect(DockBar(AFX_IDW_DOCKBAR_LEFT)).Width());
    EXPECT_EQ(static_cast<LRESULT>(HTCLIENT), HitTest(CPoint(30, 30)));
    // Splitter tracking is for docked bars only.
    bar.StartTracking();
    EXPECT_FALSE(bar.IsTracking());

    // A double click on the client area docks it again at the edge it left.
    bar.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(2, 2));
    PumpPending();
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(DockBar(AFX_IDW_DOCKBAR_LEFT)->m_hWnd, ::GetParent(bar.m_hWnd));
    EXPECT_FALSE(::IsWindow(miniHwnd)); // the empty mini frame is gone
    EXPECT_EQ(bar.GetVertSize().cx, WindowRect(&bar).Width());
    // So does a double click on the gripper.
    CPoint gripper = OnScreen(CPoint(10, 10));
    bar.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(gripper.x, gripper.y));
    PumpPending();
    EXPECT_TRUE(bar.IsFloating());
}

TEST_F(CCoolDialogBarTest, FloatingLayoutFollowsTheModeAndTheDraggedCorner) {
    frame->FloatControlBar(&bar, CPoint(200, 200));
    PumpPending();
    ASSERT_TRUE(bar.IsFloating());
    CSize floating = bar.GetFloatSize();
    EXPECT_EQ(floating, bar.CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH));
    // The length counts as a width here, and 5 is raised to the minimum of 32.
    EXPECT_EQ(CSize(32, floating.cy), bar.CalcDynamicLayout(5, LM_HORZ));
    EXPECT_EQ(floating, bar.GetFloatSize()); // a width alone is not kept
    // LM_LENGTHY makes the length a height, so 10 becomes 32 and the width stays.
    EXPECT_EQ(CSize(floating.cx, 32), bar.CalcDynamicLayout(10, LM_HORZ | LM_LENGTHY));
    EXPECT_EQ(CSize(floating.cx, 150), bar.CalcDynamicLayout(150, LM_HORZ | LM_LENGTHY));
    // The height of 150 comes from the call before, which shows that a height is kept at once,
    // while a width needs LM_COMMIT to be kept.
    EXPECT_EQ(CSize(240, 150), bar.CalcDynamicLayout(240, LM_HORZ | LM_COMMIT));
    floating = bar.GetFloatSize();

    CMiniDockFrameWnd* mini = static_cast<CMiniDockFrameWnd*>(bar.GetParentFrame());
    // The layout calls changed only the bar's size; the mini frame has to be fitted to it before
    // its rectangle can serve as the start of a drag.
    mini->SizeToBar();
    CRect start = WindowRect(mini);
    CDockContext* context = bar.m_pDockContext;
    struct SCorner {
        int hit;
        CPoint cursor;
        CSize size;
        CRect drag;
    };
    // No corner may shrink the mini frame below the system's minimum window size; these are the
    // matching limits for the bar inside it.
    int minW = ::GetSystemMetrics(SM_CXMIN) - 3;
    int minH = ::GetSystemMetrics(SM_CYMIN) - 3 - ::GetSystemMetrics(SM_CYSMCAPTION);
    // The floating size is 240 x 150 by now. Dragging the bottom right corner 40 right and 30 down
    // gives 280 x 180; dragging the top left corner 20 left and 10 down gives 260 x 140. The last
    // case drags the top right corner almost onto the bottom left one, so the minimum applies, and
    // its empty rectangle means that the drag rectangle is not compared exactly.
    const SCorner corners[] = {
        {HTBOTTOMRIGHT,
         {start.right + 40, start.bottom + 30},
         {floating.cx + 40, floating.cy + 30},
         {start.left, start.top, start.right + 40, start.bottom + 30}},
        {HTTOPLEFT,
         {start.left - 20, start.top + 10},
         {floating.cx + 20, floating.cy - 10},
         {start.left - 20, start.top + 10, start.right, start.bottom}},
        {HTTOPRIGHT,
         {start.left + 1, start.bottom - 1},
         {std::max<int>(minW, 1 - (start.Width() - floating.cx)),
          std::max<int>(minH, 1 - (start.Height() - floating.cy))},
         {}},
    };
    for (const SCorner& c : corners) {
        SCOPED_TRACE(c.hit);
        // The layout call is given no point, so the real cursor has to be in place before it is
        // made.
        ASSERT_TRUE(MoveCursorTo(c.cursor));
        // With a corner set, the layout would follow the cursor instead of the lengths passed in.
        // The height goes first, and the width then commits both.
        context->m_nHitTest = HTNOWHERE; // back to the size under test
        bar.CalcDynamicLayout(floating.cy, LM_HORZ | LM_LENGTHY);
        bar.CalcDynamicLayout(floating.cx, LM_HORZ | LM_COMMIT);
        context->m_nHitTest = c.hit;
        // Each layout call rewrites this rectangle, so it is set back to the starting frame for
        // every corner.
        context->m_rectFrameDragHorz = start;
        EXPECT_EQ(c.size, bar.CalcDynamicLayout(0, LM_HORZ));
        EXPECT_EQ(c.size, bar.GetFloatSize());
        if (!c.drag.IsRectEmpty()) {
            EXPECT_EQ(c.drag, context->m_rectFrameDragHorz);
        }
        // The drag rectangle keeps the mini frame's edges around the new size.
        EXPECT_EQ(start.Width() - floating.cx, context->m_rectFrameDragHorz.Width() - c.size.cx);
    }
    context->m_nHitTest = HTNOWHERE;
}

struct STrack {
    UINT id;
    // The sign depends on the edge: moving down by 30 makes a top bar 30 thicker, while a bottom
    // bar has its splitter on top and needs -30 for the same growth.
    int dx, dy; // the mouse's move from the splitter's centre
    bool accept;
    int grown; // the change of the docked thickness; INT_MIN: down to the minimum, INT_MAX: up to the limit
};

TEST_F(CCoolDialogBarTest, SplitterTrackingResizesTheDockedBar) {
    // Movement across the resize direction, such as the 17 in the first case, must have no effect.
    // Cancelled cases expect no growth at all.
    const STrack tracks[] = {
        {AFX_IDW_DOCKBAR_TOP, 17, 30, true, 30},          {AFX_IDW_DOCKBAR_TOP, 0, -25, true, -25},
        {AFX_IDW_DOCKBAR_TOP, 0, 40, false, 0},           {AFX_IDW_DOCKBAR_BOTTOM, -9, -30, true, 30},
        {AFX_IDW_DOCKBAR_BOTTOM, 0, 20, true, -20},       {AFX_IDW_DOCKBAR_LEFT, 35, 50, true, 35},
        {AFX_IDW_DOCKBAR_LEFT, 35, 0, false, 0},          {AFX_IDW_DOCKBAR_RIGHT, -45, 12, true, 45},
        {AFX_IDW_DOCKBAR_RIGHT, 30, 0, true, -30},        {AFX_IDW_DOCKBAR_TOP, 0, -2000, true, INT_MIN},
        {AFX_IDW_DOCKBAR_LEFT, -2000, 0, true, INT_MIN},  {AFX_IDW_DOCKBAR_TOP, 0, 5000, true, INT_MAX},
        {AFX_IDW_DOCKBAR_RIGHT, -5000, 0, true, INT_MAX},
    };
    for (const STrack& t : tracks) {
        SCOPED_TRACE(testing::Message()
                     << t.id << " " << t.dx << "," << t.dy << (t.accept ? " accept" : " cancel"));
        Dock(t.id);
        bool horz = bar.IsHorz();
        // The top and bottom edges share one size, and so do the left and right, so a change left
        // behind would carry over into later cases. That is why the size is read afresh here and
        // restored at the end.
        int before = horz ? bar.GetHorzSize().cy : bar.GetVertSize().cx;
        CRect site;
        frame->GetClientRect(&site);
        // The upper limit is the old thickness plus the frame's client extent in that direction:
        // 100 in a client area 400 high would end at 500.
        int expected = t.grown == INT_MIN   ? 32
                       : t.grown == INT_MAX ? before + (horz ? site.Height() : site.Width())
                                            : before + t.grown;
        TrackSplitter(t.dx, t.dy, t.accept);
        int after = horz ? bar.GetHorzSize().cy : bar.GetVertSize().cx;
        EXPECT_EQ(expected, after);
        // The stored size and the window on screen have to agree, also after a cancelled drag.
        EXPECT_EQ(t.accept ? expected : before, horz ? WindowRect(&bar).Height() : WindowRect(&bar).Width());
        // Back to a common size for the next case.
        if (after != before)
            TrackSplitter(horz ? 0 : (t.id == AFX_IDW_DOCKBAR_LEFT ? before - after : after - before),
                          horz ? (t.id == AFX_IDW_DOCKBAR_TOP ? before - after : after - before) : 0, true);
    }
}

TEST_F(CCoolDialogBarTest, TheTrackerMovesAlongTheResizeDirectionOnly) {
    for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_RIGHT}) {
        SCOPED_TRACE(id);
        Dock(id);
        bar.StartTracking();
        ASSERT_TRUE(bar.IsTracking());
        CRect splitter = bar.GetSplitterRect(), tracker = bar.GetTrackerRect();
        CRect expected = splitter;
        // On a vertical bar the tracker ends 4 pixels above the splitter's lower end.
        if (!bar.IsHorz())
            expected.bottom -= 4;
        EXPECT_EQ(expected, tracker);
        CPoint to = splitter.CenterPoint();
        to.Offset(11, 13);
        CPoint origin(0, 0);
        bar.ClientToWnd(origin);
        bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x - origin.x, to.y - origin.y));
        // The mouse moved by (11, 13), but only one part counts: 13 down for the top bar, 11
        // across for the right one.
        expected.OffsetRect(bar.IsHorz() ? CPoint(0, 13) : CPoint(11, 0));
        EXPECT_EQ(expected, bar.GetTrackerRect());
        bar.StopTracking(FALSE);
        EXPECT_FALSE(bar.IsTracking());
        EXPECT_NE(bar.m_hWnd, ::GetCapture());
    }
}

// The screen's pixels of a rectangle given in the bar's window coordinates.
std::vector<COLORREF> ScreenPixels(CWnd* bar, CRect r) {
    CRect w = WindowRect(bar);
    HDC screen = ::GetDC(nullptr);
    // Pixels are stored row by row, so two readings of the same rectangle can be compared index by
    // index.
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            pixels.push_back(::GetPixel(screen, w.left + x, w.top + y));
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

TEST_F(CCoolDialogBarTest, PaintsItsGripperAndDrawsTheTrackerInvertedOnTheDockSite) {
    Dock(AFX_IDW_DOCKBAR_TOP);
    // The gripper lies outside the client area, so RDW_FRAME is needed to have it repainted.
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    // Two raised lines from y 38 to the bottom less 10, at x 10 and x 14.
    int height = WindowRect(&bar).Height();
    // Each raised line is 3 pixels wide, with its highlight at x and its shadow at x + 2.
    for (int x : {10, 14}) {
        EXPECT_EQ(std::vector<COLORREF>(1, highlight), ScreenPixels(&bar, CRect(x, 50, x + 1, 51))) << x;
        EXPECT_EQ(std::vector<COLORREF>(1, shadow), ScreenPixels(&bar, CRect(x + 2, 50, x + 3, 51))) << x;
        EXPECT_EQ(std::vector<COLORREF>(1, highlight),
                  ScreenPixels(&bar, CRect(x, height - 12, x + 1, height - 11)));
    }
    EXPECT_NE(std::vector<COLORREF>(1, highlight), ScreenPixels(&bar, CRect(10, height - 8, 11, height - 7)));

    CRect probe(100, height - 4, 104, height - 2); // inside the splitter edge
    std::vector<COLORREF> before = ScreenPixels(&bar, probe);
    bar.StartTracking();
    PumpPending(); // the display shows what was drawn once it is flushed
    std::vector<COLORREF> during = ScreenPixels(&bar, probe);
    int inverted = 0;
    // A COLORREF uses only its low 24 bits, so the inverse is masked to them before comparing. The
    // probe has 4 x 2 pixels, of which 4 should be inverted.
    for (size_t i = 0; i < before.size(); ++i)
        if (during[i] == (~before[i] & 0xFFFFFF))
            ++inverted;
    EXPECT_EQ(static_cast<int>(before.size()) / 2, inverted); // a halftone: every other pixel
    bar.StopTracking(FALSE);
    PumpPending();
    // Inverting the same pixels a second time brings back what was there, so no repaint of the
    // site is needed.
    EXPECT_EQ(before, ScreenPixels(&bar, probe));
}

TEST_F(CCoolDialogBarTest, DraggingAMiniFrameCornerResizesTheFloatingBar) {
    frame->FloatControlBar(&bar, CPoint(250, 150));
    PumpPending();
    CFrameWnd* mini = bar.GetParentFrame();
    ASSERT_TRUE(mini && mini != frame);
    CRect start = WindowRect(mini);
    CSize floating = bar.GetFloatSize();
    CPoint corner(start.right - 2, start.bottom - 2);
    EXPECT_EQ(static_cast<LRESULT>(HTBOTTOMRIGHT),
              mini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)));
    // Only the corners resize.
    CPoint side(start.right - 2, start.top + start.Height() / 2);
    EXPECT_NE(static_cast<LRESULT>(HTRIGHT), mini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(side.x, side.y)));

    // The corner was grabbed 2 pixels inside the frame, and the frame's edge jumps to the cursor.
    // A move of 50 by 35 therefore enlarges the bar by 48 by 33.
    CPoint to(corner.x + 50, corner.y + 35);
    ASSERT_TRUE(MoveCursorTo(to));
    CPoint client = to;
    bar.ScreenToClient(&client);
    // Both messages must be in the queue before the press is sent: the press runs a loop that
    // returns only when it has read the button's release.
    bar.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    bar.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    mini->SendMessage(WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, MAKELPARAM(corner.x, corner.y));
    PumpPending();
    // The corner goes to the cursor.
    EXPECT_EQ(CSize(floating.cx + 48, floating.cy + 33), bar.GetFloatSize());
    EXPECT_EQ(CRect(start.left, start.top, to.x, to.y), WindowRect(mini));
    EXPECT_EQ(bar.GetFloatSize(), WindowRect(&bar).Size());
    EXPECT_EQ(HTNOWHERE, bar.m_pDockContext->m_nHitTest);
    EXPECT_NE(bar.m_hWnd, ::GetCapture());
}

TEST_F(CCoolDialogBarTest, TheCloseButtonHidesTheBarAndFreesItsEdge) {
    Dock(AFX_IDW_DOCKBAR_TOP);
    EXPECT_GT(WindowRect(DockBar(AFX_IDW_DOCKBAR_TOP)).Height(), 0);
    // This point lies inside the close button of a horizontal bar.
    CPoint close = OnScreen(CPoint(12, 15));
    bar.SendMessage(WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(close.x, close.y));
    PumpPending();
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_EQ(0, WindowRect(DockBar(AFX_IDW_DOCKBAR_TOP)).Height());

    // Floating, the mini frame's close box hides it as well; showing it brings both back.
    frame->ShowControlBar(&bar, TRUE, FALSE);
    frame->FloatControlBar(&bar, CPoint(300, 200));
    PumpPending();
    CFrameWnd* mini = bar.GetParentFrame();
    ASSERT_TRUE(mini && mini != frame);
    // Closing must only hide the mini frame; if it were destroyed, the bar could not be shown
    // again in the same place.
    mini->SendMessage(WM_CLOSE);
    EXPECT_FALSE(mini->IsWindowVisible());
    EXPECT_TRUE(::IsWindow(bar.m_hWnd));
    frame->ShowControlBar(&bar, TRUE, FALSE);
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_TRUE(bar.IsWindowVisible());
}

TEST_F(CCoolDialogBarTest, DraggingTheGripperFloatsOrDocksTheBarWhereTheMouseIsReleased) {
    Dock(AFX_IDW_DOCKBAR_TOP);
    CRect site = ClientOnScreen(frame);
    struct SDrag {
        CPoint release; // screen
        UINT dockedAt;  // 0: floating
    };
    // The order matters, because each drag starts where the last one ended: from the top to the
    // right edge, from there to floating, and from floating to the bottom. A release 5 pixels
    // inside an edge docks, and one 150 below the frame floats.
    const SDrag drags[] = {
        {{site.right - 5, site.top + site.Height() / 2}, AFX_IDW_DOCKBAR_RIGHT},
        {{site.left + site.Width() / 2, site.bottom + 150}, 0},
        {{site.left + site.Width() / 2, site.bottom - 5}, AFX_IDW_DOCKBAR_BOTTOM},
    };
    for (const SDrag& d : drags) {
        SCOPED_TRACE(d.dockedAt);
        // Grab the gripper (docked) or the mini frame's caption (floating); the loop reads posted mouse
        // messages.
        CWnd* grabbed = &bar;
        // The rectangle is that of the window being moved, which is the mini frame once the bar
        // floats.
        CRect before = WindowRect(bar.IsFloating() ? static_cast<CWnd*>(bar.GetParentFrame()) : &bar);
        CPoint grab;
        UINT hit = HTCAPTION;
        if (bar.IsFloating()) {
            grabbed = bar.GetParentFrame();
            CRect w = WindowRect(grabbed);
            grab = CPoint(w.left + 20, w.top + 8);
        } else {
            // Both points miss the buttons: on a horizontal bar the gripper starts below them, on
            // a vertical one it lies to their left.
            grab = OnScreen(bar.IsHorz() ? CPoint(10, 50) : CPoint(10, 10));
        }
        CPoint client = d.release;
        bar.ScreenToClient(&client);
        bar.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
        bar.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
        grabbed->SendMessage(WM_NCLBUTTONDOWN, hit, MAKELPARAM(grab.x, grab.y));
        PumpPending();
        if (d.dockedAt) {
            EXPECT_FALSE(bar.IsFloating());
            EXPECT_EQ(DockBar(d.dockedAt)->m_hWnd, ::GetParent(bar.m_hWnd));
        } else {
            ASSERT_TRUE(bar.IsFloating());
            // The bar keeps the point where it was grabbed under the cursor.
            CRect w = WindowRect(bar.GetParentFrame());
            // With the bar's left at 60, a grab at 70 and a release at 300, the mini frame's left
            // must be at 290.
            EXPECT_EQ(CPoint(before.left + d.release.x - grab.x, before.top + d.release.y - grab.y),
                      w.TopLeft());
        }
        EXPECT_NE(bar.m_hWnd, ::GetCapture());
    }
    // Escape cancels a drag.
    CPoint grab = OnScreen(CPoint(10, 50));
    // The point is well below the frame, where a completed drag would leave the bar floating, so
    // staying docked shows that Escape took effect.
    CPoint client(site.Width() / 2, site.Height() + 150);
    bar.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    bar.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    bar.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(grab.x, grab.y));
    EXPECT_FALSE(bar.IsFloating());
}

TEST_F(CCoolDialogBarTest, UpdatesTheHostedControlsFromTheFramesHandlers) {
    Dock(AFX_IDW_DOCKBAR_TOP);
    CWnd* nobody = dialog.GetDlgItem(IDC_TEST_BAR_BUTTON);
    CWnd* handled = dialog.GetDlgItem(IDC_TEST_BAR_HANDLED);
    ASSERT_TRUE(nobody && handled);
    // TRUE disables controls whose command has no handler; with FALSE below, such a control keeps
    // the state it has.
    bar.OnUpdateCmdUI(frame, TRUE);
    EXPECT_FALSE(nobody->IsWindowEnabled());
    EXPECT_TRUE(handled->IsWindowEnabled());
    nobody->EnableWindow(TRUE);
    bar.OnUpdateCmdUI(frame, FALSE);
    EXPECT_TRUE(nobody->IsWindowEnabled());
}

} // namespace
