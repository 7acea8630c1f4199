#pragma once

#include "basicutils/video/EColorFormat.h"
#include "commonfilters/bases/CPassTime.h"
#include "commonfilters/bases/CSmartRenderedFilter.h"
#include "commonfilters/movie/UExportFilterUtils.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "platform/dshowbase/CPosPassThru.h"
#include "platform/standins/MovieToolbox.h"
#include "windowsutils/CSlvCriticalSection.h"
#include "windowsutils/CTracer.h"

#include <ocidl.h>

#include <algorithm>
#include <cstdio>

// What the export filters' inputs share: a video or an audio input that
// hands its samples to a track of its filter's engine. TFilter is the
// concrete filter (a CTwinExportFilter), TTrack the engine's track class;
// the concrete pin says which types it takes, how its track is made and
// whether it takes part at all.
template <class TFilter, class TTrack> class CTwinExportInputPin : public CSmartRenderedPin {
public:
    // The class name heads the pin's trace texts.
    CTwinExportInputPin(TFilter* filter, CCritSec* lock, HRESULT* phr, bool video, const char* className)
        : CSmartRenderedPin(TEXT("Nil Rendered Input"), filter, lock, phr, video ? L"Video In" : L"Audio In"),
          mFilter(filter), mVideo(video), mTrack(nullptr), mStopping(false), mPassTime(filter->GetOwner()),
          mColor(kColorArgb32), mWidth(0), mHeight(0), mTopDown(true), mFrameRate(0), mChannels(2),
          mSampleRate(44100), mBits(16), mClassName(className) {}

    HRESULT CheckMediaType(const CMediaType* type) override {
        if (!type)
            return E_FAIL;
        if (!mVideo)
            return UExportFilterUtils::IsPcmSound(type) ? S_OK : E_FAIL;
        if (!UExportFilterUtils::IsVideoType(type))
            return E_FAIL;
        return AcceptsPicture(UDirectShowUtils::GetColorFormat(type)) ? S_OK : E_FAIL;
    }

    HRESULT SetMediaType(const CMediaType* type) override {
        if (!type || !type->pbFormat)
            return E_POINTER;
        if (mVideo)
            UExportFilterUtils::ReadPicture(type, mColor, mWidth, mHeight, mTopDown, mFrameRate);
        else
            UExportFilterUtils::ReadSound(type, mSampleRate, mChannels, mBits);
        return CSmartRenderedPin::SetMediaType(type);
    }

    STDMETHODIMP Receive(IMediaSample* sample) override {
        Trace("Receive");
        CheckPointer(sample, E_POINTER);
        if (!TakesPart())
            return S_OK;
        if (mFilter->IsStopped() || mStopping)
            return E_FAIL;
        HRESULT hr = TakeSampleType(sample);
        if (hr != S_OK)
            return hr;
        hr = CSmartRenderedPin::Receive(sample);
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
            Trace("Receive not mTrackEncoder");
            return E_FAIL;
        }
        Trace("Receive has mTrackEncoder");
        REFERENCE_TIME start = 0, stop = 0;
        sample->GetTime(&start, &stop);
        mPassTime.SetPassTime(double(std::max(start, stop)) * 1e-7);
        return Encode(sample, start, stop);
    }

    // An active track drains what it holds and then ends.
    STDMETHODIMP EndOfStream() override {
        if (mTrack && IsTrackActive(mTrack))
            mTrack->End();
        return CSmartRenderedPin::EndOfStream();
    }

    // Connected and taking part: the pin's track, made once and added to the
    // engine (opened first when it is not). Otherwise the track goes.
    void PrepareTrack() {
        auto* engine = mFilter->Engine();
        if (IsConnected() && TakesPart()) {
            if (mTrack)
                return;
            if (!engine->IsOpen() && !engine->Open())
                return;
            TTrack* track = CreateTrack();
            track->Start();
            BindTrack(track);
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

    void SetStopping(bool stopping) { mStopping = stopping; }
    // The engine still owns the track.
    void DropTrack() { mTrack = nullptr; }
    CPassTime& PassTime() { return mPassTime; }
    bool IsVideo() const { return mVideo; }

    // What the pin took from its connection.
    EColorFormat GetColor() const { return mColor; }
    WORD GetWidth() const { return mWidth; }
    WORD GetHeight() const { return mHeight; }
    bool GetTopDown() const { return mTopDown; }
    double GetFrameRate() const { return mFrameRate; }
    WORD GetChannels() const { return mChannels; }
    LONG GetSampleRate() const { return mSampleRate; }
    WORD GetBits() const { return mBits; }

protected:
    // A picture of this colour can be exported.
    virtual bool AcceptsPicture(EColorFormat color) const = 0;
    // A pin that takes no part drops its samples.
    virtual bool TakesPart() const { return true; }
    // A type the sample carries, applied before the sample is handled.
    virtual HRESULT TakeSampleType(IMediaSample*) { return S_OK; }
    // A track made from the pin's values, and bound to the engine once started.
    virtual TTrack* CreateTrack() = 0;
    virtual void BindTrack(TTrack* track) = 0;
    virtual bool IsTrackActive(TTrack* track) const = 0;

    void Trace(const char* step) const {
        char text[128];
        snprintf(text, sizeof(text), "%s::%s", mClassName, step);
        CTracer::Trace(text);
    }

    TFilter* const mFilter;
    const bool mVideo;
    TTrack* mTrack;
    volatile bool mStopping;
    CPassTime mPassTime;
    // Video.
    EColorFormat mColor;
    WORD mWidth, mHeight;
    bool mTopDown;
    double mFrameRate;
    // Audio.
    WORD mChannels;
    LONG mSampleRate;
    WORD mBits;

private:
    HRESULT Encode(IMediaSample* sample, REFERENCE_TIME start, REFERENCE_TIME stop) {
        Trace("Encode start");
        if (!mTrack)
            return E_FAIL;
        BYTE* data = nullptr;
        if (FAILED(sample->GetPointer(&data)))
            return E_FAIL;
        return mTrack->Receive(data, sample->GetActualDataLength(), start * 1e-7, (stop - start) * 1e-7)
                   ? S_OK
                   : E_FAIL;
    }

    const char* const mClassName;
};

// What the export filters share: a renderer with a video and an audio input
// (TPin) that writes them to a file of the engine's (TEngine) file type,
// with the file name, the property page, seeking, progress and the settings
// methods common to TSettings and TFileType. The concrete filter starts the
// export and answers its own interfaces.
template <class TPin, class TEngine, class TSettings, class TFileType>
class CTwinExportFilter : public CSmartRenderedFilter,
                          public IFileSinkFilter,
                          public ISpecifyPropertyPages,
                          public TSettings,
                          public TFileType {
public:
    DECLARE_IUNKNOWN

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override {
        CAutoLock lock(&mFilterLock);
        TPin* lead = mVideoPin->IsConnected() ? mVideoPin : mAudioPin;
        if (riid == IID_IMediaSeeking || riid == IID_IMediaPosition)
            return UExportFilterUtils::QuerySeeking(mSeeking, GetOwner(), lead, riid, ppv);
        if (riid == IID_IPassTime)
            return GetInterface(static_cast<IPassTime*>(&lead->PassTime()), ppv);
        if (riid == IID_IFileSinkFilter)
            return GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
        if (riid == IID_IQuickTimeExportSettings || riid == IID_IQuickTimeExportSettings2)
            return GetInterface(static_cast<TSettings*>(this), ppv);
        if (riid == IID_ISpecifyPropertyPages)
            return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
        return CSmartRenderedFilter::NonDelegatingQueryInterface(riid, ppv);
    }

    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override {
        return n == 0   ? static_cast<CBasePin*>(mVideoPin)
               : n == 1 ? static_cast<CBasePin*>(mAudioPin)
                        : nullptr;
    }

    STDMETHODIMP Run(REFERENCE_TIME start) override {
        CAutoLock lock(&mFilterLock);
        return UExportFilterUtils::TraceStart(CSmartRenderedFilter::Run(start));
    }

    // The pins refuse samples while the engine stops, then let go of their
    // tracks; they change under the receive lock, as the streaming threads
    // read them under it.
    STDMETHODIMP Stop() override {
        CAutoLock lock(&mFilterLock);
        {
            CSlvSingleLock receive(mReceiveLock, true);
            mVideoPin->SetStopping(true);
            mAudioPin->SetStopping(true);
        }
        mEngine.Stop();
        {
            CSlvSingleLock receive(mReceiveLock, true);
            mVideoPin->SetStopping(false);
            mAudioPin->SetStopping(false);
            mVideoPin->DropTrack();
            mAudioPin->DropTrack();
        }
        return CSmartRenderedFilter::Stop();
    }

    STDMETHODIMP SetFileName(LPCOLESTR name, const AM_MEDIA_TYPE*) override {
        return UExportFilterUtils::SetFileName(mFilterLock, name, mFileName);
    }
    STDMETHODIMP GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* type) override {
        return UExportFilterUtils::GetFileName(mFileName, name, type);
    }
    STDMETHODIMP GetPages(CAUUID* pages) override {
        return UExportFilterUtils::OnePage(pages, CLSID_QuickTimeExportPropertyPage);
    }

    STDMETHODIMP Unused1() override { return S_OK; }
    STDMETHODIMP Unused2() override { return S_OK; }
    STDMETHODIMP Unused3() override { return S_OK; }
    STDMETHODIMP ShowSettingsDialog() override {
        CAutoLock lock(&mFilterLock);
        SetEnginePath(mFileName);
        return mEngine.DoDialog() ? S_OK : E_FAIL;
    }
    STDMETHODIMP SetSafeMode(bool safe) override {
        mEngine.SetSafeMode(safe);
        return S_OK;
    }
    STDMETHODIMP GetFileType(LONG* fileType) override {
        CheckPointer(fileType, E_POINTER);
        *fileType = LONG(mEngine.GetFileType());
        return S_OK;
    }

    // The engine with the file name as its path.
    TEngine* Engine() {
        if (!mEngine.IsOpen())
            SetEnginePath(mFileName);
        return &mEngine;
    }
    CSlvCriticalSection& ReceiveLock() { return mReceiveLock; }
    TPin* VideoPin() { return mVideoPin; }
    TPin* AudioPin() { return mAudioPin; }
    bool IsStopped() const { return m_State == State_Stopped; }

    // Under the receive lock, on every sample: starts the export. False once
    // the export of this run has ended.
    virtual bool StartExport() = 0;

protected:
    // The pins are made here, video first, each given the concrete filter.
    template <class TFilter>
    CTwinExportFilter(TFilter* self, LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, OSType fileType,
                      HRESULT* phr)
        : CSmartRenderedFilter(name, outer, &mFilterLock, clsid, phr), mVideoPin(nullptr), mAudioPin(nullptr),
          mSeeking(nullptr) {
        mFileName[0] = 0;
        mEngine.SetFileType(fileType);
        HRESULT hr = S_OK;
        mVideoPin = new TPin(self, &mFilterLock, &hr, true);
        mAudioPin = new TPin(self, &mFilterLock, &hr, false);
        if (phr && (!mVideoPin || !mAudioPin))
            *phr = E_OUTOFMEMORY;
    }
    ~CTwinExportFilter() override {
        mEngine.Close();
        delete mSeeking;
        delete mVideoPin;
        delete mAudioPin;
    }

    // The engine takes the name as the path of its file.
    virtual void SetEnginePath(const char* path) = 0;

    // A filter of the concrete class, or none when it could not be made.
    template <class TFilter> static CUnknown* Created(TFilter* filter, HRESULT* phr) {
        if (phr && FAILED(*phr)) {
            delete filter;
            return nullptr;
        }
        return filter;
    }

    CCritSec mFilterLock;
    CSlvCriticalSection mReceiveLock;
    TEngine mEngine;
    char mFileName[MAX_PATH];
    TPin* mVideoPin;
    TPin* mAudioPin;
    CPosPassThru* mSeeking;
};
