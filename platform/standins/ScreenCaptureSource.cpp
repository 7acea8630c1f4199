/*
 * Serves a screen capture as a live DirectShow stream. The filter holds the settings behind one
 * lock, and its pin reads them only through MakeCapture and GetFrameTime. At connection
 * GetMediaType turns them into a picture size and frame time, and DecideBufferSize sizes the
 * samples from that media type. The streaming thread then builds a capture of its own, notes a
 * start tick, and FillBuffer paces and fills one sample at a time. Size and rate therefore stay as
 * connected, while the other settings are read again when the thread is next created.
 */
#include "platform/standins/ScreenCaptureSource.h"

#include "windowsutils/CScreenCapture.h"

#include <cstring>
#include <new>

namespace {

// Doubles from 1 up to 64 and compares, so 16 passes while 0, 3 and negative sizes fail. The loop
// ends at 128, well inside the range of a SHORT.
bool IsBlockSize(SHORT size) {
    for (SHORT allowed = 1; allowed <= 64; allowed *= 2)
        if (size == allowed)
            return true;
    return false;
}

} // namespace

// The capture stays null until the streaming thread starts, so an unconnected or idle pin holds no
// screen resources.
CScreenCaptureStream::CScreenCaptureStream(HRESULT* phr, CScreenCaptureSourceFilter* filter)
    : CSourceStream(TEXT("Screen Capture"), phr, filter, L"Capture"), mOwner(filter), mCapture(nullptr),
      mFrame(0), mStartTick(0) {}

CScreenCaptureStream::~CScreenCaptureStream() { delete mCapture; }

HRESULT CScreenCaptureStream::GetMediaType(CMediaType* type) {
    CheckPointer(type, E_POINTER);
    // This capture is used only to learn the picture size for the current settings; the one that
    // takes frames is made in OnThreadCreate.
    CScreenCapture* capture = mOwner->MakeCapture();
    if (!capture)
        return E_OUTOFMEMORY;
    const LONG width = capture->GetWidth(), height = capture->GetHeight();
    delete capture;
    if (width <= 0 || height <= 0)
        return E_FAIL;
    VIDEOINFOHEADER* info =
        reinterpret_cast<VIDEOINFOHEADER*>(type->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (!info)
        return E_OUTOFMEMORY;
    std::memset(info, 0, sizeof(VIDEOINFOHEADER));
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height; // bottom-up, as the desktop bitmap is
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 32;
    info->bmiHeader.biCompression = BI_RGB;
    // Rows of 32-bit pixels are already a multiple of four bytes, so no padding is added: 320 x
    // 240 x 4 gives 307200 bytes.
    info->bmiHeader.biSizeImage = static_cast<DWORD>(width * height * 4);
    info->AvgTimePerFrame = mOwner->GetFrameTime();
    // The arithmetic is in double because the product passes 32 bits before the division. 307200
    // bytes at 400000 units a frame gives 61440000 bits a second.
    info->dwBitRate =
        static_cast<DWORD>(info->bmiHeader.biSizeImage * 8.0 * 10000000.0 / info->AvgTimePerFrame);
    type->SetType(&MEDIATYPE_Video);
    type->SetSubtype(&MEDIASUBTYPE_RGB32);
    type->SetFormatType(&FORMAT_VideoInfo);
    type->SetTemporalCompression(FALSE);
    type->SetSampleSize(info->bmiHeader.biSizeImage);
    return S_OK;
}

// Relies on m_mt, the media type agreed for the connection, so it has to run after the type is
// set. A sample holds exactly one uncompressed frame.
HRESULT CScreenCaptureStream::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    CheckPointer(allocator, E_POINTER);
    CheckPointer(request, E_POINTER);
    if (m_mt.GetSampleSize() == 0)
        return E_FAIL;
    // A buffer count the other side asked for is kept; otherwise two let one be filled while the
    // other is in use.
    request->cBuffers = request->cBuffers > 0 ? request->cBuffers : 2;
    request->cbBuffer = static_cast<LONG>(m_mt.GetSampleSize());
    if (request->cbAlign <= 0)
        request->cbAlign = 1;
    ALLOCATOR_PROPERTIES actual;
    HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    // An allocator may report success and still grant less than was asked, so the size it really
    // gave decides.
    return actual.cbBuffer < request->cbBuffer ? E_FAIL : S_OK;
}

// Runs on the streaming thread before the first frame. The settings are read afresh here, but the
// bitmap size comes from the connected type, because FillBuffer copies exactly that many bytes.
HRESULT CScreenCaptureStream::OnThreadCreate() {
    delete mCapture;
    mCapture = mOwner->MakeCapture();
    if (!mCapture)
        return E_OUTOFMEMORY;
    // The connected size holds for the whole run, even when a captured window changes its size.
    const VIDEOINFOHEADER* info = reinterpret_cast<const VIDEOINFOHEADER*>(m_mt.Format());
    if (!info)
        return E_FAIL;
    mCapture->SetBitmapWidth(static_cast<WORD>(info->bmiHeader.biWidth));
    mCapture->SetBitmapHeight(static_cast<WORD>(info->bmiHeader.biHeight));
    mCapture->SetColor(kColorRgb32);
    mFrame = 0;
    return S_OK;
}

