#include "commonfilters/movie/CQuickTimeDvExportFilter.h"

#include "basicutils/video/UColorSpace.h"
#include "commonfilters/movie/UExportFilterUtils.h"
#include "contracts/FilterIdentifiers.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "windowsutils/CTracer.h"

#include <evcode.h>
#include <uuids.h>
#include <vfwmsgs.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const OSType kDvFileType = FourCC('d', 'v', 'c', '!');

bool IsRgb(EColorFormat color) { return color >= kColorRgb8 && color <= kColorRgb32; }

} // namespace

// ---------------------------------------------------------------------------
// Pins

CQuickTimeDirectExportInputPin::CQuickTimeDirectExportInputPin(CQuickTimeDvExportFilter* filter,
                                                               CCritSec* lock, HRESULT* phr, bool video)
    : CSmartRenderedPin(TEXT("Nil Rendered Input"), filter, lock, phr, video ? L"Video In" : L"Audio In"),
      mFilter(filter), mVideo(video), mTrack(nullptr), mStopping(false), mPassTime(filter->GetOwner()),
      mColor(kColorArgb32), mWidth(0), mHeight(0), mTopDown(true), mFrameRate(0), mVideoBitrate(256000),
      mQuality(100), mChannels(2), mSampleRate(44100), mBits(16), mAudioBitrate(128000) {}

HRESULT CQuickTimeDirectExportInputPin::CheckMediaType(const CMediaType* type) {
    if (!type)
        return E_FAIL;
    if (!mVideo)
        return UExportFilterUtils::IsPcmSound(type) ? S_OK : E_FAIL;
    if (!UExportFilterUtils::IsVideoType(type))
        return E_FAIL;
    const EColorFormat color = UDirectShowUtils::GetColorFormat(type);
    // Connected: a new type keeps the colour the track was made for.
    if (IsConnected())
        return color == mColor ? S_OK : E_FAIL;
    return IsRgb(color) && UColorSpace::GetPixelSize(color) == 4 ? S_OK : E_FAIL;
}

HRESULT CQuickTimeDirectExportInputPin::SetMediaType(const CMediaType* type) {
    if (!type || !type->pbFormat)
        return E_POINTER;
    if (mVideo)
        UExportFilterUtils::ReadPicture(type, mColor, mWidth, mHeight, mTopDown, mFrameRate);
    else
        UExportFilterUtils::ReadSound(type, mSampleRate, mChannels, mBits);
    return CSmartRenderedPin::SetMediaType(type);
}

