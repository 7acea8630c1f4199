#pragma once

#include <afxwin.h>

// A point in model units.
struct RealPoint {
    double x = 0.0;
    double y = 0.0;
};

// Fonts and brushes shared by the whole user interface, made once on first
// use, and small drawing operations.
class UDrawingUtils {
public:
    // Creates the shared objects; false when they exist already.
    static bool Initialize();
    static BYTE GetDefaultCharSet();

    static CFont* GetFont();
    static CFont* GetSmallFont();
    static CFont* GetCourier18Bold();
    static CBrush& GetLightBlueBrush();
    static CBrush& GetRedBrush();
    static CBrush& GetWhiteBrush();

    static void FillRect(CDC* dc, RECT* rect, COLORREF color);
    static void FillRect(CDC* dc, RECT* rect, CBrush* brush);
    static void FrameRect(CDC* dc, RECT* rect);
    static void FrameRect(CDC* dc, RECT* rect, CBrush* brush);
    static void Line(CDC* dc, POINT& from, POINT& to);
    // The line and a filled head of the given length at `to`, half as wide on each side.
    static void LineWithArrow(CDC* dc, POINT& from, POINT& to, int size);
    // Invalidates without erasing.
    static void Refresh(CWnd* window);
    static POINT TranslatePoint(RealPoint& point);
    static RealPoint TranslatePoint(POINT& point);
    static bool Equal(RealPoint& a, RealPoint& b);
    // Copies the whole bitmap centred on (x, y).
    static void DrawBitmap(CDC* dc, CBitmap* bitmap, short x, short y);

    static CFont* sFont;
    static CFont* sSmallFont;
    static CFont* sCourier18Bold;
    static CBrush* sBlackBrush;
    static CBrush* sLightYellowBrush;
    static CBrush* sLightBlueBrush;
    static CBrush* sRedBrush;
    static CBrush* sWhiteBrush;
    static bool sInitialized;
};