HRESULT CScreenCaptureStream::OnThreadDestroy() {
    delete mCapture;
    mCapture = nullptr;
    return S_OK;
}

// Frame due times count from this tick, so the time spent creating the capture does not make the
// first frames late.
HRESULT CScreenCaptureStream::OnThreadStartPlay() {
    mStartTick = GetTickCount();
    return S_OK;
}

HRESULT CScreenCaptureStream::FillBuffer(IMediaSample* sample) {
    CheckPointer(sample, E_POINTER);
    const VIDEOINFOHEADER* info = reinterpret_cast<const VIDEOINFOHEADER*>(m_mt.Format());
    // Times are in units of 100 ns; the fallback of 400000 is 40 ms, or 25 frames a second.
    const REFERENCE_TIME frameTime = info && info->AvgTimePerFrame > 0 ? info->AvgTimePerFrame : 400000;
    // A live source: each frame is taken when its time has come.
    REFERENCE_TIME start = mFrame * frameTime;
    // Dividing by 10000 turns 100 ns units into milliseconds. Frame 25 at 400000 starts at
    // 10000000 and is due 1000 ms after the start tick.
    const DWORD due = mStartTick + static_cast<DWORD>(start / 10000);
    for (;;) {
        // The signed difference stays right when the tick count wraps: a due tick of 5 seen at
        // 0xFFFFFFFB still gives a wait of 10. A late frame gives zero or less and is taken
        // without waiting, so the stream catches up.
        const LONG wait = static_cast<LONG>(due - GetTickCount());
        if (wait <= 0)
            break;
        Command command;
        // CheckRequest only looks at the command and leaves it pending, so the base class loop can
        // still receive and answer it.
        if (CheckRequest(&command))
            break; // the graph is stopping: hand this frame over at once
        // Sleeping at most 10 ms at a time keeps a stop request from waiting for a whole frame at
        // low rates.
        Sleep(wait < 10 ? static_cast<DWORD>(wait) : 10);
    }
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)) || !data || !mCapture)
        return E_FAIL;
    const LONG size = sample->GetSize();
    const DWORD frameSize = m_mt.GetSampleSize();
    if (size < static_cast<LONG>(frameSize))
        return E_FAIL;
    // A failed or short capture yields a white frame instead of an error, since an error returned
    // from here would end the stream.
    if (mCapture->Capture() && mCapture->GetBuffer() && mCapture->GetBufferSize() >= frameSize)
        std::memcpy(data, mCapture->GetBuffer(), frameSize);
    else
        std::memset(data, 0xFF, frameSize);
    // The stamps come from the frame number, not the clock, so frames follow each other without
    // gaps or overlap even when one was taken late.
    REFERENCE_TIME end = start + frameTime;
    sample->SetTime(&start, &end);
    sample->SetActualDataLength(static_cast<LONG>(frameSize));
    sample->SetSyncPoint(TRUE);
    ++mFrame;
    return S_OK;
}

CScreenCaptureSourceFilter::CScreenCaptureSourceFilter(LPUNKNOWN outer, HRESULT* phr)
    : CSource(TEXT("Screen Capture"), outer, CLSID_ScreenCaptureSource), mMode(kCaptureScreen),
      mWindow(nullptr), mX(0), mY(0), mWidth(320), mHeight(240), mCursor(TRUE), mBlockSize(4),
      mFrameRate(25.0) {
    // The pin adds itself to the filter, which deletes it.
    if (!new (std::nothrow) CScreenCaptureStream(phr, this) && phr)
        *phr = E_OUTOFMEMORY;
}

// A failure inside the constructor comes back through phr with a filter that is not null, so the
// caller has to check both.
CUnknown* CALLBACK CScreenCaptureSourceFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    CScreenCaptureSourceFilter* filter = new (std::nothrow) CScreenCaptureSourceFilter(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

STDMETHODIMP CScreenCaptureSourceFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IScreenCaptureSource)
        return GetInterface(static_cast<IScreenCaptureSource*>(this), ppv);
    return CSource::NonDelegatingQueryInterface(riid, ppv);
}

// Expands to a complete function body, braces and return included, which is why the methods using
// it alone have no braces of their own. The lock is released on return.
#define QV_SET(member, value)                                                                                \
    {                                                                                                        \
        CAutoLock lock(&mSettingsLock);                                                                      \
        member = value;                                                                                      \
        return S_OK;                                                                                         \
    }
