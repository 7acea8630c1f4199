#pragma once

#include "windowsutils/CDragIndicator.h"
#include "windowsutils/CScreenCapture.h"

// A drag indicator with a thick green frame, drawn over a snapshot of the
// screen taken at construction; erasing puts the snapshot back. Without a
// snapshot it draws as the XOR indicator does.
class CObviousDragIndicator : public CDragIndicator {
public:
    enum { kCornerSize = 6, kSmallest = 7 };

    explicit CObviousDragIndicator(HWND window);
    ~CObviousDragIndicator() override;

    void Draw() override;
    void Undraw() override;

    bool HasSnapshot() const { return mHasSnapshot; }
    static COLORREF GetFrameColor() { return RGB(0, 196, 0); }

private:
    CScreenCapture mCapture;
    HBRUSH mBrush;
    HDC mMemoryDc;
    bool mHasSnapshot;
};
