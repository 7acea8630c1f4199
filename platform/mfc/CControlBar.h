#pragma once

#include "platform/mfc/CFrameWnd.h"

// Bar styles (the high bits of a bar's style; the low bits are window styles).
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// What CalcDynamicLayout is asked for.
#define LM_STRETCH 0x01  // stretch to the frame's length
#define LM_HORZ 0x02     // horizontal, else vertical
#define LM_MRUWIDTH 0x04 // the most recently used (floating) size
#define LM_HORZDOCK 0x08 // docked horizontally
#define LM_VERTDOCK 0x10 // docked vertically
#define LM_LENGTHY 0x20  // the length is a height, else a width
#define LM_COMMIT 0x40   // the size becomes the bar's own

class CDockBar;
class CDockContext;

// A bar along an edge of its frame: it takes its strip of the frame's client
// area in the frame's layout and updates its items' command state at idle time.
class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // The size for a docking mode (LM_*); the default is the fixed layout.
    virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    DWORD GetBarStyle() const { return m_dwStyle; }
    // CBRS_TOOLTIPS shows the tips of the bar's items, CBRS_FLYBY the
    // prompt of the item under the mouse in the frame's status bar.
    virtual void SetBarStyle(DWORD dwStyle);
    BOOL IsVisible() const { return IsWindowVisible(); }
    // The edges (CBRS_ALIGN_*) the bar may dock to; 0 keeps it where it is.
    void EnableDocking(DWORD dwDockStyle);
    BOOL IsFloating() const;

    CFrameWnd* m_pDockSite;       // the frame the bar docks in, once docked or floated
    CDockBar* m_pDockBar;         // the dock bar that holds it now
    CDockContext* m_pDockContext; // owned; made by EnableDocking
    DWORD m_dwDockStyle;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Tip texts are the frame's: the command's string.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();

protected:
    enum : UINT_PTR { kFlyByTimer = 0xE000 };
    DWORD m_dwStyle;
    UINT m_nFlyBy; // the command whose prompt the frame shows, 0 for none

    // Follows the mouse: the item under it becomes the frame's prompt.
    void TrackFlyBy();

    DECLARE_MESSAGE_MAP()
};
