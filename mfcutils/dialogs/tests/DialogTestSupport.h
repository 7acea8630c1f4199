// Helpers of the dialog and control tests.
#pragma once

#include "platform/mfc/tests/MessagePump.h"

#include <afxcmn.h>

inline void InitDialogTestControls() {
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&icc);
}

inline void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

// The colour of a client pixel as the window paints itself into a memory
// bitmap: other programs' windows on the shared display cannot cover it.
inline COLORREF PrintedPixel(CWnd* window, int x, int y) {
    CRect client;
    window->GetClientRect(&client);
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    window->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
    COLORREF color = ::GetPixel(memory, x, y);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return color;
}

// A memory picture of the given size for drawing code that takes a DC.
class CTestCanvas {
public:
    CTestCanvas(int width, int height) {
        HDC screen = ::GetDC(nullptr);
        mDc = ::CreateCompatibleDC(screen);
        mBitmap = ::CreateCompatibleBitmap(screen, width, height);
        ::ReleaseDC(nullptr, screen);
        mOld = ::SelectObject(mDc, mBitmap);
        RECT all = {0, 0, width, height};
        ::FillRect(mDc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    ~CTestCanvas() {
        ::SelectObject(mDc, mOld);
        ::DeleteObject(mBitmap);
        ::DeleteDC(mDc);
    }
    CTestCanvas(const CTestCanvas&) = delete;
    CTestCanvas& operator=(const CTestCanvas&) = delete;
    HDC Dc() const { return mDc; }
    COLORREF Pixel(int x, int y) const { return ::GetPixel(mDc, x, y); }

private:
    HDC mDc;
    HBITMAP mBitmap;
    HGDIOBJ mOld;
};
