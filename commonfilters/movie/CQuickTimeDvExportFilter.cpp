/*
 * Exports incoming video and sound to a movie file through an engine that the filter starts once
 * for each run. Each input pin describes its track from the connected format and its own rate
 * settings, then binds it to the engine. StartExport starts the engine and watches for its end,
 * while Pause closes it before the next run; mStarted and mEndReported carry the state between
 * them. Rates and quality sit in the pins, but the component's settings block is kept by the
 * engine and read back from it.
 */
#include "commonfilters/movie/CQuickTimeDvExportFilter.h"

#include "basicutils/video/UColorSpace.h"
#include "contracts/FilterIdentifiers.h"
#include "windowsutils/CTracer.h"

#include <evcode.h>
#include <uuids.h>
#include <vfwmsgs.h>

#include <cstdio>

namespace {

const OSType kDvFileType = FourCC('d', 'v', 'c', '!');

// A range test that relies on the order of EColorFormat: any value placed between these two would
// count as RGB.
bool IsRgb(EColorFormat color) { return color >= kColorRgb8 && color <= kColorRgb32; }

} // namespace

// ---------------------------------------------------------------------------
// Pins

CQuickTimeDirectExportInputPin::CQuickTimeDirectExportInputPin(CQuickTimeDvExportFilter* filter,
                                                               CCritSec* lock, HRESULT* phr, bool video)
    : CTwinExportInputPin(filter, lock, phr, video, "CQuickTimeDirectExportInputPin"), mVideoBitrate(256000),
      mQuality(100), mAudioBitrate(128000) {}

bool CQuickTimeDirectExportInputPin::AcceptsPicture(EColorFormat color) const {
    // Connected: a new type keeps the colour the track was made for.
    if (IsConnected())
        return color == mColor;
    // Before a connection only RGB with a pixel size of 4 passes; RGB with a pixel size of 3 is
    // refused.
    return IsRgb(color) && UColorSpace::GetPixelSize(color) == 4;
}

HRESULT CQuickTimeDirectExportInputPin::TakeSampleType(IMediaSample* sample) {
    // A type change on a sound sample is ignored and the sample is taken as it is.
    if (!mVideo)
        return S_OK;
    AM_MEDIA_TYPE* changed = nullptr;
    if (sample->GetMediaType(&changed) == S_OK && changed) {
        // The local copy has its own format block, so the sample's can be freed before the check,
        // which may return early.
        CMediaType type(*changed);
        DeleteMediaType(changed);
        // Anything but S_OK counts as a refusal, S_FALSE included, and the pin then keeps the type
        // it had.
        if (CheckMediaType(&type) != S_OK)
            return VFW_E_INVALIDMEDIATYPE;
        SetMediaType(&type);
    }
    return S_OK;
}

CQuickTimeDirectTrackExport* CQuickTimeDirectExportInputPin::CreateTrack() {
    // The track gets the values of this moment: picture layout from the negotiated type, bitrate
    // and quality from the settings. A setting changed later reaches only a track created after
    // it.
    if (mVideo) {
        CQuickTimeDirectVideoExport* t = new CQuickTimeDirectVideoExport;
        t->SetColor(mColor);
        t->SetWidth(mWidth);
        t->SetHeight(mHeight);
        t->SetTopDown(mTopDown);
        t->SetFrameRate(mFrameRate);
        t->SetBitrate(ULONG(mVideoBitrate));
        t->SetQuality(mQuality);
        return t;
    }
    CQuickTimeDirectAudioExport* t = new CQuickTimeDirectAudioExport;
    t->SetChannelCount(mChannels);
    t->SetBitsPerSample(mBits);
    t->SetSampleRate(ULONG(mSampleRate));
    t->SetBitrate(ULONG(mAudioBitrate));
    return t;
}

void CQuickTimeDirectExportInputPin::BindTrack(CQuickTimeDirectTrackExport* track) {
    CQuickTimeDirectExporter* engine = mFilter->Engine();
    // The file type is read from the engine here, so it has to be set before any track is bound.
    track->SetMovieExporter(engine, engine->GetFileType());
}

// ---------------------------------------------------------------------------
// Filter

CUnknown* CALLBACK CQuickTimeDvExportFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    return Created(new CQuickTimeDvExportFilter(outer, phr), phr);
}

CQuickTimeDvExportFilter::CQuickTimeDvExportFilter(LPUNKNOWN outer, HRESULT* phr)
    : CTwinExportFilter(this, TEXT("Selvane QT DV Export"), outer, CLSID_SelvaneQtDvExport, kDvFileType, phr),
      mStarted(false), mEndReported(false) {}

