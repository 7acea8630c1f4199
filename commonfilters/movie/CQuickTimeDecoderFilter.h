#pragma once

#include "basicutils/video/CColorFormatList.h"
#include "commonfilters/bases/CSeekableFilter.h"
#include "commonfilters/movie/CQuickTimeMovieReader.h"
#include "contracts/FilterInterfaces.h"
#include "platform/dshowbase/CSource.h"

class CQuickTimeTrackReader;
class CQuickTimeVideoTrackReader;
class CQuickTimeSoundTrackReader;
class CQuickTimeDecoderFilter;

// A pin that pushes one track of the movie from its own streaming thread.
class CQuickTimeDecoderPin : public CSourceStream {
public:
    CQuickTimeDecoderPin(LPCTSTR objectName, LPCWSTR pinName, HRESULT* phr, CQuickTimeDecoderFilter* filter,
                         CQuickTimeTrackReader* track);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP Notify(IBaseFilter* sender, Quality q) override;

    // One sample of the track: S_FALSE at the end or when the buffer cannot be had.
    static HRESULT FillSample(CQuickTimeTrackReader* track, IMediaSample* sample, double startOffset,
                              double stopRounding);
    // One buffer of the connected type's size, of position 0's while that is unset.
    static HRESULT DecideBuffers(CBasePin* pin, const CMediaType& connected, IMemAllocator* allocator,
                                 ALLOCATOR_PROPERTIES* request);
    // Downstream is late: the track skips ahead by as much.
    static void SkipLate(CQuickTimeTrackReader* track, const Quality& q);

    // Flushes downstream and stops the thread; Restart runs it again from `seconds`.
    bool Halt();
    void Restart(double seconds, bool wasRunning);
    void SetStart(double seconds);

protected:
    HRESULT OnThreadCreate() override;
    HRESULT OnThreadDestroy() override;
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    // An in-band type change of the sample.
    virtual void ApplySampleType(const AM_MEDIA_TYPE* type) = 0;
    virtual double StopRounding() const { return 0.0; }

    CCritSec mPinLock;
    CQuickTimeDecoderFilter* const mDecoder;
    CQuickTimeTrackReader* const mTrack;
    double mStartOffset;
};

class CQuickTimeDecoderVideoPin : public CQuickTimeDecoderPin, public IVideoOutputColor {
public:
    CQuickTimeDecoderVideoPin(HRESULT* phr, CQuickTimeDecoderFilter* filter,
                              CQuickTimeVideoTrackReader* track);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP SetOutputColor(int color) override;
    STDMETHODIMP GetOutputColor(int* color) override;

    // The types of a video track, shared with the passive pins.
    static void SetUpFormats(CColorFormatList& formats);
    static HRESULT MakeType(CQuickTimeVideoTrackReader* track, CColorFormatList& formats, int position,
                            CMediaType* type);
    static HRESULT CheckType(CQuickTimeVideoTrackReader* track, EColorFormat outputColor,
                             const CMediaType* type);
    static void ApplyType(CQuickTimeVideoTrackReader* track, const AM_MEDIA_TYPE* type);

protected:
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    void ApplySampleType(const AM_MEDIA_TYPE* type) override;

private:
    CQuickTimeVideoTrackReader* VideoTrack() const;
    CColorFormatList mFormats;
    EColorFormat mOutputColor;
};

class CQuickTimeDecoderAudioPin : public CQuickTimeDecoderPin {
public:
    CQuickTimeDecoderAudioPin(HRESULT* phr, CQuickTimeDecoderFilter* filter,
                              CQuickTimeSoundTrackReader* track);

    static HRESULT MakeType(CQuickTimeSoundTrackReader* track, int position, CMediaType* type);
    // Only the one type the pin offers.
    static HRESULT CheckType(CBasePin* pin, const CMediaType* type);

protected:
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    void ApplySampleType(const AM_MEDIA_TYPE*) override {}
    double StopRounding() const override { return 0.5; }
};

// A source filter that plays a movie file: one output pin per video or
// sound track, frames in an RGB format and PCM sound on the movie's time line.
class CQuickTimeDecoderFilter : public CSeekableSource,
                                public IFileSourceFilter,
                                public IQuickTimeDecoderOption {
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    CQuickTimeDecoderFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CQuickTimeDecoderFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP Load(LPCOLESTR fileName, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type) override;
    static HRESULT CopyCurFile(const WCHAR (&name)[MAX_PATH], LPOLESTR* fileName, AM_MEDIA_TYPE* type);
    STDMETHODIMP SetOption(int option) override;

    double GetDurationSeconds() override;
    double GetCurrentSeconds() override;
    double GetStopSeconds() override;
    bool SetCurrentSeconds(double seconds) override;
    bool SetStopSeconds(double seconds) override;

    CQuickTimeMovieReader& Reader() { return mReader; }
    int GetOption() const { return mOption; }

private:
    void RemovePins();

    CQuickTimeMovieReader mReader;
    volatile int mOption;
    WCHAR mFileName[MAX_PATH];
};
