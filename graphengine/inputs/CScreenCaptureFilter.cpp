/*
 * Wraps the screen-capture source and passes the stored capture settings to it once the base class
 * has made the filter. The setters change members only, so a value set after Create waits for the
 * next Create.
 */
#include "graphengine/inputs/CScreenCaptureFilter.h"

#include "contracts/FilterInterfaces.h"

CScreenCaptureFilter::CScreenCaptureFilter(CDirectShowGraph* graph, const char* name)
    : CSourceFilter(graph, name), mCapture(kCaptureScreen), mX(0), mY(0), mWidth(320), mHeight(240),
      mWindow(nullptr), mCaptureCursor(true), mBlockSize(4), mFrameRate(25.0) {
    mId = CLSID_ScreenCaptureSource;
    mOwnComponent = true;
}

CScreenCaptureFilter::~CScreenCaptureFilter() { Release(); }

bool CScreenCaptureFilter::Create() {
    if (!CDirectShowFilter::Create())
        return false;
    IScreenCaptureSource* source = nullptr;
    if (FAILED(mFilter->QueryInterface(IID_IScreenCaptureSource, reinterpret_cast<void**>(&source))) ||
        !source) {
        // The base class has already made the filter, so that must be undone before failing.
        Release();
        return false;
    }
    source->SetCaptureMode(mCapture);
    source->SetX(static_cast<SHORT>(mX));
    source->SetY(static_cast<SHORT>(mY));
    source->SetWidth(static_cast<SHORT>(mWidth));
    source->SetHeight(static_cast<SHORT>(mHeight));
    source->SetWindow(mWindow);
    source->SetCaptureCursor(mCaptureCursor ? TRUE : FALSE);
    source->SetBlockSize(static_cast<SHORT>(mBlockSize));
    source->SetFrameRate(mFrameRate);
    // Gives up the queried interface only; mFilter still holds the filter.
    source->Release();
    return true;
}
