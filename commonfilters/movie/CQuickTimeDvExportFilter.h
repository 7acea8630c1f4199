#pragma once

#include "basicutils/video/EColorFormat.h"
#include "commonfilters/bases/CPassTime.h"
#include "commonfilters/bases/CSmartRenderedFilter.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/qtexport/CQuickTimeDirectExporter.h"
#include "platform/dshowbase/CPosPassThru.h"
#include "windowsutils/CSlvCriticalSection.h"

#include <ocidl.h>

class CQuickTimeDvExportFilter;

// An input of the DV export filter: it queues its samples on its track of
// the direct exporter. Both inputs take part from the start.
class CQuickTimeDirectExportInputPin : public CSmartRenderedPin {
public:
    CQuickTimeDirectExportInputPin(CQuickTimeDvExportFilter* filter, CCritSec* lock, HRESULT* phr,
                                   bool video);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;

    void PrepareTrack();
    void SetStopping(bool stopping) { mStopping = stopping; }
    void DropTrack() { mTrack = nullptr; }
    CPassTime& PassTime() { return mPassTime; }
    bool IsVideo() const { return mVideo; }

    void SetVideoBitrate(LONG bitrate) { mVideoBitrate = bitrate; }
    LONG GetVideoBitrate() const { return mVideoBitrate; }
    void SetQuality(BYTE quality) { mQuality = quality; }
    BYTE GetQuality() const { return mQuality; }
    void SetAudioBitrate(LONG bitrate) { mAudioBitrate = bitrate; }
    LONG GetAudioBitrate() const { return mAudioBitrate; }

    // What the pin took from its connection.
    EColorFormat GetColor() const { return mColor; }
    WORD GetWidth() const { return mWidth; }
    WORD GetHeight() const { return mHeight; }
    bool GetTopDown() const { return mTopDown; }
    double GetFrameRate() const { return mFrameRate; }
    WORD GetChannels() const { return mChannels; }
    LONG GetSampleRate() const { return mSampleRate; }
    WORD GetBits() const { return mBits; }

private:
    CQuickTimeDirectTrackExport* CreateTrack();
    HRESULT Encode(IMediaSample* sample);

    CQuickTimeDvExportFilter* const mFilter;
    const bool mVideo;
    CQuickTimeDirectTrackExport* mTrack;
    volatile bool mStopping;
    CPassTime mPassTime;
    // Video.
    EColorFormat mColor;
    WORD mWidth, mHeight;
    bool mTopDown;
    double mFrameRate;
    LONG mVideoBitrate;
    BYTE mQuality;
    // Audio.
    WORD mChannels;
    LONG mSampleRate;
    WORD mBits;
    LONG mAudioBitrate;
};

// A renderer that writes its pictures and sound to a DV file through the
// direct exporter.
class CQuickTimeDvExportFilter : public CSmartRenderedFilter,
                                 public IFileSinkFilter,
                                 public ISpecifyPropertyPages,
                                 public IQuickTimeDvExportSettings,
                                 public IQuickTimeDvExportFileType {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    CQuickTimeDvExportFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CQuickTimeDvExportFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Stop() override;

    STDMETHODIMP SetFileName(LPCOLESTR name, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* type) override;
    STDMETHODIMP GetPages(CAUUID* pages) override;

    STDMETHODIMP Unused1() override { return S_OK; }
    STDMETHODIMP Unused2() override { return S_OK; }
    STDMETHODIMP Unused3() override { return S_OK; }
    STDMETHODIMP ShowSettingsDialog() override;
    STDMETHODIMP SetSafeMode(bool safe) override;
    STDMETHODIMP SetVideoBitrate(LONG bitrate) override;
    STDMETHODIMP GetVideoBitrate(LONG* bitrate) override;
    STDMETHODIMP SetVideoQuality(BYTE quality) override;
    STDMETHODIMP GetVideoQuality(BYTE* quality) override;
    STDMETHODIMP SetAudioBitrate(LONG bitrate) override;
    STDMETHODIMP GetAudioBitrate(LONG* bitrate) override;

    STDMETHODIMP GetFileType(LONG* fileType) override;
    STDMETHODIMP SetSettings(const BYTE* data, LONG length) override;
    STDMETHODIMP GetSettings(BOOL sizeOnly, LONG* length) override;

    // The engine with the file name as its path.
    CQuickTimeDirectExporter* Engine();
    CSlvCriticalSection& ReceiveLock() { return mReceiveLock; }
    CQuickTimeDirectExportInputPin* VideoPin() { return mVideoPin; }
    CQuickTimeDirectExportInputPin* AudioPin() { return mAudioPin; }
    bool IsStopped() const { return m_State == State_Stopped; }

    // Under the receive lock: starts the export once a run. False once the
    // export of this run has ended, which is reported to the graph once.
    bool StartExport();

private:
    CCritSec mFilterLock;
    CSlvCriticalSection mReceiveLock;
    CQuickTimeDirectExporter mEngine;
    char mFileName[MAX_PATH];
    CQuickTimeDirectExportInputPin* mVideoPin;
    CQuickTimeDirectExportInputPin* mAudioPin;
    CPosPassThru* mSeeking;
    bool mStarted;
    bool mEndReported;
};
