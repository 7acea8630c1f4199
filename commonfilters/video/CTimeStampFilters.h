#pragma once

#include "commonfilters/bases/CInPlaceFilter.h"
#include "contracts/FilterInterfaces.h"
#include "windowsutils/CTracer.h"

// Four in-place filters that rewrite or watch a stream's time stamps and pass
// its data on untouched. Times are 100-ns units; a sample without times
// counts as starting and ending at 0.

// Repairs overlapping or inconsistent times; PCM audio gets gapless times
// computed from its byte count.
class CTimeCleanerFilter : public CPassThroughFilter {
public:
    // Gaps this long (50 ms) or longer in PCM audio are kept.
    static const LONGLONG kPcmGap = 500000;

    CTimeCleanerFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* result);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    HRESULT Transform(IMediaSample* sample) override;

    // The cleaning of one sample's times, given its length in bytes.
    void Clean(REFERENCE_TIME& start, REFERENCE_TIME& end, LONG length);

private:
    void DetectPcm(const AM_MEDIA_TYPE& type);

    bool mPcm;
    DWORD mByteRate;
    bool mFirstSample;
    double mLastEnd;
};

// Removes gaps: each sample starts where the previous one ended (or, with
// the continuous flag clear, the offset is taken again only after Resync).
class CTimeDropperFilter : public CPassThroughFilter, public ITimeDropper {
public:
    CTimeDropperFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* result);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP Resync() override;
    STDMETHODIMP SetContinuous(BOOL continuous) override;

    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP Stop() override;
    HRESULT Receive(IMediaSample* sample) override;

private:
    bool mResyncOnce;
    bool mContinuous;
    REFERENCE_TIME mLastOutputEnd;
    REFERENCE_TIME mOffset;
};

// Moves a stream by a set shift, or so that its first sample starts at 0.
class CTimeShifterFilter : public CPassThroughFilter, public ITimeShifter {
public:
    CTimeShifterFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* result);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // The shift in 100-ns units; it replaces the automatic one.
    STDMETHODIMP SetShift(double shift) override;
    HRESULT Transform(IMediaSample* sample) override;

private:
    bool mAutomatic;
    REFERENCE_TIME mShift;
};

// Traces the times of every sample.
class CTimeSpyFilter : public CPassThroughFilter {
public:
    CTimeSpyFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* result);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    HRESULT Receive(IMediaSample* sample) override;

private:
    CTracer mTracer;
};
