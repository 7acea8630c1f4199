/*
 * Lets the user mark a rectangle on a still picture of the screen. OnInitDialog takes the picture,
 * stretches the dialog over the screen and captures the mouse; a button press then creates the
 * indicator, moves drag it, and the release stores its rectangle and ends the dialog with IDOK.
 * The dialog owns the indicator and the cursor, and the destructor frees whichever is still left.
 */
#include "mfcutils/panels/CDesktopDialog.h"

#include "mfcutils/panels/StCursors.h"
#include "platform/mfc/AfxMessageMacros.h"
#include "windowsutils/CObviousDragIndicator.h"

BEGIN_MESSAGE_MAP(CDesktopDialog, CDialog)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDesktopDialog::CDesktopDialog(CWnd* parent)
    : CDialog(kTemplateId, parent), mCursor(nullptr), mTracking(false), mIndicator(nullptr), mX(0), mY(0),
      mWidth(0), mHeight(0) {}

CDesktopDialog::~CDesktopDialog() {
    Reset();
    EndCursor();
}

BOOL CDesktopDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    mCapture.SetCapture(kCaptureScreen);
    mCapture.SetWantCursor(false);
    // Taken before MoveWindow stretches the dialog over the screen, since the dialog would
    // otherwise hide what the picture is to show.
    mCapture.Capture();
    mX = 0;
    mY = 0;
    // The whole screen is the result until a drag replaces it, so a release without a press still
    // returns a usable rectangle.
    mWidth = static_cast<WORD>(::GetSystemMetrics(SM_CXSCREEN));
    mHeight = static_cast<WORD>(::GetSystemMetrics(SM_CYSCREEN));
    MoveWindow(0, 0, mWidth, mHeight, FALSE);
    StartTracking();
    if (!mCursor)
        mCursor = new StSelectCursor;
    return TRUE;
}

void CDesktopDialog::StartTracking() {
    if (mTracking)
        return;
    mTracking = true;
    SetCapture();
}

void CDesktopDialog::Reset() {
    if (!mIndicator)
        return;
    mIndicator->Undraw();
    delete mIndicator;
    mIndicator = nullptr;
}

void CDesktopDialog::EndCursor() {
    delete mCursor;
    mCursor = nullptr;
}

// Needs a live indicator; callers check or create it first.
void CDesktopDialog::DragTo(CPoint point) {
    ClientToScreen(&point);
    mIndicator->Drag(static_cast<short>(point.x), static_cast<short>(point.y));
}

void CDesktopDialog::OnLButtonDown(UINT nFlags, CPoint point) {
    if (mTracking && !mIndicator) {
        mIndicator = new CObviousDragIndicator(m_hWnd);
        DragTo(point);
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CDesktopDialog::OnMouseMove(UINT nFlags, CPoint point) {
    if (mIndicator)
        DragTo(point);
    CDialog::OnMouseMove(nFlags, point);
}

void CDesktopDialog::OnLButtonUp(UINT nFlags, CPoint point) {
    CDialog::OnLButtonUp(nFlags, point);
    if (mIndicator) {
        DragTo(point);
        RECT rect;
        // Read before Reset, which deletes the indicator. A left of 100 and a right of 300 give a
        // width of 200; when the call fails, the earlier values stay.
        if (mIndicator->GetDrawRect(rect)) {
            mX = static_cast<WORD>(rect.left);
            mY = static_cast<WORD>(rect.top);
            mWidth = static_cast<WORD>(rect.right - rect.left);
            mHeight = static_cast<WORD>(rect.bottom - rect.top);
        }
        Reset();
        ::ReleaseCapture();
        mTracking = false;
    }
    EndCursor();
    EndDialog(IDOK);
}

void CDesktopDialog::OnCancel() {
    Reset();
    if (mTracking) {
        ::ReleaseCapture();
        mTracking = false;
    }
    EndCursor();
    CDialog::OnCancel();
}

void CDesktopDialog::OnPaint() {
    // Constructed before the early return because CPaintDC validates the update region; without
    // that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!mCapture.GetBitmap() || !mCapture.GetDc())
        return;
    mCapture.SelectBitmap();
    ::BitBlt(dc.GetSafeHdc(), 0, 0, mCapture.GetScreenWidth(), mCapture.GetScreenHeight(), mCapture.GetDc(),
             0, 0, SRCCOPY);
    mCapture.DeselectBitmap();
}

// Reports the background as erased, because OnPaint covers it with the picture and erasing first
// would flicker.
BOOL CDesktopDialog::OnEraseBkgnd(CDC*) { return TRUE; }