CQuickTimeDirectTrackExport* CQuickTimeDirectExportInputPin::CreateTrack() {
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

void CQuickTimeDirectExportInputPin::PrepareTrack() {
    CQuickTimeDirectExporter* engine = mFilter->Engine();
    if (IsConnected()) {
        if (mTrack)
            return;
        if (!engine->IsOpen() && !engine->Open())
            return;
        CQuickTimeDirectTrackExport* track = CreateTrack();
        track->Start();
        track->SetMovieExporter(engine, engine->GetFileType());
        if (!track->Open()) {
            delete track;
            return;
        }
        engine->AddTrack(track);
        mTrack = track;
    } else if (mTrack) {
        engine->RemoveTrack(mTrack);
        mTrack->Close();
        delete mTrack;
        mTrack = nullptr;
    }
}

STDMETHODIMP CQuickTimeDirectExportInputPin::Receive(IMediaSample* sample) {
    CTracer::Trace("CQuickTimeDirectExportInputPin::Receive");
    CheckPointer(sample, E_POINTER);
    if (mFilter->IsStopped() || mStopping)
        return E_FAIL;
    if (mVideo) {
        AM_MEDIA_TYPE* changed = nullptr;
        if (sample->GetMediaType(&changed) == S_OK && changed) {
            CMediaType type(*changed);
            DeleteMediaType(changed);
            if (CheckMediaType(&type) != S_OK)
                return VFW_E_INVALIDMEDIATYPE;
            SetMediaType(&type);
        }
    }
    HRESULT hr = CSmartRenderedPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    bool exporting = false;
    {
        CSlvSingleLock lock(mFilter->ReceiveLock(), true);
        mFilter->VideoPin()->PrepareTrack();
        mFilter->AudioPin()->PrepareTrack();
        exporting = mFilter->StartExport();
    }
    if (!mTrack || mStopping || !exporting) {
        CTracer::Trace("CQuickTimeDirectExportInputPin::Receive not mTrackEncoder");
        return E_FAIL;
    }
    CTracer::Trace("CQuickTimeDirectExportInputPin::Receive has mTrackEncoder");
    REFERENCE_TIME start = 0, stop = 0;
    sample->GetTime(&start, &stop);
    mPassTime.SetPassTime(double(std::max(start, stop)) * 1e-7);
    return Encode(sample);
}

HRESULT CQuickTimeDirectExportInputPin::Encode(IMediaSample* sample) {
    CTracer::Trace("CQuickTimeDirectExportInputPin::Encode start");
    if (!mTrack)
        return E_FAIL;
    REFERENCE_TIME start = 0, stop = 0;
    sample->GetTime(&start, &stop);
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return E_FAIL;
    return mTrack->Receive(data, DWORD(sample->GetActualDataLength()), start * 1e-7, (stop - start) * 1e-7)
               ? S_OK
               : E_FAIL;
}

STDMETHODIMP CQuickTimeDirectExportInputPin::EndOfStream() {
    if (mTrack && !mTrack->IsStopped())
        mTrack->End();
    return CSmartRenderedPin::EndOfStream();
}

// ---------------------------------------------------------------------------
// Filter

CUnknown* CALLBACK CQuickTimeDvExportFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    CQuickTimeDvExportFilter* f = new CQuickTimeDvExportFilter(outer, phr);
    if (phr && FAILED(*phr)) {
        delete f;
        return nullptr;
    }
    return f;
}

CQuickTimeDvExportFilter::CQuickTimeDvExportFilter(LPUNKNOWN outer, HRESULT* phr)
    : CSmartRenderedFilter(TEXT("Selvane QT DV Export"), outer, &mFilterLock, CLSID_SelvaneQtDvExport, phr),
      mVideoPin(nullptr), mAudioPin(nullptr), mSeeking(nullptr), mStarted(false), mEndReported(false) {
    mFileName[0] = 0;
    mEngine.SetFileType(kDvFileType);
    HRESULT hr = S_OK;
    mVideoPin = new CQuickTimeDirectExportInputPin(this, &mFilterLock, &hr, true);
    mAudioPin = new CQuickTimeDirectExportInputPin(this, &mFilterLock, &hr, false);
    if (phr && (!mVideoPin || !mAudioPin))
        *phr = E_OUTOFMEMORY;
}

CQuickTimeDvExportFilter::~CQuickTimeDvExportFilter() {
    mEngine.Close();
    delete mSeeking;
    delete mVideoPin;
    delete mAudioPin;
}

CBasePin* CQuickTimeDvExportFilter::GetPin(int n) {
    return n == 0 ? static_cast<CBasePin*>(mVideoPin) : n == 1 ? static_cast<CBasePin*>(mAudioPin) : nullptr;
}

STDMETHODIMP CQuickTimeDvExportFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    CAutoLock lock(&mFilterLock);
    CQuickTimeDirectExportInputPin* lead = mVideoPin->IsConnected() ? mVideoPin : mAudioPin;
    if (riid == IID_IMediaSeeking || riid == IID_IMediaPosition)
        return UExportFilterUtils::QuerySeeking(mSeeking, GetOwner(), lead, riid, ppv);
    if (riid == IID_IPassTime)
        return GetInterface(static_cast<IPassTime*>(&lead->PassTime()), ppv);
    if (riid == IID_IFileSinkFilter)
        return GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
    if (riid == IID_IQuickTimeExportSettings || riid == IID_IQuickTimeExportSettings2 ||
        riid == IID_IQuickTimeDvExportRates)
        return GetInterface(static_cast<IQuickTimeDvExportSettings*>(this), ppv);
    if (riid == IID_IQuickTimeDvFileType)
        return GetInterface(static_cast<IQuickTimeDvExportFileType*>(this), ppv);
    if (riid == IID_ISpecifyPropertyPages)
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    return CSmartRenderedFilter::NonDelegatingQueryInterface(riid, ppv);
}

