#include "commonfilters/movie/CQuickTimeAifExportFilter.h"

#include "commonfilters/movie/CQuickTimeTrackExport.h"
#include "commonfilters/movie/UExportFilterUtils.h"
#include "commonfilters/movie/UQuickTimeUtils.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "windowsutils/CTracer.h"

#include <uuids.h>
#include <vfwmsgs.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------
// Pins

CQuickTimeExportInputPin::CQuickTimeExportInputPin(CQuickTimeAifExportFilter* filter, CCritSec* lock,
                                                   HRESULT* phr, bool video)
    : CSmartRenderedPin(TEXT("Nil Rendered Input"), filter, lock, phr, video ? L"Video In" : L"Audio In"),
      mFilter(filter), mVideo(video), mTrack(nullptr), mStopping(false), mPassTime(filter->GetOwner()),
      mCodec(-1), mColor(kColorArgb32), mWidth(0), mHeight(0), mTopDown(true), mFrameRate(0), mQuality(95),
      mBitrate(320000), mChannels(2), mSampleRate(44100), mBits(16), mFlag(0) {
    if (!video)
        mCodec = -1;
}

CQuickTimeExportInputPin::~CQuickTimeExportInputPin() {}

STDMETHODIMP CQuickTimeExportInputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (!mVideo && riid == IID_IQuickTimeAudioExportCodec)
        return GetInterface(static_cast<IQuickTimeAudioExportCodec*>(this), ppv);
    if (mVideo && (riid == IID_IQuickTimeVideoExportCodec || riid == IID_IQuickTimeVideoExportCodec2))
        return GetInterface(static_cast<IQuickTimeVideoExportCodec*>(this), ppv);
    if (riid == IID_ISpecifyPropertyPages)
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    return CSmartRenderedPin::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CQuickTimeExportInputPin::GetPages(CAUUID* pages) {
    return UExportFilterUtils::OnePage(pages, mVideo ? CLSID_QuickTimeVideoExportPropertyPage
                                                     : CLSID_QuickTimeAudioExportPropertyPage);
}

STDMETHODIMP CQuickTimeExportInputPin::SetCodec(LONG code) {
    mCodec = code;
    return S_OK;
}
STDMETHODIMP CQuickTimeExportInputPin::GetCodec(LONG* code) {
    CheckPointer(code, E_POINTER);
    *code = mCodec;
    return S_OK;
}
STDMETHODIMP CQuickTimeExportInputPin::SetFlag(BYTE flag) {
    mFlag = flag;
    return S_OK;
}
STDMETHODIMP CQuickTimeExportInputPin::GetFlag(BYTE* flag) {
    CheckPointer(flag, E_POINTER);
    *flag = mFlag;
    return S_OK;
}
STDMETHODIMP CQuickTimeExportInputPin::SetQuality(LONG quality) {
    mQuality = std::max<LONG>(0, std::min<LONG>(100, quality));
    return S_OK;
}
STDMETHODIMP CQuickTimeExportInputPin::GetQuality(BYTE* quality) {
    CheckPointer(quality, E_POINTER);
    *quality = BYTE(mQuality);
    return S_OK;
}
STDMETHODIMP CQuickTimeExportInputPin::SetBitrate(LONG bitrate) {
    mBitrate = bitrate;
    return S_OK;
}
STDMETHODIMP CQuickTimeExportInputPin::GetBitrate(LONG* bitrate) {
    CheckPointer(bitrate, E_POINTER);
    *bitrate = mBitrate;
    return S_OK;
}

HRESULT CQuickTimeExportInputPin::CheckMediaType(const CMediaType* type) {
    if (!type)
        return E_FAIL;
    if (!mVideo)
        return UExportFilterUtils::IsPcmSound(type) ? S_OK : E_FAIL;
    if (!UExportFilterUtils::IsVideoType(type))
        return E_FAIL;
    const EColorFormat color = UDirectShowUtils::GetColorFormat(type);
    return color >= kColorRgb555 && color <= kColorRgb32 ? S_OK : E_FAIL;
}

HRESULT CQuickTimeExportInputPin::SetMediaType(const CMediaType* type) {
    if (mVideo)
        UExportFilterUtils::ReadPicture(type, mColor, mWidth, mHeight, mTopDown, mFrameRate);
    else
        UExportFilterUtils::ReadSound(type, mSampleRate, mChannels, mBits);
    return CSmartRenderedPin::SetMediaType(type);
}

