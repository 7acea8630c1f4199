#pragma once

#include "graphengine/chains/CMultiOutputFilter.h"
#include "windowsutils/CScreenCapture.h"

// The screen-capture source: a part of the desktop, a window or the area
// around the cursor as a video stream. Its settings reach the filter when it
// is created.
class CScreenCaptureFilter : public CSourceFilter {
public:
    CScreenCaptureFilter(CDirectShowGraph* graph, const char* name);
    ~CScreenCaptureFilter() override;

    // False, leaving nothing behind, without the source's settings interface.
    bool Create() override;

    void SetCapture(EScreenCapture capture) { mCapture = capture; }
    void SetX(WORD x) { mX = x; }
    void SetY(WORD y) { mY = y; }
    void SetWidth(WORD width) { mWidth = width; }
    void SetHeight(WORD height) { mHeight = height; }
    void SetWindow(HWND window) { mWindow = window; }
    void SetCaptureCursor(bool capture) { mCaptureCursor = capture; }
    void SetBlockSize(WORD size) { mBlockSize = size; }
    void SetFrameRate(double rate) { mFrameRate = rate; }

private:
    int mCapture;
    WORD mX;
    WORD mY;
    WORD mWidth;
    WORD mHeight;
    HWND mWindow;
    bool mCaptureCursor;
    WORD mBlockSize;
    double mFrameRate;
};
