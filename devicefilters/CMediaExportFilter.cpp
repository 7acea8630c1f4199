/*
 * Drives one CMediaMuxer through the states of a filter graph: two input pins bring samples, and
 * Pause, Run and Stop open and close the writer around them. The writer is made on demand, because
 * the pins ask for it as soon as a format is offered, and it is then kept from run to run. mLock
 * covers state changes and settings, while mWriterLock covers the writer pointer, so the encoding
 * threads can fetch the writer while Stop holds mLock and waits for them.
 */
#include "devicefilters/CMediaExportFilter.h"

#include "devicefilters/CffExportInputPin.h"

#include <cstring>
#include <new>

CMediaExportFilter::CMediaExportFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* result)
    : CSmartRenderedFilter(name, outer, &mLock, clsid, result), mPassThrough(nullptr), mVideoBitRate(0),
      mAudioBitRate(0), mWriter(nullptr), mVideoPin(nullptr), mAudioPin(nullptr), mFailureReported(false) {
    mFileName[0] = '\0';
    mVideoPin = new (std::nothrow) CffExportVideoPin(this, &mLock, result);
    mAudioPin = new (std::nothrow) CffExportAudioPin(this, &mLock, result);
    if ((!mVideoPin || !mAudioPin) && result)
        *result = E_OUTOFMEMORY;
}

CMediaExportFilter::~CMediaExportFilter() {
    DeleteWriter();
    delete mAudioPin;
    delete mVideoPin;
    delete mPassThrough;
}

// Runs twice when a subclass destructor has called it already; the second pass finds mWriter null.
// The writer is closed before it is deleted because CMediaMuxer's destructor frees only the tracks
// and does not call CloseContext.
void CMediaExportFilter::DeleteWriter() {
    // A filter released while it still runs: the pins' threads write to the writer.
    for (CffExportInputPin* pin : {mVideoPin, mAudioPin})
        if (pin)
            pin->StopEncoding();
    CAutoLock lock(&mWriterLock);
    if (mWriter) {
        mWriter->Close();
        delete mWriter;
        mWriter = nullptr;
    }
}

// Both encoding threads come through here for each sample, so the lock makes sure that just one
// writer is made. A failed NewWriter leaves the pointer null and the next call tries again.
CMediaMuxer* CMediaExportFilter::CreateWriter() {
    CAutoLock lock(&mWriterLock);
    if (!mWriter)
        mWriter = NewWriter();
    return mWriter;
}

CBasePin* CMediaExportFilter::GetPin(int n) {
    if (n == 0)
        return mVideoPin;
    if (n == 1)
        return mAudioPin;
    return nullptr;
}

// Falls back to the audio pin even when that is not connected; the result is null only if the pin
// could not be allocated.
CffExportInputPin* CMediaExportFilter::ConnectedOrAudio() const {
    return mVideoPin && mVideoPin->IsConnected() ? mVideoPin : mAudioPin;
}

STDMETHODIMP CMediaExportFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IMediaSeeking || riid == IID_IMediaPosition) {
        CAutoLock lock(&mPassThroughLock);
        if (!mPassThrough) {
            HRESULT hr = S_OK;
            CPosPassThru* passThrough = new (std::nothrow)
                CPosPassThru(TEXT("QuickTime Export Pass Through"), GetOwner(), &hr, ConnectedOrAudio());
            if (!passThrough) {
                *ppv = nullptr;
                return E_OUTOFMEMORY;
            }
            // mPassThrough is set only after a successful construction, so a failure here lets a
            // later query try again.
            if (FAILED(hr)) {
                delete passThrough;
                *ppv = nullptr;
                return hr;
            }
            mPassThrough = passThrough;
        }
        // The non-delegating form is needed: the object was given this filter's owner, so its
        // plain QueryInterface would lead back here.
        return mPassThrough->NonDelegatingQueryInterface(riid, ppv);
    }
    if (riid == IID_IPassTime) {
        CffExportInputPin* pin = ConnectedOrAudio();
        if (!pin) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        return pin->NonDelegatingQueryInterface(riid, ppv);
    }
    if (riid == IID_IFileSinkFilter)
        return GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
    if (riid == IID_IExportBitRates)
        return GetInterface(static_cast<IExportBitRates*>(this), ppv);
    return CSmartRenderedFilter::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CMediaExportFilter::SetFileName(LPCOLESTR name, const AM_MEDIA_TYPE*) {
    if (!name)
        return E_POINTER;
    CAutoLock lock(&mLock);
    // Converted into a local buffer first, so a failed conversion cannot leave half a name in
    // mFileName. The length of -1 counts the terminator, which leaves 259 bytes for the name
    // itself.
    char converted[kMaxFileName];
    if (!WideCharToMultiByte(CP_ACP, 0, name, -1, converted, kMaxFileName, nullptr, nullptr)) {
        // The earlier name is dropped too: the next open then fails instead of writing over the
        // previous file.
        mFileName[0] = '\0';
        return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    }
    std::strcpy(mFileName, converted);
    return S_OK;
}