CQuickTimeTrackExport* CQuickTimeExportInputPin::CreateTrack() {
    if (mVideo) {
        CQuickTimeVideoExport* t = new CQuickTimeVideoExport;
        t->SetColor(mColor);
        t->SetWidth(mWidth);
        t->SetHeight(mHeight);
        t->SetTopDown(mTopDown);
        t->SetFrameRate(mFrameRate);
        t->SetQuality(UQuickTimeUtils::SelvaneToQuickTimeQuality(mQuality));
        t->SetBitrate(mBitrate);
        t->SetCodecType(OSType(mCodec));
        return t;
    }
    CQuickTimeAudioExport* t = new CQuickTimeAudioExport;
    t->SetChannels(short(mChannels));
    t->SetBitsPerSample(short(mBits));
    t->SetSampleRate(mSampleRate);
    t->SetFlag(mFlag);
    t->SetCodecType(OSType(mCodec));
    return t;
}

void CQuickTimeExportInputPin::PrepareTrack() {
    CQuickTimeExporter* engine = mFilter->Engine();
    if (IsConnected() && mCodec != -1) {
        if (mTrack)
            return;
        if (!engine->IsOpen() && !engine->Open())
            return;
        CQuickTimeTrackExport* track = CreateTrack();
        track->Start();
        track->SetExporter(engine);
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

STDMETHODIMP CQuickTimeExportInputPin::Receive(IMediaSample* sample) {
    CTracer::Trace("CQuickTimeExportInputPin::Receive");
    if (mCodec == -1)
        return S_OK;
    if (mFilter->IsStopped() || mStopping)
        return E_FAIL;
    HRESULT hr = CSmartRenderedPin::Receive(sample);
    if (hr != S_OK)
        return hr;
    {
        CSlvSingleLock lock(mFilter->ReceiveLock(), true);
        mFilter->VideoPin()->PrepareTrack();
        mFilter->AudioPin()->PrepareTrack();
        mFilter->Engine()->Start();
    }
    if (!mTrack || mStopping) {
        CTracer::Trace("CQuickTimeExportInputPin::Receive not mTrackEncoder");
        return E_FAIL;
    }
    CTracer::Trace("CQuickTimeExportInputPin::Receive has mTrackEncoder");
    REFERENCE_TIME start = 0, stop = 0;
    sample->GetTime(&start, &stop);
    mPassTime.SetPassTime(double(std::max(start, stop)) * 1e-7);
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return E_FAIL;
    return mTrack->Receive(data, sample->GetActualDataLength(), start * 1e-7, (stop - start) * 1e-7) ? S_OK
                                                                                                     : E_FAIL;
}

STDMETHODIMP CQuickTimeExportInputPin::EndOfStream() {
    if (mTrack && mTrack->IsActive())
        mTrack->End();
    return CSmartRenderedPin::EndOfStream();
}

// ---------------------------------------------------------------------------
// Filter

CUnknown* CALLBACK CQuickTimeAifExportFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    CQuickTimeAifExportFilter* f = new CQuickTimeAifExportFilter(outer, phr);
    if (phr && FAILED(*phr)) {
        delete f;
        return nullptr;
    }
    return f;
}

CQuickTimeAifExportFilter::CQuickTimeAifExportFilter(LPUNKNOWN outer, HRESULT* phr)
    : CQuickTimeAifExportFilter(outer, phr, TEXT("Selvane QT AIFF Export"), CLSID_SelvaneQtAifExport,
                                FourCC('A', 'I', 'F', 'F'), -1, -1) {}

CQuickTimeAifExportFilter::CQuickTimeAifExportFilter(LPUNKNOWN outer, HRESULT* phr, LPCTSTR name,
                                                     REFCLSID clsid, OSType fileType, LONG videoCodec,
                                                     LONG audioCodec)
    : CSmartRenderedFilter(name, outer, &mFilterLock, clsid, phr), mVideoPin(nullptr), mAudioPin(nullptr),
      mSeeking(nullptr) {
    mFileName[0] = 0;
    mEngine.SetFileType(fileType);
    HRESULT hr = S_OK;
    mVideoPin = new CQuickTimeExportInputPin(this, &mFilterLock, &hr, true);
    mAudioPin = new CQuickTimeExportInputPin(this, &mFilterLock, &hr, false);
    if (phr && (!mVideoPin || !mAudioPin))
        *phr = E_OUTOFMEMORY;
    if (mVideoPin && mAudioPin) {
        mVideoPin->SetCodec(videoCodec);
        mAudioPin->SetCodec(audioCodec);
    }
}

CQuickTimeAifExportFilter::~CQuickTimeAifExportFilter() {
    mEngine.Close();
    delete mSeeking;
    delete mVideoPin;
    delete mAudioPin;
}

CBasePin* CQuickTimeAifExportFilter::GetPin(int n) {
    return n == 0 ? static_cast<CBasePin*>(mVideoPin) : n == 1 ? static_cast<CBasePin*>(mAudioPin) : nullptr;
}

STDMETHODIMP CQuickTimeAifExportFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    CAutoLock lock(&mFilterLock);
    CQuickTimeExportInputPin* lead = mVideoPin->IsConnected() ? mVideoPin : mAudioPin;
    if (riid == IID_IMediaSeeking || riid == IID_IMediaPosition)
        return UExportFilterUtils::QuerySeeking(mSeeking, GetOwner(), lead, riid, ppv);
    if (riid == IID_IPassTime)
        return GetInterface(static_cast<IPassTime*>(&lead->PassTime()), ppv);
    if (riid == IID_IFileSinkFilter)
        return GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
    if (riid == IID_IQuickTimeExportSettings || riid == IID_IQuickTimeExportSettings2)
        return GetInterface(static_cast<IQuickTimeExportSettings*>(this), ppv);
    if (riid == IID_IQuickTimeAifFileType)
        return GetInterface(static_cast<IQuickTimeExportFileType*>(this), ppv);
    if (riid == IID_IQuickTimeAudioExportCodec)
        return mAudioPin->NonDelegatingQueryInterface(riid, ppv);
    if (riid == IID_IQuickTimeVideoExportCodec || riid == IID_IQuickTimeVideoExportCodec2)
        return mVideoPin->NonDelegatingQueryInterface(riid, ppv);
    if (riid == IID_ISpecifyPropertyPages)
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    return CSmartRenderedFilter::NonDelegatingQueryInterface(riid, ppv);
}

