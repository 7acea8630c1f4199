/*
 * Works out an area from the capture mode, the stored sizes and the screen, then copies it from
 * the desktop into the base class's bitmap. Sizes come from GetSize and origins from GetPosition,
 * both worked out anew at each call, so a moved window or cursor changes the answer. A bitmap size
 * of 0 in the base class means "follow the captured area"; SetCapture, SetWidth and SetHeight
 * return to that state.
 */
#include "windowsutils/CScreenCapture.h"

// The screen size is that of the primary monitor, read once; a later change of resolution is not
// noticed by this object.
CScreenCapture::CScreenCapture()
    : mCapture(kCaptureScreen), mWindow(nullptr),
      mScreenWidth(static_cast<WORD>(GetSystemMetrics(SM_CXSCREEN))),
      mScreenHeight(static_cast<WORD>(GetSystemMetrics(SM_CYSCREEN))), mX(0), mY(0), mWidth(0), mHeight(0),
      mWantCursor(false), mBlockSize(4) {
    int depth = GetDesktopDc() ? GetDeviceCaps(GetDesktopDc(), BITSPIXEL) : 0;
    switch (depth) {
    case 16:
        SetColor(kColorRgb565);
        break;
    case 24:
        SetColor(kColorRgb24);
        break;
    case 32:
        SetColor(kColorRgb32);
        break;
    default:
        SetColor(kColorUnknown);
        break;
    }
}

CScreenCapture::~CScreenCapture() {}

WORD CScreenCapture::GetBitmapWidth() {
    WORD width = CDcBitmapFeeder::GetBitmapWidth();
    return width != 0 ? width : GetWidth();
}

WORD CScreenCapture::GetBitmapHeight() {
    WORD height = CDcBitmapFeeder::GetBitmapHeight();
    return height != 0 ? height : GetHeight();
}

void CScreenCapture::SetCapture(EScreenCapture capture) {
    mCapture = capture;
    CDcBitmapFeeder::SetBitmapWidth(0);
    CDcBitmapFeeder::SetBitmapHeight(0);
    // Window mode without a chosen window takes whichever is in the foreground at this moment and
    // keeps it.
    if (mCapture == kCaptureWindow && !mWindow)
        SetWindow(GetForegroundWindow());
    CalculateWindowSize();
}

void CScreenCapture::SetWindow(HWND window) {
    mWindow = window;
    CalculateWindowSize();
}

bool CScreenCapture::GetWindowRectangle(RECT& rect) const { return mWindow && GetWindowRect(mWindow, &rect); }

void CScreenCapture::CalculateWindowSize() {
    RECT rect;
    // In other modes mWidth and mHeight hold the caller's region, so they must not be overwritten
    // with a window's size.
    if (mCapture != kCaptureWindow || !GetWindowRectangle(rect))
        return;
    mWidth = static_cast<WORD>(rect.right - rect.left);
    mHeight = static_cast<WORD>(rect.bottom - rect.top);
}

void CScreenCapture::SetWidth(WORD width) {
    mWidth = width;
    CDcBitmapFeeder::SetBitmapWidth(0);
}

void CScreenCapture::SetHeight(WORD height) {
    mHeight = height;
    CDcBitmapFeeder::SetBitmapHeight(0);
}

void CScreenCapture::SetBlockSize(WORD size) {
    // The block size is a divisor in AdjustWidth, so 0 must not get in. A refused size leaves the
    // previous one in force.
    switch (size) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
    case 64:
        mBlockSize = size;
        break;
    default:
        break;
    }
}

WORD CScreenCapture::AdjustWidth(WORD value, bool upward) const {
    if (value < kMinimumSize)
        return kMinimumSize;
    if (value % mBlockSize == 0)
        return value;
    // With blocks of 4, 101 becomes 104 upward and 100 downward, while 104 stays as it is.
    DWORD lowered = value - value % mBlockSize;
    if (upward)
        lowered += mBlockSize;
    return static_cast<WORD>(lowered);
}

WORD CScreenCapture::GetSize(WORD stored, WORD screen, bool horizontal) {
    switch (mCapture) {
    case kCaptureRegion:
    case kCaptureCursorRegion:
        // An unset size, or one that reaches the screen's, means the whole screen, rounded down so
        // as not to pass its edge: 1366 becomes 1364 with blocks of 4.
        if (stored != 0 && stored < screen)
            return AdjustWidth(stored, true);
        return AdjustWidth(screen, false);
    case kCaptureWindow: {
        RECT rect;
        if (!GetWindowRectangle(rect) || IsIconic(mWindow))
            return 0;
        LONG now = horizontal ? rect.right - rect.left : rect.bottom - rect.top;
        // A window that has outgrown its measured size gives 0, and Capture then returns false
        // until CalculateWindowSize measures again. Measured at 800 and now 820 gives 0; now 780
        // still gives 800.
        if (now > stored)
            return 0;
        return AdjustWidth(stored, true);
    }
    default:
        return AdjustWidth(screen, false);
    }
}

WORD CScreenCapture::GetWidth() { return GetSize(mWidth, mScreenWidth, true); }