STDMETHODIMP CMediaExportFilter::GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* type) {
    if (!name)
        return E_POINTER;
    // The caller owns the returned string and frees it with CoTaskMemFree.
    CAutoLock lock(&mLock);
    *name = static_cast<LPOLESTR>(CoTaskMemAlloc(kMaxFileName * sizeof(WCHAR)));
    if (!*name)
        return E_OUTOFMEMORY;
    MultiByteToWideChar(CP_ACP, 0, mFileName, -1, *name, kMaxFileName);
    if (type)
        std::memset(type, 0, sizeof(*type));
    return S_OK;
}

STDMETHODIMP CMediaExportFilter::SetBitRates(LONG videoBitRate, LONG audioBitRate) {
    if (videoBitRate < 0 || audioBitRate < 0)
        return E_INVALIDARG;
    CAutoLock lock(&mLock);
    mVideoBitRate = videoBitRate;
    mAudioBitRate = audioBitRate;
    return S_OK;
}

STDMETHODIMP CMediaExportFilter::GetBitRates(LONG* videoBitRate, LONG* audioBitRate) {
    if (!videoBitRate || !audioBitRate)
        return E_POINTER;
    CAutoLock lock(&mLock);
    *videoBitRate = mVideoBitRate;
    *audioBitRate = mAudioBitRate;
    return S_OK;
}

bool CMediaExportFilter::OpenWriter() {
    CMediaMuxer* writer = CreateWriter();
    if (!writer)
        return false;
    // Run normally follows a Pause that has opened the file already, and must not open it again.
    if (writer->IsOpen())
        return true;
    // Settings are handed over only on a real open, so a name or rate set while the file is open
    // waits for the next one.
    writer->SetFileName(mFileName);
    if (mVideoBitRate > 0)
        writer->SetVideoBitRate(mVideoBitRate);
    if (mAudioBitRate > 0)
        writer->SetAudioBitRate(mAudioBitRate);
    // A pin without a connection gets no track in the file.
    writer->EnableVideo(mVideoPin->IsConnected() != FALSE);
    writer->EnableAudio(mAudioPin->IsConnected() != FALSE);
    return writer->Open();
}

void CMediaExportFilter::ReportWriterFailure() {
    // Both encoding threads and Run can fail together; the exchange lets one of them through.
    // Pause clears the flag when it leaves the stopped state.
    if (mFailureReported.exchange(true))
        return;
    CMediaMuxer* writer = CreateWriter();
    HRESULT code = writer && FAILED(writer->GetErrorCode()) ? writer->GetErrorCode() : E_FAIL;
    NotifyEvent(EC_ERRORABORT, code, 0);
}

STDMETHODIMP CMediaExportFilter::Pause() {
    CAutoLock lock(&mLock);
    // Read before the base call, which changes the state.
    const bool leavingStop = m_State == State_Stopped;
    HRESULT hr = CSmartRenderedFilter::Pause();
    if (FAILED(hr))
        return E_FAIL;
    // Samples may come before Run: the file is ready for them now. A writer
    // that cannot open fails Run; failing here would leave the graph's other
    // filters paused while the graph counts itself stopped.
    if (leavingStop) {
        mFailureReported = false;
        OpenWriter();
    }
    return hr;
}

STDMETHODIMP CMediaExportFilter::Run(REFERENCE_TIME start) {
    CAutoLock lock(&mLock);
    if (FAILED(CSmartRenderedFilter::Run(start)))
        return E_FAIL;
    if (OpenWriter())
        return S_OK;
    ReportWriterFailure();
    return E_FAIL;
}

STDMETHODIMP CMediaExportFilter::Stop() {
    // Holding mLock while draining works because the threads come back through CreateWriter and
    // ReportWriterFailure, and neither takes it. The order matters: drain, close the file, then
    // let the base stop the pins.
    CAutoLock lock(&mLock);
    // The pins' encoding threads finish what they took, outside the writer's
    // lock they write under.
    for (CffExportInputPin* pin : {mVideoPin, mAudioPin})
        if (pin && pin->IsConnected())
            pin->Drain();
    {
        CAutoLock writerLock(&mWriterLock);
        if (mWriter)
            mWriter->Close();
    }
    return CSmartRenderedFilter::Stop();
}
