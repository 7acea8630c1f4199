#pragma once

#include "basicutils/video/EColorFormat.h"
#include "commonfilters/bases/CPassTime.h"
#include "commonfilters/bases/CSmartRenderedFilter.h"
#include "commonfilters/movie/CQuickTimeExporter.h"
#include "contracts/FilterInterfaces.h"
#include "platform/dshowbase/CPosPassThru.h"
#include "windowsutils/CSlvCriticalSection.h"

#include <ocidl.h>

class CQuickTimeAifExportFilter;
class CQuickTimeTrackExport;

// An input of the export filter: it hands its samples to its export track.
// A pin whose codec is -1 takes no part and drops what it receives.
class CQuickTimeExportInputPin : public CSmartRenderedPin,
                                 public IQuickTimeAudioExportCodec,
                                 public IQuickTimeVideoExportCodec,
                                 public ISpecifyPropertyPages {
public:
    CQuickTimeExportInputPin(CQuickTimeAifExportFilter* filter, CCritSec* lock, HRESULT* phr, bool video);
    ~CQuickTimeExportInputPin() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;

    // IQuickTimeAudioExportCodec and IQuickTimeVideoExportCodec share SetCodec and GetCodec.
    STDMETHODIMP SetCodec(LONG code) override;
    STDMETHODIMP GetCodec(LONG* code) override;
    STDMETHODIMP SetFlag(BYTE flag) override;
    STDMETHODIMP GetFlag(BYTE* flag) override;
    STDMETHODIMP SetQuality(LONG quality) override;
    STDMETHODIMP GetQuality(BYTE* quality) override;
    STDMETHODIMP SetBitrate(LONG bitrate) override;
    STDMETHODIMP GetBitrate(LONG* bitrate) override;
    STDMETHODIMP GetPages(CAUUID* pages) override;

    void PrepareTrack();
    void SetStopping(bool stopping) { mStopping = stopping; }
    void DropTrack() { mTrack = nullptr; }
    CPassTime& PassTime() { return mPassTime; }
    bool IsVideo() const { return mVideo; }

    // What the pin took from its connection.
    EColorFormat GetColor() const { return mColor; }
    WORD GetWidth() const { return mWidth; }
    WORD GetHeight() const { return mHeight; }
    bool GetTopDown() const { return mTopDown; }
    double GetFrameRate() const { return mFrameRate; }

private:
    CQuickTimeTrackExport* CreateTrack();

    CQuickTimeAifExportFilter* const mFilter;
    const bool mVideo;
    CQuickTimeTrackExport* mTrack;
    volatile bool mStopping;
    CPassTime mPassTime;
    LONG mCodec;
    // Video.
    EColorFormat mColor;
    WORD mWidth, mHeight;
    bool mTopDown;
    double mFrameRate;
    LONG mQuality, mBitrate;
    // Audio.
    WORD mChannels;
    LONG mSampleRate;
    WORD mBits;
    BYTE mFlag;
};

// A renderer that writes its sound to an AIFF file through the export engine.
class CQuickTimeAifExportFilter : public CSmartRenderedFilter,
                                  public IFileSinkFilter,
                                  public ISpecifyPropertyPages,
                                  public IQuickTimeExportSettings,
                                  public IQuickTimeExportFileType {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    CQuickTimeAifExportFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CQuickTimeAifExportFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP Stop() override;

    STDMETHODIMP SetFileName(LPCOLESTR name, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* type) override;
    STDMETHODIMP GetPages(CAUUID* pages) override;
    STDMETHODIMP Unused1() override { return S_OK; }
    STDMETHODIMP Unused2() override { return S_OK; }
    STDMETHODIMP Unused3() override { return S_OK; }
    STDMETHODIMP ShowSettingsDialog() override;
    STDMETHODIMP SetSafeMode(bool safe) override;
    STDMETHODIMP GetFileType(LONG* fileType) override;

    // The engine with the file name as its path.
    CQuickTimeExporter* Engine();
    CSlvCriticalSection& ReceiveLock() { return mReceiveLock; }
    CQuickTimeExportInputPin* VideoPin() { return mVideoPin; }
    CQuickTimeExportInputPin* AudioPin() { return mAudioPin; }
    bool IsStopped() const { return m_State == State_Stopped; }

protected:
    // A twin writing another file type; a codec other than -1 enables both pins at once.
    CQuickTimeAifExportFilter(LPUNKNOWN outer, HRESULT* phr, LPCTSTR name, REFCLSID clsid, OSType fileType,
                              LONG videoCodec, LONG audioCodec);

private:
    CCritSec mFilterLock;
    CSlvCriticalSection mReceiveLock;
    CQuickTimeExporter mEngine;
    char mFileName[MAX_PATH];
    CQuickTimeExportInputPin* mVideoPin;
    CQuickTimeExportInputPin* mAudioPin;
    CPosPassThru* mSeeking;
};