CQuickTimeDirectExporter* CQuickTimeDvExportFilter::Engine() {
    if (!mEngine.IsOpen())
        mEngine.SetFilePath(mFileName);
    return &mEngine;
}

// The export runs once a run: started again after its end it would write
// the file anew from the samples still coming, and lose what it wrote.
bool CQuickTimeDvExportFilter::StartExport() {
    if (!mStarted) {
        mStarted = mEngine.Start();
        return mStarted;
    }
    if (!mEngine.IsStopped())
        return true;
    if (!mEndReported) {
        mEndReported = true;
        char text[64];
        snprintf(text, sizeof(text), "DV export ended with %d", int(mEngine.GetExportResult()));
        CTracer::Trace(text);
        NotifyEvent(EC_ERRORABORT, E_FAIL, 0);
    }
    return false;
}

STDMETHODIMP CQuickTimeDvExportFilter::Run(REFERENCE_TIME start) {
    CAutoLock lock(&mFilterLock);
    return UExportFilterUtils::TraceStart(CSmartRenderedFilter::Run(start));
}

// A new run starts with a closed engine: the tracks and the component's
// sources of the last run would otherwise feed the new file. Closed here and
// not in Stop, since a streaming thread may still be inside a track then.
STDMETHODIMP CQuickTimeDvExportFilter::Pause() {
    CAutoLock lock(&mFilterLock);
    if (m_State == State_Stopped) {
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

STDMETHODIMP CQuickTimeDvExportFilter::Stop() {
    CAutoLock lock(&mFilterLock);
    UExportFilterUtils::StopExport(mVideoPin, mAudioPin, mEngine, &mReceiveLock);
    return CSmartRenderedFilter::Stop();
}

STDMETHODIMP CQuickTimeDvExportFilter::SetFileName(LPCOLESTR name, const AM_MEDIA_TYPE*) {
    return UExportFilterUtils::SetFileName(mFilterLock, name, mFileName);
}

STDMETHODIMP CQuickTimeDvExportFilter::GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* type) {
    return UExportFilterUtils::GetFileName(mFileName, name, type);
}

STDMETHODIMP CQuickTimeDvExportFilter::GetPages(CAUUID* pages) {
    return UExportFilterUtils::OnePage(pages, CLSID_QuickTimeExportPropertyPage);
}

STDMETHODIMP CQuickTimeDvExportFilter::ShowSettingsDialog() {
    CAutoLock lock(&mFilterLock);
    Engine()->SetFilePath(mFileName);
    return mEngine.DoDialog() ? S_OK : E_FAIL;
}

STDMETHODIMP CQuickTimeDvExportFilter::SetSafeMode(bool safe) {
    mEngine.SetSafeMode(safe);
    return S_OK;
}

STDMETHODIMP CQuickTimeDvExportFilter::SetVideoBitrate(LONG bitrate) {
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

STDMETHODIMP CQuickTimeDvExportFilter::GetFileType(LONG* fileType) {
    CheckPointer(fileType, E_POINTER);
    *fileType = LONG(mEngine.GetFileType());
    return S_OK;
}

STDMETHODIMP CQuickTimeDvExportFilter::SetSettings(const BYTE* data, LONG length) {
    if (length < 0 || (length > 0 && !data))
        return E_INVALIDARG;
    CAutoLock lock(&mFilterLock);
    mEngine.SetSettings(data, DWORD(length));
    return S_OK;
}

STDMETHODIMP CQuickTimeDvExportFilter::GetSettings(BOOL sizeOnly, LONG* length) {
    CheckPointer(length, E_POINTER);
    CAutoLock lock(&mFilterLock);
    if (!sizeOnly)
        mEngine.ReallyGetSettings();
    *length = LONG(mEngine.GetSettingsLength());
    return S_OK;
}