STDMETHODIMP CQuickTimeDvExportFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IQuickTimeDvExportRates)
        return GetInterface(static_cast<IQuickTimeDvExportSettings*>(this), ppv);
    if (riid == IID_IQuickTimeDvFileType)
        return GetInterface(static_cast<IQuickTimeDvExportFileType*>(this), ppv);
    return CTwinExportFilter::NonDelegatingQueryInterface(riid, ppv);
}

// The export runs once a run: started again after its end it would write
// the file anew from the samples still coming, and lose what it wrote.
bool CQuickTimeDvExportFilter::StartExport() {
    // A failed start leaves mStarted false, so the next call tries again.
    if (!mStarted) {
        mStarted = mEngine.Start();
        return mStarted;
    }
    if (!mEngine.IsStopped())
        return true;
    // Every call after the end returns false, but the trace and the abort event go out once a run.
    if (!mEndReported) {
        mEndReported = true;
        char text[64];
        // The text needs at most 33 bytes: 21 for the words, 11 for a number like -2147483648 and
        // the terminator.
        snprintf(text, sizeof(text), "DV export ended with %d", int(mEngine.GetExportResult()));
        CTracer::Trace(text);
        NotifyEvent(EC_ERRORABORT, E_FAIL, 0);
    }
    return false;
}

// A new run starts with a closed engine: the tracks and the component's
// sources of the last run would otherwise feed the new file. Closed here and
// not in Stop, since a streaming thread may still be inside a track then.
STDMETHODIMP CQuickTimeDvExportFilter::Pause() {
    CAutoLock lock(&mFilterLock);
    // Tested before the base class changes the state. Pausing a running graph skips the block, so
    // the export goes on.
    if (m_State == State_Stopped) {
        // The filter lock is taken first and the receive lock second; code that needs both must
        // keep this order to avoid a deadlock.
        CSlvSingleLock receive(mReceiveLock, true);
        // What a settings dialog chose lives in the component until read back.
        if (mEngine.IsOpen())
            mEngine.ReallyGetSettings();
        mEngine.Close();
        mStarted = false;
        mEndReported = false;
    }
    return CSmartRenderedFilter::Pause();
}

STDMETHODIMP CQuickTimeDvExportFilter::SetVideoBitrate(LONG bitrate) {
    // The rates and the quality are kept by the pins, where CreateTrack picks them up.
    mVideoPin->SetVideoBitrate(bitrate);
    return S_OK;
}
STDMETHODIMP CQuickTimeDvExportFilter::GetVideoBitrate(LONG* bitrate) {
    CheckPointer(bitrate, E_POINTER);
    *bitrate = mVideoPin->GetVideoBitrate();
    return S_OK;
}
STDMETHODIMP CQuickTimeDvExportFilter::SetVideoQuality(BYTE quality) {
    mVideoPin->SetQuality(quality);
    return S_OK;
}
STDMETHODIMP CQuickTimeDvExportFilter::GetVideoQuality(BYTE* quality) {
    CheckPointer(quality, E_POINTER);
    *quality = mVideoPin->GetQuality();
    return S_OK;
}
STDMETHODIMP CQuickTimeDvExportFilter::SetAudioBitrate(LONG bitrate) {
    mAudioPin->SetAudioBitrate(bitrate);
    return S_OK;
}
STDMETHODIMP CQuickTimeDvExportFilter::GetAudioBitrate(LONG* bitrate) {
    CheckPointer(bitrate, E_POINTER);
    *bitrate = mAudioPin->GetAudioBitrate();
    return S_OK;
}

STDMETHODIMP CQuickTimeDvExportFilter::SetSettings(const BYTE* data, LONG length) {
    // Null data is fine with a length of 0. A negative length must stop here, since the cast to
    // DWORD would turn -1 into 4294967295.
    if (length < 0 || (length > 0 && !data))
        return E_INVALIDARG;
    // Pause holds the same lock, so new settings cannot slip in between its reading back and its
    // closing of the engine.
    CAutoLock lock(&mFilterLock);
    mEngine.SetSettings(data, DWORD(length));
    return S_OK;
}

STDMETHODIMP CQuickTimeDvExportFilter::GetSettings(BOOL sizeOnly, LONG* length) {
    CheckPointer(length, E_POINTER);
    CAutoLock lock(&mFilterLock);
    // With sizeOnly the length is that of the settings the engine already holds. Otherwise they
    // are read back from the component first, which may change the length.
    if (!sizeOnly)
        mEngine.ReallyGetSettings();
    *length = LONG(mEngine.GetSettingsLength());
    return S_OK;
}
