// The entries of message maps.
#pragma once

#include "platform/mfc/CCmdTarget.h"

// The static_cast picks the right overload and stops compilation when the handler does not fit
// type; the reinterpret_cast then gives the entries one common pointer type. From then on only the
// entry's AfxSig value tells which parameters the function takes, so the two must agree. ThisClass
// has to be defined where the map is written.
#define AFX_WND_HANDLER(type, fn) reinterpret_cast<AFX_PMSG>(static_cast<type>(&ThisClass::fn))

// Commands, command ranges and their user-interface updates.
#define ON_COMMAND(id, memberFxn)                                                                            \
    {WM_COMMAND, CN_COMMAND, (WORD)id,                                                                       \
     (WORD)id,   AfxSig_vv,  AFX_CMD_HANDLER(void(CCmdTarget::*)(), memberFxn)},
// Differs from ON_COMMAND only in the signature: the handler gets the command id, so several
// entries can share it, and returns a BOOL. By MFC convention FALSE lets the command travel on to
// further handlers.
#define ON_COMMAND_EX(id, memberFxn)                                                                         \
    {WM_COMMAND, CN_COMMAND, (WORD)id,                                                                       \
     (WORD)id,   AfxSig_bw,  AFX_CMD_HANDLER(BOOL(CCmdTarget::*)(UINT), memberFxn)},
// Both ends belong to the range, as the single-id entries show by storing id twice.
// ON_COMMAND_RANGE(100, 103, OnPick) stores 100 and 103 and covers four commands; the handler's
// UINT tells which one came.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                              \
    {WM_COMMAND,   CN_COMMAND, (WORD)id,                                                                     \
     (WORD)idLast, AfxSig_vw,  AFX_CMD_HANDLER(void(CCmdTarget::*)(UINT), memberFxn)},
// Joins the id range with the BOOL result, and uses the same signature value as ON_COMMAND_EX
// because a single id is just a range of one.
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                           \
    {WM_COMMAND,   CN_COMMAND, (WORD)id,                                                                     \
     (WORD)idLast, AfxSig_bw,  AFX_CMD_HANDLER(BOOL(CCmdTarget::*)(UINT), memberFxn)},
// The message and ids equal those of ON_COMMAND; only the code CN_UPDATE_COMMAND_UI keeps the two
// apart, so one id can have both entries in a map.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                  \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)id,                                                             \
     (WORD)id,   AfxSig_cmdui,         AFX_CMD_HANDLER(void(CCmdTarget::*)(CCmdUI*), memberFxn)},
// The handler gets no separate id, unlike with ON_COMMAND_RANGE, so it has to learn from the
// CCmdUI which command is being updated.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                    \
    {WM_COMMAND,   CN_UPDATE_COMMAND_UI, (WORD)id,                                                           \
     (WORD)idLast, AfxSig_cmdui,         AFX_CMD_HANDLER(void(CCmdTarget::*)(CCmdUI*), memberFxn)},

// Control notifications sent to the parent.
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                               \
    {WM_COMMAND, (WORD)wNotifyCode, (WORD)id,                                                                \
     (WORD)id,   AfxSig_vv,         AFX_CMD_HANDLER(void(CCmdTarget::*)(), memberFxn)},
// The UINT parameter carries the control's id, since one handler serves all controls from id to
// idLast.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                                 \
    {WM_COMMAND,   (WORD)wNotifyCode, (WORD)id,                                                              \
     (WORD)idLast, AfxSig_vw,         AFX_CMD_HANDLER(void(CCmdTarget::*)(UINT), memberFxn)},
