#pragma once

#include <windows.h>

// A rubber-band rectangle drawn straight onto the display while the user
// drags: an XOR focus rectangle that a second drawing erases.
class CDragIndicator {
public:
    explicit CDragIndicator(HWND window);
    CDragIndicator(const CDragIndicator&) = delete;
    CDragIndicator& operator=(const CDragIndicator&) = delete;
    virtual ~CDragIndicator();

    virtual void Draw();
    virtual void Undraw();

    // The first call sets the anchor; later ones move the free corner.
    void Drag(short x, short y);
    void Move(short left, short top, short right, short bottom);
    // The rectangle of the two corners, smaller coordinates first; false
    // before the first Drag or Move.
    bool GetDrawRect(RECT& rect) const;

    HWND GetWindow() const { return mWindow; }
    HDC GetScreenDc() const { return mScreenDc; }
    bool IsStarted() const { return mStarted; }
    bool IsDrawn() const { return mDrawn; }

protected:
    void SetDrawn(bool drawn) { mDrawn = drawn; }

private:
    HWND mWindow;
    HDC mScreenDc;
    short mAnchorX;
    short mAnchorY;
    short mCornerX;
    short mCornerY;
    bool mStarted;
    bool mDrawn;
};
