/*
 * Lets an owner pull video and sound out of a movie file over ordinary pin connections, at its own
 * pace. The filter holds the movie reader and the list of pins; each pin refers to one track
 * reader, and the video and sound subclasses add the type negotiation. The order of use is Load,
 * connect, activate, then FillSample until it stops returning S_OK. Another Load needs a stopped
 * filter with no pin connected.
 */
#pragma once

#include "basicutils/framework/CPointerList.h"
#include "basicutils/video/CColorFormatList.h"
#include "commonfilters/bases/CSeekableFilter.h"
#include "commonfilters/movie/CQuickTimeMovieReader.h"
#include "contracts/FilterInterfaces.h"
#include "platform/dshowbase/CBaseOutputPin.h"

#include <windows.h>

class CQuickTimeDecoderPassiveFilter;
class CQuickTimeTrackReader;
class CQuickTimeVideoTrackReader;
class CQuickTimeSoundTrackReader;

// A pin of the passive decoder: no thread of its own; its owner asks it to
// fill samples. It opens its track while active and connected.
class CQuickTimeDecoderPassivePin : public CBaseOutputPin {
public:
    CQuickTimeDecoderPassivePin(LPCTSTR objectName, LPCWSTR pinName, HRESULT* phr,
                                CQuickTimeDecoderPassiveFilter* filter, CQuickTimeTrackReader* track);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP Notify(IBaseFilter* sender, Quality q) override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

    // S_OK with the sample filled; S_FALSE at the end or on a failed read.
    HRESULT FillSample(IMediaSample* sample);
    // Takes effect with the next FillSample, which hands the offset to the shared filling routine.
    void SetStart(double seconds) { mStartOffset = seconds; }
    CQuickTimeTrackReader* GetTrack() const { return mTrack; }

protected:
    CQuickTimeDecoderPassiveFilter* const mDecoder;
    // Belongs to the movie reader, whose Close deletes it; the pin must be gone by then.
    CQuickTimeTrackReader* const mTrack;
    double mStartOffset;
};

class CQuickTimeDecoderPassiveVideoPin : public CQuickTimeDecoderPassivePin, public IVideoOutputColor {
public:
    CQuickTimeDecoderPassiveVideoPin(HRESULT* phr, CQuickTimeDecoderPassiveFilter* filter,
                                     CQuickTimeVideoTrackReader* track);

    // IVideoOutputColor brings a second set of IUnknown methods, so the forwarding ones are
    // declared again to serve both bases.
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP SetOutputColor(int color) override;
    STDMETHODIMP GetOutputColor(int* color) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;

private:
    CColorFormatList mFormats;
    // kColorUnknown until SetOutputColor is called, which also passes the colour to mFormats.
    EColorFormat mOutputColor;
};

class CQuickTimeDecoderPassiveAudioPin : public CQuickTimeDecoderPassivePin {
public:
    CQuickTimeDecoderPassiveAudioPin(HRESULT* phr, CQuickTimeDecoderPassiveFilter* filter,
                                     CQuickTimeSoundTrackReader* track);
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
};

// The movie decoder without streaming threads: the same pins, types and
// seeking as the source filter, filled on request.
class CQuickTimeDecoderPassiveFilter : public CSeekableFilter, public IFileSourceFilter {
public:
    CQuickTimeDecoderPassiveFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CQuickTimeDecoderPassiveFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    // The pins give this lock to their base class, so filter and pins are guarded by the same one.
    CCritSec* FilterLock() { return &mLock; }
    int GetPinCount() override { return mPins.GetItemCount(); }
    CBasePin* GetPin(int n) override;

    STDMETHODIMP Load(LPCOLESTR fileName, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type) override;

    // The three times come straight from the reader, in seconds; the filter keeps no copy that
    // could drift from it.
    double GetDurationSeconds() override { return mReader.GetDuration(); }
    double GetCurrentSeconds() override { return mReader.GetTime(); }
    double GetStopSeconds() override { return mReader.GetEndTime(); }
    bool SetCurrentSeconds(double seconds) override;
    bool SetStopSeconds(double seconds) override;

private:
    // Has to run before mReader.Close, and only while no pin is connected.
    void RemovePins();

    CCritSec mLock;
    CQuickTimeMovieReader mReader;
    // Owns the pins, stored as CQuickTimeDecoderPassivePin pointers; every read must cast back to
    // that type.
    CPointerList mPins;
    // Room for 259 characters and the terminator; Load refuses longer names.
    WCHAR mFileName[MAX_PATH];
};