// Notification codes of WM_NOTIFY are mostly negative numbers, and the entry keeps their low 16
// bits: NM_CLICK is -2 and is stored as 0xFFFE. A code must be cut to a WORD in the same way
// before it is compared. The handler returns void and gives its answer through the LRESULT
// pointer.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                                \
    {WM_NOTIFY, (WORD)(int)wNotifyCode, (WORD)id,                                                            \
     (WORD)id,  AfxSig_vNMHDRpl,        AFX_CMD_HANDLER(void(CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},
// Adds the control id in front of the parameters of ON_NOTIFY, so the signature value differs
// although the message is the same.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                                  \
    {WM_NOTIFY,        (WORD)(int)wNotifyCode,                                                               \
     (WORD)id,         (WORD)idLast,                                                                         \
     AfxSig_vwNMHDRpl, AFX_CMD_HANDLER(void(CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)},
// The handler takes the id even though the entry names a single control, which lets it share its
// signature value with ON_NOTIFY_EX_RANGE. The BOOL says whether the notification was handled; the
// LRESULT is a separate answer for the control.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                             \
    {WM_NOTIFY,        (WORD)(int)wNotifyCode,                                                               \
     (WORD)id,         (WORD)id,                                                                             \
     AfxSig_bwNMHDRpl, AFX_CMD_HANDLER(BOOL(CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)},
// The only difference from ON_NOTIFY_EX is idLast in the fourth field, so a handler can move
// between the two macros unchanged.
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                                               \
    {WM_NOTIFY,        (WORD)(int)wNotifyCode,                                                               \
     (WORD)id,         (WORD)idLast,                                                                         \
     AfxSig_bwNMHDRpl, AFX_CMD_HANDLER(BOOL(CCmdTarget::*)(UINT, NMHDR*, LRESULT*), memberFxn)},

// Notifications a control handles itself (reflected from its parent).
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                                           \
    {WM_COMMAND + WM_REFLECT_BASE,                                                                           \
     (WORD)wNotifyCode,                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     AfxSig_vv,                                                                                              \
     AFX_CMD_HANDLER(void(CCmdTarget::*)(), memberFxn)},
// The ids are 0 because the control receives its own notification and has nothing to choose
// between. By MFC convention a FALSE result lets the parent handle the notification as well.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                                        \
    {WM_COMMAND + WM_REFLECT_BASE,                                                                           \
     (WORD)wNotifyCode,                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     AfxSig_bv,                                                                                              \
     AFX_CMD_HANDLER(BOOL(CCmdTarget::*)(), memberFxn)},
// Adding WM_REFLECT_BASE keeps these entries apart from ON_NOTIFY entries in the same map, which
// serve notifications from the window's own children.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                            \
    {WM_NOTIFY + WM_REFLECT_BASE,                                                                            \
     (WORD)(int)wNotifyCode,                                                                                 \
     0,                                                                                                      \
     0,                                                                                                      \
     AfxSig_vNMHDRpl,                                                                                        \
     AFX_CMD_HANDLER(void(CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},
// Like ON_NOTIFY_REFLECT, but the BOOL result decides whether the parent still gets its turn.
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                                         \
    {WM_NOTIFY + WM_REFLECT_BASE,                                                                            \
     (WORD)(int)wNotifyCode,                                                                                 \
     0,                                                                                                      \
     0,                                                                                                      \
     AfxSig_bNMHDRpl,                                                                                        \
     AFX_CMD_HANDLER(BOOL(CCmdTarget::*)(NMHDR*, LRESULT*), memberFxn)},
// Takes no function name, so the class must have a member called CtlColor. It has no CWnd
// parameter, unlike the OnCtlColor of ON_WM_CTLCOLOR, because the control being coloured is the
// object itself.
#define ON_WM_CTLCOLOR_REFLECT()                                                                             \
    {WM_CTLCOLOR + WM_REFLECT_BASE,                                                                          \
     0,                                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     AfxSig_hDw,                                                                                             \
     AFX_WND_HANDLER(HBRUSH(CWnd::*)(CDC*, UINT), CtlColor)},
// The member must be named HScroll and takes two UINTs; the scroll bar pointer of OnHScroll is
// left out because the object is the scrolling control.
#define ON_WM_HSCROLL_REFLECT()                                                                              \
    {WM_HSCROLL + WM_REFLECT_BASE, 0, 0, 0, AfxSig_vwwx, AFX_WND_HANDLER(void(CWnd::*)(UINT, UINT), HScroll)},
// Same shape as the horizontal entry, with a member named VScroll.
#define ON_WM_VSCROLL_REFLECT()                                                                              \
    {WM_VSCROLL + WM_REFLECT_BASE, 0, 0, 0, AfxSig_vwwx, AFX_WND_HANDLER(void(CWnd::*)(UINT, UINT), VScroll)},

// Any message, with its two parameters.
#define ON_MESSAGE(message, memberFxn)                                                                       \
    {message, 0, 0, 0, AfxSig_lwl, AFX_WND_HANDLER(LRESULT(CWnd::*)(WPARAM, LPARAM), memberFxn)},

// Code and ids are 0 because the message number alone selects the entry. The compiler checks fn
// against type but cannot check sig against type, so a new line here must be given a matching pair
// by hand. The expansion ends in a comma, which lets the macros follow one another in a map
// without separators.
#define AFX_ON_WM(message, sig, type, fn) {message, 0, 0, 0, sig, AFX_WND_HANDLER(type, fn)},
// The handler returns an int because Windows reads the answer: 0 goes on with the creation, -1
// destroys the window.
#define ON_WM_CREATE() AFX_ON_WM(WM_CREATE, AfxSig_is, int (CWnd::*)(LPCREATESTRUCTA), OnCreate)
// Arrives while the child windows still exist, so a handler can still read their contents.
#define ON_WM_DESTROY() AFX_ON_WM(WM_DESTROY, AfxSig_vv, void (CWnd::*)(), OnDestroy)
// Comes after WM_DESTROY, when the children are gone, which makes it the place for the last
// clean-up of a window.
#define ON_WM_NCDESTROY() AFX_ON_WM(WM_NCDESTROY, AfxSig_vv, void (CWnd::*)(), OnNcDestroy)
// The window still exists at this point; a handler that does not pass the message on keeps it
// open.
#define ON_WM_CLOSE() AFX_ON_WM(WM_CLOSE, AfxSig_vv, void (CWnd::*)(), OnClose)
// The UINT is the kind of resizing, the two ints are the new width and height of the client area.
// Both are 0 for a minimized window, so a layout that divides by them must expect that.
#define ON_WM_SIZE() AFX_ON_WM(WM_SIZE, AfxSig_vwii, void (CWnd::*)(UINT, int, int), OnSize)
// The coordinates are signed ints, since a window on a monitor left of or above the primary one
// has negative positions.
#define ON_WM_MOVE() AFX_ON_WM(WM_MOVE, AfxSig_vii, void (CWnd::*)(int, int), OnMove)
// The handler has to validate the update region, usually through a paint DC, or Windows keeps
// sending WM_PAINT.
#define ON_WM_PAINT() AFX_ON_WM(WM_PAINT, AfxSig_vv, void (CWnd::*)(), OnPaint)
#define ON_WM_NCPAINT() AFX_ON_WM(WM_NCPAINT, AfxSig_vv, void (CWnd::*)(), OnNcPaint)
// A nonzero result tells Windows that the background is done; zero leaves it marked for erasing.
#define ON_WM_ERASEBKGND() AFX_ON_WM(WM_ERASEBKGND, AfxSig_bD, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
// The timer id is a UINT_PTR, as wide as a pointer, so it has a signature of its own rather than
// that of a UINT.
#define ON_WM_TIMER() AFX_ON_WM(WM_TIMER, AfxSig_vt, void (CWnd::*)(UINT_PTR), OnTimer)
// The CWnd is the window that loses the focus; Windows may pass a null handle here.
#define ON_WM_SETFOCUS() AFX_ON_WM(WM_SETFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnSetFocus)
// Here the CWnd is the window that gains the focus, the reverse of OnSetFocus, and may be missing
// as well.
#define ON_WM_KILLFOCUS() AFX_ON_WM(WM_KILLFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnKillFocus)
// The button messages share one signature: key flags, then a point in client coordinates. With the
// mouse captured the point can lie outside the window and be negative.
#define ON_WM_LBUTTONDOWN() AFX_ON_WM(WM_LBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_WM(WM_LBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
// Windows sends this only to windows whose class has the CS_DBLCLKS style, and in place of the
// second button-down message.
#define ON_WM_LBUTTONDBLCLK()                                                                                \
    AFX_ON_WM(WM_LBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ON_WM(WM_RBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ON_WM(WM_RBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK()                                                                                \
    AFX_ON_WM(WM_RBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_ON_WM(WM_MBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_ON_WM(WM_MBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK()                                                                                \
    AFX_ON_WM(WM_MBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMButtonDblClk)
#define ON_WM_MOUSEMOVE() AFX_ON_WM(WM_MOUSEMOVE, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMouseMove)
// The wheel movement is a signed short between the flags and the point: one notch towards the user
// arrives as 0xFF88, which is -120. The point is in screen coordinates, unlike that of the button
// messages.
#define ON_WM_MOUSEWHEEL()                                                                                   \
    AFX_ON_WM(WM_MOUSEWHEEL, AfxSig_bwsp, BOOL (CWnd::*)(UINT, short, CPoint), OnMouseWheel)
// The int result is one of the MA_ values, which decide whether the window is activated and
// whether the click is swallowed.
#define ON_WM_MOUSEACTIVATE()                                                                                \
    AFX_ON_WM(WM_MOUSEACTIVATE, AfxSig_iwWw, int (CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
// Has the shape of the client-area button handlers but another meaning: the UINT is a hit-test
// code, not key flags, and the point is in screen coordinates.
#define ON_WM_NCLBUTTONDOWN()                                                                                \
    AFX_ON_WM(WM_NCLBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_ON_WM(WM_NCLBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK()                                                                              \
    AFX_ON_WM(WM_NCLBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonDblClk)
// As with the other non-client mouse entries, the point must be converted before it is compared
// with client positions.
#define ON_WM_NCMOUSEMOVE() AFX_ON_WM(WM_NCMOUSEMOVE, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcMouseMove)
// The LRESULT is a hit-test code such as HTCAPTION, which decides how Windows treats the mouse at
// that screen point.
#define ON_WM_NCHITTEST() AFX_ON_WM(WM_NCHITTEST, AfxSig_lp, LRESULT (CWnd::*)(CPoint), OnNcHitTest)
// The handler answers by changing the structure in place. When the BOOL is FALSE Windows passes
// just one RECT, so only the first rectangle of NCCALCSIZE_PARAMS may be touched.
#define ON_WM_NCCALCSIZE()                                                                                   \
    AFX_ON_WM(WM_NCCALCSIZE, AfxSig_vCALC, void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize)
// The three UINTs are the virtual key, the repeat count and the flags; a held key can be reported
// once with a count above 1.
#define ON_WM_KEYDOWN() AFX_ON_WM(WM_KEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() AFX_ON_WM(WM_KEYUP, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
// Same signature as OnKeyDown, but the first UINT is a translated character, not a virtual key.
#define ON_WM_CHAR() AFX_ON_WM(WM_CHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnChar)
// Covers keys pressed with Alt, and F10; a handler that keeps them from the default processing
// also disables the menu keys.
#define ON_WM_SYSKEYDOWN()                                                                                   \
    AFX_ON_WM(WM_SYSKEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyDown)
// Windows uses the low four bits of the command itself, so a comparison needs a mask: 0xF063 &
// 0xFFF0 is 0xF060, SC_CLOSE.
#define ON_WM_SYSCOMMAND() AFX_ON_WM(WM_SYSCOMMAND, AfxSig_vwl, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_SHOWWINDOW() AFX_ON_WM(WM_SHOWWINDOW, AfxSig_vbw, void (CWnd::*)(BOOL, UINT), OnShowWindow)
// The default processing of this message is what sends WM_SIZE and WM_MOVE, so a handler that does
// not pass it on also silences OnSize and OnMove.
#define ON_WM_WINDOWPOSCHANGED()                                                                             \
    AFX_ON_WM(WM_WINDOWPOSCHANGED, AfxSig_vPOS, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
// Uses the same structure as OnWindowPosChanged, but before the change: what the handler writes
// into it takes effect.
#define ON_WM_WINDOWPOSCHANGING()                                                                            \
    AFX_ON_WM(WM_WINDOWPOSCHANGING, AfxSig_vPOS, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanging)
// Can arrive before WM_CREATE, so the handler must not rely on anything that OnCreate sets up.
#define ON_WM_GETMINMAXINFO()                                                                                \
    AFX_ON_WM(WM_GETMINMAXINFO, AfxSig_vMMI, void (CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
// Windows sends a separate message for each kind of control; here one number stands for them all
// and the UINT tells the kind. The returned brush paints the background and must outlive the call.
#define ON_WM_CTLCOLOR() AFX_ON_WM(WM_CTLCOLOR, AfxSig_hDWw, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
// The HDROP refers to memory that DragFinish releases, after which the handle may no longer be
// used.
#define ON_WM_DROPFILES() AFX_ON_WM(WM_DROPFILES, AfxSig_vh, void (CWnd::*)(HDROP), OnDropFiles)
// The DWORD_PTR holds a pointer for some events and 0 for others, so the event in the UINT has to
// be tested first.
#define ON_WM_DEVICECHANGE()                                                                                 \
    AFX_ON_WM(WM_DEVICECHANGE, AfxSig_bwl, BOOL (CWnd::*)(UINT, DWORD_PTR), OnDeviceChange)
// The int is the control's id, and 0 when the item belongs to a menu.
#define ON_WM_DRAWITEM()                                                                                     \
    AFX_ON_WM(WM_DRAWITEM, AfxSig_vOWNER, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
// For fixed-height owner-drawn lists in a dialog this comes before WM_INITDIALOG, so the handler
// cannot count on what the dialog sets up there.
#define ON_WM_MEASUREITEM()                                                                                  \
    AFX_ON_WM(WM_MEASUREITEM, AfxSig_vMEASURE, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
// The scroll bar pointer is for scroll bar controls; the window's own scroll bar comes without
// one. The position arrives in 16 bits, so longer ranges need GetScrollInfo.
#define ON_WM_HSCROLL() AFX_ON_WM(WM_HSCROLL, AfxSig_vwwS, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() AFX_ON_WM(WM_VSCROLL, AfxSig_vwwS, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
// The point is in screen coordinates, and is (-1, -1) when the menu was asked for from the
// keyboard.
#define ON_WM_CONTEXTMENU()                                                                                  \
    AFX_ON_WM(WM_CONTEXTMENU, AfxSig_vWp, void (CWnd::*)(CWnd*, CPoint), OnContextMenu)
// TRUE ends the processing, so a handler that sets its own cursor returns it to keep the default
// from replacing that cursor.
#define ON_WM_SETCURSOR() AFX_ON_WM(WM_SETCURSOR, AfxSig_bWww, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_ACTIVATE() AFX_ON_WM(WM_ACTIVATE, AfxSig_vwWb, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_ENABLE() AFX_ON_WM(WM_ENABLE, AfxSig_vb, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_QUERYDRAGICON() AFX_ON_WM(WM_QUERYDRAGICON, AfxSig_hv, HCURSOR (CWnd::*)(), OnQueryDragIcon)
// The UINT is the position of the submenu in its parent, not a command id, and the BOOL tells
// whether it is the window menu.
#define ON_WM_INITMENUPOPUP()                                                                                \
    AFX_ON_WM(WM_INITMENUPOPUP, AfxSig_vMwb, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
// The first UINT is a command id, or a position when the item opens a submenu. Flags of 0xFFFF
// with a null menu mean that the menu was closed.
#define ON_WM_MENUSELECT()                                                                                   \
    AFX_ON_WM(WM_MENUSELECT, AfxSig_vwwh, void (CWnd::*)(UINT, UINT, HMENU), OnMenuSelect)
#define ON_WM_GETDLGCODE() AFX_ON_WM(WM_GETDLGCODE, AfxSig_wv, UINT (CWnd::*)(), OnGetDlgCode)
#define ON_WM_SYSCOLORCHANGE() AFX_ON_WM(WM_SYSCOLORCHANGE, AfxSig_vv, void (CWnd::*)(), OnSysColorChange)
// The CWnd is the window that takes the capture, so a drag still in progress here has to be
// dropped.
#define ON_WM_CAPTURECHANGED()                                                                               \
    AFX_ON_WM(WM_CAPTURECHANGED, AfxSig_vW, void (CWnd::*)(CWnd*), OnCaptureChanged)
#define ON_WM_CANCELMODE() AFX_ON_WM(WM_CANCELMODE, AfxSig_vv, void (CWnd::*)(), OnCancelMode)

// Notifications of the standard controls.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// Push buttons send this and the focus notifications below only with the BS_NOTIFY style; clicks
// need no style.
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
// Sent after the new text is shown, and also when the program itself sets the text, so a handler
// that sets it again can call itself.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// Sent before the new text is drawn, which suits a handler that resizes the edit control.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
// Sent when the user changes the selection, not for CB_SETCURSEL, so code that selects an item
// must do the follow-up work itself.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// LBN_SELCHANGE and CBN_SELCHANGE are both 1, so only the id keeps list box entries apart from
// combo box entries. A list box sends these notifications only with LBS_NOTIFY.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// A static control notifies its parent only when it has the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
