/*
 * Colours a static control by answering its reflected colour message with a text colour, a
 * background colour and a matching brush. The setters change the steady or blinking colours, and
 * StartBlink arms the timer. Each tick flips the phases, which are indexes into the two-colour
 * arrays, and repaints, so that CtlColor is asked again. The control owns its brushes and frees
 * them when its window is destroyed.
 */
#include "mfcutils/dialogs/CColorStatic.h"

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CColorStatic::CColorStatic()
    : mTimerId(0), mTextColor(::GetSysColor(COLOR_BTNTEXT)), mTextBlink(0), mTextBlinkPhase(0),
      mBkColor(::GetSysColor(COLOR_BTNFACE)), mBkBlink(0), mBkBlinkPhase(0), mNotifyWindow(nullptr),
      mNotifyMessage(kDefaultNotifyMessage) {
    // Both phases start with the steady colour, so blinking shows no change until blink colours
    // are set.
    mBlinkTextColors[0] = mBlinkTextColors[1] = mTextColor;
    mBlinkBkColors[0] = mBlinkBkColors[1] = mBkColor;
    mBkBrush.CreateSolidBrush(mBkColor);
    mBlinkBkBrushes[0].CreateSolidBrush(mBkColor);
    mBlinkBkBrushes[1].CreateSolidBrush(mBkColor);
}

CColorStatic::~CColorStatic() {}

void CColorStatic::Repaint() {
    if (GetSafeHwnd())
        Invalidate();
}

void CColorStatic::SetTextColor(COLORREF color) {
    // The system colour is read once here; a later change of the Windows colours is not followed.
    mTextColor = color == kSystemColor ? ::GetSysColor(COLOR_BTNTEXT) : color;
    Repaint();
}

void CColorStatic::SetBkColor(COLORREF color) {
    mBkColor = color == kSystemColor ? ::GetSysColor(COLOR_BTNFACE) : color;
    // The old brush must go first, because CreateSolidBrush attaches a new handle to the same
    // object.
    mBkBrush.DeleteObject();
    mBkBrush.CreateSolidBrush(mBkColor);
    Repaint();
}

void CColorStatic::SetBlinkTextColors(COLORREF first, COLORREF second) {
    mBlinkTextColors[0] = first;
    // Nothing is repainted here; a running text blink shows the new colours at its next tick.
    mBlinkTextColors[1] = second;
}

void CColorStatic::SetBlinkBkColors(COLORREF first, COLORREF second) {
    mBlinkBkColors[0] = first;
    mBlinkBkColors[1] = second;
    for (int i = 0; i < 2; ++i) {
        mBlinkBkBrushes[i].DeleteObject();
        mBlinkBkBrushes[i].CreateSolidBrush(mBlinkBkColors[i]);
    }
    Repaint();
}

UINT CColorStatic::GetBlinkPeriod(UINT speed) {
    switch (speed) {
    case kSpeedSlow:
        return 2000;
    case kSpeedMedium:
        return 1000;
    case kSpeedFast:
        return 500;
    default:
        return speed;
    }
}

// Text and background use the same timer id, so the latest start sets the pace for both: text
// started at 2000 ms flips every 500 ms once the background starts fast. The phase returns to 0,
// the first colour. A start before the window exists sets no timer.
void CColorStatic::StartBlink(int& blinking, int& phase, int start, UINT speed) {
    if (mTimerId && GetSafeHwnd())
        KillTimer(mTimerId);
    mTimerId = 0;
    phase = 0;
    blinking = start;
    if (start == 1 && GetSafeHwnd())
        mTimerId = SetTimer(kBlinkTimer, GetBlinkPeriod(speed));
}

void CColorStatic::StartTextBlink(int start, UINT speed) {
    StartBlink(mTextBlink, mTextBlinkPhase, start, speed);
}

void CColorStatic::StartBkBlink(int start, UINT speed) { StartBlink(mBkBlink, mBkBlinkPhase, start, speed); }

void CColorStatic::EnableNotify(CWnd* window, UINT message) {
    mNotifyWindow = window;
    mNotifyMessage = message;
}

HBRUSH CColorStatic::CtlColor(CDC* pDC, UINT) {
    pDC->SetTextColor(mTextBlink == 1 ? mBlinkTextColors[mTextBlinkPhase] : mTextColor);
    if (mBkBlink == 1) {
        pDC->SetBkColor(mBlinkBkColors[mBkBlinkPhase]);
        // The brush stays owned by this object; Windows only borrows it for painting, so it must
        // outlive the call.
        return static_cast<HBRUSH>(mBlinkBkBrushes[mBkBlinkPhase].GetSafeHandle());
    }
    pDC->SetBkColor(mBkColor);
    return static_cast<HBRUSH>(mBkBrush.GetSafeHandle());
}

void CColorStatic::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kBlinkTimer || !mTimerId) {
        CStatic::OnTimer(nIDEvent);
        return;
    }
    if (mTextBlink == 1)
        mTextBlinkPhase = !mTextBlinkPhase;
    if (mBkBlink == 1)
        mBkBlinkPhase = !mBkBlinkPhase;
    if (mTextBlink != 1 && mBkBlink != 1)
        return;
    Repaint();
    // Phases go 0, 1, 0, so with one part blinking every 1000 ms a message is posted every 2000
    // ms, first after one second. Posting keeps the receiver's work out of the timer handler. The
    // control id travels in WPARAM.
    if (mNotifyWindow && mNotifyWindow->GetSafeHwnd() && (mTextBlinkPhase == 1 || mBkBlinkPhase == 1))
        mNotifyWindow->PostMessage(mNotifyMessage, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

void CColorStatic::OnDestroy() {
    CStatic::OnDestroy();
    if (mTimerId)
        KillTimer(mTimerId);
    mTimerId = 0;
    mBkBrush.DeleteObject();
    mBlinkBkBrushes[0].DeleteObject();
    mBlinkBkBrushes[1].DeleteObject();
}