#define QV_GET(pointer, member)                                                                              \
    {                                                                                                        \
        CheckPointer(pointer, E_POINTER);                                                                    \
        CAutoLock lock(&mSettingsLock);                                                                      \
        *pointer = member;                                                                                   \
        return S_OK;                                                                                         \
    }

// MakeCapture casts the stored mode to EScreenCapture unchecked, so other values have to be
// stopped here.
STDMETHODIMP CScreenCaptureSourceFilter::SetCaptureMode(int mode) {
    if (mode != kCaptureScreen && mode != kCaptureRegion && mode != kCaptureWindow &&
        mode != kCaptureCursorRegion)
        return E_INVALIDARG;
    QV_SET(mMode, mode)
}
// From here on each method is a signature followed by a macro as its body, whatever the
// indentation suggests. Positions and sizes are stored without a range check: a negative one reads
// back unchanged and becomes 0 only in MakeCapture.
STDMETHODIMP CScreenCaptureSourceFilter::SetWindow(HWND window)
    QV_SET(mWindow, window) STDMETHODIMP CScreenCaptureSourceFilter::SetX(SHORT x)
        QV_SET(mX, x) STDMETHODIMP CScreenCaptureSourceFilter::SetY(SHORT y) QV_SET(mY, y) STDMETHODIMP
    CScreenCaptureSourceFilter::SetWidth(SHORT width)
        QV_SET(mWidth, width) STDMETHODIMP CScreenCaptureSourceFilter::SetHeight(SHORT height)
            QV_SET(mHeight, height) STDMETHODIMP CScreenCaptureSourceFilter::SetCaptureCursor(BOOL capture)
                QV_SET(mCursor, capture) STDMETHODIMP CScreenCaptureSourceFilter::GetCaptureMode(int* mode)
                    QV_GET(mode, mMode) STDMETHODIMP CScreenCaptureSourceFilter::GetWindow(HWND* window)
                        QV_GET(window, mWindow) STDMETHODIMP CScreenCaptureSourceFilter::GetX(SHORT* x)
                            QV_GET(x, mX) STDMETHODIMP CScreenCaptureSourceFilter::GetY(SHORT* y)
                                QV_GET(y, mY) STDMETHODIMP CScreenCaptureSourceFilter::GetWidth(SHORT* width)
                                    QV_GET(width, mWidth) STDMETHODIMP
    CScreenCaptureSourceFilter::GetHeight(SHORT* height)
        QV_GET(height, mHeight) STDMETHODIMP CScreenCaptureSourceFilter::GetBlockSize(SHORT* size)
            QV_GET(size, mBlockSize) STDMETHODIMP CScreenCaptureSourceFilter::GetFrameRate(double* rate)
                QV_GET(rate,
                       mFrameRate) STDMETHODIMP CScreenCaptureSourceFilter::GetCaptureCursor(BOOL* capture)
                    QV_GET(capture, mCursor)

                        STDMETHODIMP CScreenCaptureSourceFilter::SetBlockSize(SHORT size) {
    if (!IsBlockSize(size))
        return E_INVALIDARG;
    QV_SET(mBlockSize, size)
}

STDMETHODIMP CScreenCaptureSourceFilter::SetFrameRate(double rate) {
    // Written as a negation so that NaN is refused too; a test for rate <= 0.0 would let it
    // through.
    if (!(rate > 0.0))
        return E_INVALIDARG;
    QV_SET(mFrameRate, rate)
}

#undef QV_SET
#undef QV_GET

CScreenCapture* CScreenCaptureSourceFilter::MakeCapture() {
    CScreenCapture* capture = new (std::nothrow) CScreenCapture();
    if (!capture)
        return nullptr;
    // One lock covers the whole copy, so a setter on another thread cannot change values halfway
    // through it.
    CAutoLock lock(&mSettingsLock);
    capture->SetColor(kColorRgb32);
    capture->SetBlockSize(static_cast<WORD>(mBlockSize));
    capture->SetWantCursor(mCursor != FALSE);
    // Without the clamp a negative value would wrap in the cast, -1 becoming 65535.
    capture->SetX(static_cast<WORD>(mX < 0 ? 0 : mX));
    capture->SetY(static_cast<WORD>(mY < 0 ? 0 : mY));
    capture->SetWidth(static_cast<WORD>(mWidth < 0 ? 0 : mWidth));
    capture->SetHeight(static_cast<WORD>(mHeight < 0 ? 0 : mHeight));
    if (mWindow)
        capture->SetWindow(mWindow);
    capture->SetCapture(static_cast<EScreenCapture>(mMode));
    return capture;
}

REFERENCE_TIME CScreenCaptureSourceFilter::GetFrameTime() {
    CAutoLock lock(&mSettingsLock);
    // Adding 0.5 rounds to the nearest unit: 25 frames a second gives 400000, and 60 gives 166667
    // instead of 166666.
    return static_cast<REFERENCE_TIME>(10000000.0 / mFrameRate + 0.5);
}
