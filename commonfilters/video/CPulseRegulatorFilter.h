#pragma once

#include "commonfilters/bases/CInPlaceFilter.h"
#include "contracts/FilterInterfaces.h"
#include "windowsutils/CTracer.h"

#include <ocidl.h>

// Turns a video stream with irregular time stamps into exactly one frame per
// period of a target rate, counted from zero: frames that fall into a period
// already filled are dropped, periods no frame reaches carry a copy of the
// latest frame. Without regulation it only closes the gaps between frames
// (each frame then leaves one frame late); pass-through leaves samples alone.
class CPulseRegulatorFilter : public CPassThroughFilter,
                              public IPulseRegulator,
                              public ISpecifyPropertyPages {
public:
    CPulseRegulatorFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* result);
    ~CPulseRegulatorFilter() override;

    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IPulseRegulator
    STDMETHODIMP SetFrameRate(double fps) override;
    STDMETHODIMP GetFrameRate(double* fps) override;
    STDMETHODIMP SetRegulation(BOOL regulate) override;
    STDMETHODIMP SetPassThrough(BOOL passThrough) override;

    // ISpecifyPropertyPages
    STDMETHODIMP GetPages(CAUUID* pages) override;

    CBasePin* GetPin(int n) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override;
    HRESULT StopStreaming() override;
    HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* pin) override;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;

    // The frame time of the target rate, rounded to 100 ns.
    REFERENCE_TIME TargetFrameTime() const { return REFERENCE_TIME(1e7 / mFrameRate + 0.5); }
    double GetTargetRate() const { return mFrameRate; }
    // Whether two types differ at most in their frame time.
    static bool EqualApartFromFrameTime(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b);
    // Gives a video type the target frame time when a rate is set.
    void SetTargetFrameTime(AM_MEDIA_TYPE& type) const;

private:
    class COutputPin;

    HRESULT Regulate(IMediaSample* sample);
    HRESULT CloseGap(IMediaSample* sample);
    // Delivers the sample (or, for another allocator, a copy) with the times.
    HRESULT DeliverWithTimes(IMediaSample* sample, REFERENCE_TIME start, REFERENCE_TIME end, bool mediaTimes);
    // The output's offered type that equals the given one apart from its frame time.
    bool FindOfferedType(const AM_MEDIA_TYPE& like, CMediaType& found);
    void FreeRepeatBuffer();

    double mFrameRate;
    bool mRegulate;
    bool mPassThrough;
    IMediaSample* mHeld;
    REFERENCE_TIME mLastDuration;
    LONGLONG mNextFrame;
    BYTE* mRepeat;
    LONG mRepeatSize;
    bool mFormatUpdate;
    CTracer mTracer;
};
