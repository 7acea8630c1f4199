/*
 * Turns a held press into repeated clicks. Pressing notes the tick count and asks the system for a
 * hover report; each report that comes while the button is held asks for the next, and once the
 * delay has passed it also posts a click to the parent. Releasing clears mPressed, which ends the
 * chain.
 */
#include "mfcutils/dialogs/CXpHoverButton.h"

BEGIN_MESSAGE_MAP(CXpHoverButton, CXpButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
END_MESSAGE_MAP()

CXpHoverButton::CXpHoverButton() : mPressTime(0), mPressed(false), mTrack(), mRepeatDelay(kRepeatDelay) {
    mTrack.cbSize = sizeof mTrack;
    mTrack.dwFlags = TME_HOVER;
    mTrack.dwHoverTime = kHoverTime;
}

CXpHoverButton::~CXpHoverButton() {}

BOOL CXpHoverButton::PreTranslateMessage(MSG* pMsg) { return CXpButton::PreTranslateMessage(pMsg); }

// A hover request is used up by its report, so it has to be renewed for each repeat.
void CXpHoverButton::RequestHover() {
    mTrack.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&mTrack);
}

void CXpHoverButton::OnLButtonDown(UINT nFlags, CPoint point) {
    if (!mPressed) {
        mPressed = true;
        mPressTime = ::GetTickCount();
        RequestHover();
    }
    CXpButton::OnLButtonDown(nFlags, point);
}

void CXpHoverButton::OnLButtonUp(UINT nFlags, CPoint point) {
    if (mPressed) {
        mPressed = false;
        mPressTime = 0;
    }
    CXpButton::OnLButtonUp(nFlags, point);
}

void CXpHoverButton::OnMouseMove(UINT nFlags, CPoint point) { CXpButton::OnMouseMove(nFlags, point); }

LRESULT CXpHoverButton::OnMouseHover(WPARAM, LPARAM) {
    CWnd* parent = GetParent();
    if (!parent || !mPressed)
        return 0;
    // Unsigned subtraction gives the right elapsed time even when the tick count wraps round to
    // zero.
    if (::GetTickCount() - mPressTime > mRepeatDelay)
        parent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                            reinterpret_cast<LPARAM>(m_hWnd));
    RequestHover();
    return 0;
}
