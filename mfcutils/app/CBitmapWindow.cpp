/*
 * Keeps the resizer's target size equal to the client area and copies the resulting bitmap to the
 * screen on each paint. The size is set on creation, on every resize and again when a file is
 * loaded.
 */
#include "mfcutils/app/CBitmapWindow.h"

BEGIN_MESSAGE_MAP(CBitmapWindow, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
END_MESSAGE_MAP()

CBitmapWindow::CBitmapWindow() {}

CBitmapWindow::~CBitmapWindow() {}

void CBitmapWindow::FitToClient() {
    CRect client;
    GetClientRect(&client);
    mResizer.SetBitmapWidth(static_cast<WORD>(client.Width()));
    mResizer.SetBitmapHeight(static_cast<WORD>(client.Height()));
}

void CBitmapWindow::Load(const char* bitmapFile) {
    // Before the window exists there is no client area to measure; OnCreate then supplies the
    // size.
    if (GetSafeHwnd())
        FitToClient();
    mResizer.SetFilePath(bitmapFile);
}

int CBitmapWindow::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    FitToClient();
    return 0;
}

void CBitmapWindow::OnSize(UINT, int cx, int cy) {
    Default();
    mResizer.SetBitmapWidth(static_cast<WORD>(cx));
    mResizer.SetBitmapHeight(static_cast<WORD>(cy));
}

void CBitmapWindow::OnPaint() {
    // Constructed ahead of the early returns, since it validates the update region; otherwise
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    WORD width = mResizer.GetBitmapWidth();
    WORD height = mResizer.GetBitmapHeight();
    if (width == 0 || height == 0)
        return;
    HDC source = mResizer.GetDc();
    if (!mResizer.GetBitmap() || !source)
        return;
    mResizer.SelectBitmap();
    ::BitBlt(dc.GetSafeHdc(), 0, 0, width, height, source, 0, 0, SRCCOPY);
    mResizer.DeselectBitmap();
}