CQuickTimeExporter* CQuickTimeAifExportFilter::Engine() {
    if (!mEngine.IsOpen())
        mEngine.SetPath(mFileName);
    return &mEngine;
}

STDMETHODIMP CQuickTimeAifExportFilter::Run(REFERENCE_TIME start) {
    CAutoLock lock(&mFilterLock);
    return UExportFilterUtils::TraceStart(CSmartRenderedFilter::Run(start));
}

STDMETHODIMP CQuickTimeAifExportFilter::Stop() {
    CAutoLock lock(&mFilterLock);
    UExportFilterUtils::StopExport(mVideoPin, mAudioPin, mEngine, nullptr);
    return CSmartRenderedFilter::Stop();
}

STDMETHODIMP CQuickTimeAifExportFilter::SetFileName(LPCOLESTR name, const AM_MEDIA_TYPE*) {
    return UExportFilterUtils::SetFileName(mFilterLock, name, mFileName);
}

STDMETHODIMP CQuickTimeAifExportFilter::GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* type) {
    return UExportFilterUtils::GetFileName(mFileName, name, type);
}

STDMETHODIMP CQuickTimeAifExportFilter::GetPages(CAUUID* pages) {
    return UExportFilterUtils::OnePage(pages, CLSID_QuickTimeExportPropertyPage);
}

STDMETHODIMP CQuickTimeAifExportFilter::ShowSettingsDialog() {
    Engine()->SetPath(mFileName);
    return mEngine.DoDialog() ? S_OK : E_FAIL;
}

STDMETHODIMP CQuickTimeAifExportFilter::SetSafeMode(bool safe) {
    mEngine.SetSafeMode(safe);
    return S_OK;
}

STDMETHODIMP CQuickTimeAifExportFilter::GetFileType(LONG* fileType) {
    CheckPointer(fileType, E_POINTER);
    *fileType = LONG(mEngine.GetFileType());
    return S_OK;
}
