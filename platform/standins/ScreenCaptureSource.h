#pragma once

// The screen-capture source the engine creates by class id when it is
// installed: a part of the desktop, a window or the area around the cursor
// as a live 32-bit RGB video stream at the frame rate asked.
#include "contracts/FilterInterfaces.h"
#include "platform/dshowbase/DShowBase.h"

class CScreenCapture;
class CScreenCaptureSourceFilter;

class CScreenCaptureStream : public CSourceStream {
public:
    CScreenCaptureStream(HRESULT* phr, CScreenCaptureSourceFilter* filter);
    ~CScreenCaptureStream() override;

    // The area and rate the settings give at connection time.
    HRESULT GetMediaType(CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

protected:
    HRESULT OnThreadCreate() override;
    HRESULT OnThreadDestroy() override;
    HRESULT OnThreadStartPlay() override;
    // Waits for the frame's time, then copies the screen into it.
    HRESULT FillBuffer(IMediaSample* sample) override;

private:
    CScreenCaptureSourceFilter* mOwner;
    CScreenCapture* mCapture;
    LONGLONG mFrame;
    DWORD mStartTick;
};

class CScreenCaptureSourceFilter : public CSource, public IScreenCaptureSource {
public:
    CScreenCaptureSourceFilter(LPUNKNOWN outer, HRESULT* phr);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP SetCaptureMode(int mode) override;
    STDMETHODIMP SetWindow(HWND window) override;
    STDMETHODIMP SetX(SHORT x) override;
    STDMETHODIMP SetY(SHORT y) override;
    STDMETHODIMP SetWidth(SHORT width) override;
    STDMETHODIMP SetHeight(SHORT height) override;
    STDMETHODIMP SetCaptureCursor(BOOL capture) override;
    STDMETHODIMP GetCaptureMode(int* mode) override;
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP GetX(SHORT* x) override;
    STDMETHODIMP GetY(SHORT* y) override;
    STDMETHODIMP GetWidth(SHORT* width) override;
    STDMETHODIMP GetHeight(SHORT* height) override;
    // Only 1, 2, 4, 8, 16, 32 and 64 are taken.
    STDMETHODIMP SetBlockSize(SHORT size) override;
    STDMETHODIMP GetBlockSize(SHORT* size) override;
    // Rates of 0 or below are refused.
    STDMETHODIMP SetFrameRate(double rate) override;
    STDMETHODIMP GetFrameRate(double* rate) override;
    STDMETHODIMP GetCaptureCursor(BOOL* capture) override;

    // The settings as a capture of the screen; the caller owns it.
    CScreenCapture* MakeCapture();
    REFERENCE_TIME GetFrameTime();

private:
    CCritSec mSettingsLock;
    int mMode;
    HWND mWindow;
    SHORT mX;
    SHORT mY;
    SHORT mWidth;
    SHORT mHeight;
    BOOL mCursor;
    SHORT mBlockSize;
    double mFrameRate;
};
