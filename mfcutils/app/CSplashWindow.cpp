/*
 * Shows a bitmap in a borderless topmost popup until a timer or a click closes it. Splash loads
 * the bitmap before it creates the window, because OnCreate takes the window's size from it. Both
 * ways of closing end in DestroyWindow, after which the object is gone, since CFrameWnd deletes
 * itself in PostNcDestroy.
 */
#include "mfcutils/app/CSplashWindow.h"

IMPLEMENT_DYNCREATE(CSplashWindow, CFrameWnd)

BEGIN_MESSAGE_MAP(CSplashWindow, CFrameWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_LBUTTONUP()
ON_WM_TIMER()
END_MESSAGE_MAP()

CSplashWindow::CSplashWindow() : mTimer(0) {}

CSplashWindow::~CSplashWindow() {}

CSplashWindow* CSplashWindow::SplashWindow(UINT bitmapId, LONG seconds) {
    CSplashWindow* window = new CSplashWindow;
    // A refused creation has deleted the object already.
    return window->Splash(bitmapId, seconds) ? window : nullptr;
}

CSplashWindow* CSplashWindow::DefaultSplash() { return SplashWindow(kDefaultBitmap, kDefaultSeconds); }

BOOL CSplashWindow::Splash(UINT bitmapId, LONG seconds) {
    LPCSTR name = MAKEINTRESOURCEA(bitmapId & 0xFFFF);
    if (bitmapId != 0)
        mBitmap.Attach(::LoadBitmapA(AfxFindResourceHandle(name, RT_BITMAP), name));
    if (!CreateEx(WS_EX_TOPMOST, nullptr, "Splash", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 23), nullptr, 0))
        return FALSE;
    // Paints now rather than when messages are next processed, so the picture shows even while
    // start-up keeps the thread busy.
    UpdateWindow();
    // 3 seconds become 3000 ms; zero or less passes 0, which Windows raises to its shortest
    // interval, so the window closes almost at once.
    mTimer = SetTimer(kTimerId, static_cast<UINT>(seconds > 0 ? seconds * 1000 : 0), nullptr);
    return TRUE;
}

BOOL CSplashWindow::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // Done after the base call, which can add a client edge: the window is exactly as large as the
    // bitmap, so a border would cut the picture.
    cs.style &= ~WS_BORDER;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

CSize CSplashWindow::GetBitmapSize() const {
    BITMAP info = {};
    if (!mBitmap.GetSafeHandle() || !mBitmap.GetObject(sizeof info, &info))
        return CSize(kEmptyWidth, kEmptyHeight);
    return CSize(info.bmWidth, info.bmHeight);
}

int CSplashWindow::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect desktop;
    ::GetClientRect(::GetDesktopWindow(), &desktop);
    CSize size = GetBitmapSize();
    // A 400 by 300 bitmap on a 1920 by 1080 desktop lands at (760, 390).
    SetWindowPos(nullptr, (desktop.Width() - size.cx) / 2, (desktop.Height() - size.cy) / 2, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void CSplashWindow::OnDestroy() { CFrameWnd::OnDestroy(); }

void CSplashWindow::OnPaint() {
    // Constructed even when there is nothing to draw, because it validates the window; otherwise
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (!mBitmap.GetSafeHandle())
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    CSize size = GetBitmapSize();
    CBitmap* old = memory.SelectObject(&mBitmap);
    dc.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void CSplashWindow::Close() {
    if (mTimer) {
        KillTimer(kTimerId);
        mTimer = 0;
    }
    // Deletes this object, so no member may be used after it.
    DestroyWindow();
}

void CSplashWindow::OnLButtonUp(UINT, CPoint) { Close(); }

void CSplashWindow::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kTimerId)
        Close();
    else
        CFrameWnd::OnTimer(nIDEvent);
}