WORD CScreenCapture::GetHeight() { return GetSize(mHeight, mScreenHeight, false); }

namespace {

// The origin of a region that must lie on a screen of the given size.
WORD FitRegion(WORD position, WORD size, WORD adjusted, WORD screen) {
    // On a screen 1920 wide, a region of 200 at 1800 would end at 2000, so it moves back to 1720.
    // One too large for the screen starts at 0.
    if (position + adjusted <= screen)
        return position;
    if (size <= screen && adjusted <= screen)
        return static_cast<WORD>(screen - adjusted);
    return 0;
}

WORD CentreOn(LONG cursor, WORD size, WORD screen) {
    LONG half = size / 2;
    // For size 200 on a screen of 1920, a cursor at 500 gives 400, at 1900 gives 1720 and at 50
    // gives 0. A negative cursor position, from a monitor to the left or above, also ends at 0.
    if (cursor + half > screen)
        return static_cast<WORD>(screen > size ? screen - size : 0);
    if (cursor < half)
        return 0;
    return static_cast<WORD>(cursor - half);
}

} // namespace

WORD CScreenCapture::GetPosition(bool horizontal) {
    WORD stored = horizontal ? mX : mY;
    WORD size = horizontal ? mWidth : mHeight;
    WORD screen = horizontal ? mScreenWidth : mScreenHeight;
    switch (mCapture) {
    case kCaptureRegion:
        // With either size unset, the region starts at 0 in both directions and the stored
        // position is ignored.
        if (mWidth == 0 || mHeight == 0)
            return 0;
        return FitRegion(stored, size, AdjustWidth(size, true), screen);
    case kCaptureWindow: {
        RECT rect;
        if (!GetWindowRectangle(rect))
            return 0;
        LONG origin = horizontal ? rect.left : rect.top;
        return origin > 0 ? static_cast<WORD>(origin) : 0;
    }
    case kCaptureCursorRegion: {
        POINT cursor = {0, 0};
        GetCursorPos(&cursor);
        return CentreOn(horizontal ? cursor.x : cursor.y, horizontal ? GetWidth() : GetHeight(), screen);
    }
    default:
        return 0;
    }
}

WORD CScreenCapture::GetX() { return GetPosition(true); }

WORD CScreenCapture::GetY() { return GetPosition(false); }

HICON CScreenCapture::GetCurrentCursor() {
    HICON cursor = nullptr;
    POINT position;
    HWND under = GetCursorPos(&position) ? WindowFromPoint(position) : nullptr;
    DWORD own = GetCurrentThreadId();
    DWORD other = under ? GetWindowThreadProcessId(under, nullptr) : own;
    // GetCursor answers for the calling thread's input state, so this thread joins the other's
    // input just long enough to ask. If joining fails, its own cursor is the fallback.
    if (other != own && AttachThreadInput(own, other, TRUE)) {
        cursor = GetCursor();
        AttachThreadInput(own, other, FALSE);
    }
    if (!cursor)
        cursor = GetCursor();
    return cursor;
}

bool CScreenCapture::Capture() {
    WORD width = GetWidth();
    WORD height = GetHeight();
    if (width == 0 || height == 0)
        return false;
    // True here means only that the area was not empty; CObviousDragIndicator therefore tests
    // GetBitmap as well.
    if (!GetBuffer())
        return true;
    WORD x = GetX();
    WORD y = GetY();
    HDC dc = GetDc();
    SelectBitmap();
    BitBlt(dc, 0, 0, width, height, GetDesktopDc(), x, y, SRCCOPY);
    POINT position;
    HICON cursor = nullptr;
    if (mWantCursor && GetCursorPos(&position) && (cursor = GetCurrentCursor()) != nullptr) {
        ICONINFO info;
        if (GetIconInfo(cursor, &info)) {
            // The hot spot, not the icon's corner, marks the position: a cursor at 500 with hot
            // spot 8, in an area starting at 300, is drawn at 192.
            DrawIcon(dc, position.x - static_cast<LONG>(info.xHotspot) - x,
                     position.y - static_cast<LONG>(info.yHotspot) - y, cursor);
            // GetIconInfo creates new bitmaps that the caller must delete; a monochrome cursor has
            // no color bitmap.
            if (info.hbmColor)
                DeleteObject(info.hbmColor);
            if (info.hbmMask)
                DeleteObject(info.hbmMask);
        }
    }
    WORD bitmapWidth = GetBitmapWidth();
    WORD bitmapHeight = GetBitmapHeight();
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // A bitmap set larger than the area would keep old pixels beyond it: for 640 against 600,
    // columns 600 to 639 are painted white.
    if (bitmapWidth > width) {
        RECT right = {width, 0, bitmapWidth, bitmapHeight};
        FillRect(dc, &right, white);
    }
    if (bitmapHeight > height) {
        RECT below = {0, height, bitmapWidth, bitmapHeight};
        FillRect(dc, &below, white);
    }
    // GDI may queue drawing calls, so they are completed before the pixels are read from memory.
    GdiFlush();
    DeselectBitmap();
    return true;
}
