/*
 * Supplies shared fonts and brushes together with small GDI drawing helpers. The shared objects
 * are created together by Initialize, which the getters and the default FrameRect call first, so
 * no explicit set-up is needed. Nothing here frees them, and callers must not delete what a getter
 * returns, because later calls hand out the same object.
 */
#include "mfcutils/app/UDrawingUtils.h"

#include <cmath>

CFont* UDrawingUtils::sFont = nullptr;
CFont* UDrawingUtils::sSmallFont = nullptr;
CFont* UDrawingUtils::sCourier18Bold = nullptr;
CBrush* UDrawingUtils::sBlackBrush = nullptr;
CBrush* UDrawingUtils::sLightYellowBrush = nullptr;
CBrush* UDrawingUtils::sLightBlueBrush = nullptr;
CBrush* UDrawingUtils::sRedBrush = nullptr;
CBrush* UDrawingUtils::sWhiteBrush = nullptr;
bool UDrawingUtils::sInitialized = false;

namespace {

CFont* MakeFont(const char* face, int height, int weight, BYTE charSet) {
    LOGFONTA font = {};
    // A negative height means the character height without internal leading: -12 is 12 pixels in
    // the MM_TEXT mapping mode.
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = charSet;
    // Cuts a long name to 31 characters and always ends it with a null.
    lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    CFont* result = new CFont;
    result->CreateFontIndirect(&font);
    return result;
}

CBrush* MakeBrush(COLORREF color) { return new CBrush(color); }

} // namespace

bool UDrawingUtils::Initialize() {
    if (sInitialized)
        return false;
    BYTE charSet = GetDefaultCharSet();
    sFont = MakeFont("Arial", -12, FW_NORMAL, charSet);
    sSmallFont = MakeFont("Arial", -10, FW_NORMAL, charSet);
    sCourier18Bold = MakeFont("Courier New", -18, FW_BOLD, charSet);
    sBlackBrush = MakeBrush(RGB(0, 0, 0));
    sLightYellowBrush = MakeBrush(RGB(255, 255, 128));
    sLightBlueBrush = MakeBrush(RGB(174, 174, 255));
    sRedBrush = MakeBrush(RGB(255, 0, 0));
    sWhiteBrush = MakeBrush(RGB(255, 255, 255));
    sInitialized = true;
    return true;
}

BYTE UDrawingUtils::GetDefaultCharSet() {
    HWND desktop = ::GetDesktopWindow();
    HDC dc = ::GetDC(desktop);
    // This is the character set of the font selected in the desktop's context, so the fonts made
    // from it suit the system's language.
    BYTE charSet = static_cast<BYTE>(::GetTextCharset(dc));
    ::ReleaseDC(desktop, dc);
    return charSet;
}

CFont* UDrawingUtils::GetFont() {
    Initialize();
    return sFont;
}

CFont* UDrawingUtils::GetSmallFont() {
    Initialize();
    return sSmallFont;
}

CFont* UDrawingUtils::GetCourier18Bold() {
    Initialize();
    return sCourier18Bold;
}

CBrush& UDrawingUtils::GetLightBlueBrush() {
    Initialize();
    return *sLightBlueBrush;
}

CBrush& UDrawingUtils::GetRedBrush() {
    Initialize();
    return *sRedBrush;
}

CBrush& UDrawingUtils::GetWhiteBrush() {
    Initialize();
    return *sWhiteBrush;
}

// FillSolidRect also changes the context's background colour, which stays changed for later text
// output.
void UDrawingUtils::FillRect(CDC* dc, RECT* rect, COLORREF color) { dc->FillSolidRect(rect, color); }

void UDrawingUtils::FillRect(CDC* dc, RECT* rect, CBrush* brush) {
    ::FillRect(dc->GetSafeHdc(), rect, brush ? static_cast<HBRUSH>(brush->GetSafeHandle()) : nullptr);
}

void UDrawingUtils::FrameRect(CDC* dc, RECT* rect) {
    Initialize();
    FrameRect(dc, rect, sBlackBrush);
}

void UDrawingUtils::FrameRect(CDC* dc, RECT* rect, CBrush* brush) {
    ::FrameRect(dc->GetSafeHdc(), rect, brush ? static_cast<HBRUSH>(brush->GetSafeHandle()) : nullptr);
}

void UDrawingUtils::Line(CDC* dc, POINT& from, POINT& to) {
    dc->MoveTo(from);
    // LineTo leaves out the end point itself but makes it the current position.
    dc->LineTo(to);
}

void UDrawingUtils::LineWithArrow(CDC* dc, POINT& from, POINT& to, int size) {
    Line(dc, from, to);
    // atan2 keeps the quadrant and copes with vertical lines; when both points are equal the angle
    // is 0 and the head points right.
    double angle = std::atan2(static_cast<double>(to.y - from.y), static_cast<double>(to.x - from.x));
    double c = std::cos(angle);
    double s = std::sin(angle);
    // A line going right to (100, 50) with size 10 has h = 5, c = 1, s = 0, so the back corners
    // are (90, 45) and (90, 55).
    int h = size / 2;
    // The triangle (0, 0), (-size, -h), (-size, h) turned by the line's angle.
    POINT head[3] = {
        to,
        {to.x + static_cast<LONG>(-size * c + h * s), to.y + static_cast<LONG>(-size * s - h * c)},
        {to.x + static_cast<LONG>(-size * c - h * s), to.y + static_cast<LONG>(-size * s + h * c)},
    };
    // The outline uses the context's current pen and the inside its current brush, so the caller
    // selects both beforehand.
    dc->Polygon(head, 3);
}

void UDrawingUtils::Refresh(CWnd* window) {
    // The background is not erased, which avoids flicker but leaves old pixels wherever the
    // window's painting does not cover them.
    if (window && window->GetSafeHwnd())
        window->Invalidate(FALSE);
}

POINT UDrawingUtils::TranslatePoint(RealPoint& point) {
    // The cast drops the fraction towards zero: 2.9 becomes 2 and -2.9 becomes -2.
    POINT result = {static_cast<LONG>(point.x), static_cast<LONG>(point.y)};
    return result;
}

RealPoint UDrawingUtils::TranslatePoint(POINT& point) {
    RealPoint result = {static_cast<double>(point.x), static_cast<double>(point.y)};
    return result;
}

// An exact comparison: points that differ only by rounding count as different.
bool UDrawingUtils::Equal(RealPoint& a, RealPoint& b) { return a.x == b.x && a.y == b.y; }

void UDrawingUtils::DrawBitmap(CDC* dc, CBitmap* bitmap, short x, short y) {
    if (!dc || !bitmap)
        return;
    BITMAP info = {};
    bitmap->GetBitmap(&info);
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return;
    CBitmap* old = memory.SelectObject(bitmap);
    // The given point is the bitmap's centre: a 33 by 20 bitmap at (100, 100) is drawn from (84,
    // 90).
    dc->BitBlt(x - (info.bmWidth >> 1), y - (info.bmHeight >> 1), info.bmWidth, info.bmHeight, &memory, 0, 0,
               SRCCOPY);
    // The caller's bitmap is deselected before the memory context goes, leaving it free to be
    // selected into another one.
    memory.SelectObject(old);
    memory.DeleteDC();
}
