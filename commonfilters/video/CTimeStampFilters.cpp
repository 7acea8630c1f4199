/*
 * Implements four DirectShow filters that work on the time stamps of passing samples. The cleaner
 * and the shifter change a sample's times in Transform, whereas the dropper and the spy step in at
 * Receive, before the base class handles the sample. All four read times through ReadTimes, so a
 * sample without times is treated as 0 to 0. The cleaner, dropper and shifter carry state from one
 * sample to the next, which makes their results depend on the order of arrival.
 */
#include "commonfilters/video/CTimeStampFilters.h"

#include "commonfilters/bases/UMediaSampleUtils.h"
#include "contracts/FilterIdentifiers.h"

#include <cstdio>
#include <new>

#include <uuids.h>
#include <vfwmsgs.h>

namespace {

// The nothrow new yields null instead of an exception, which must not cross the COM boundary; the
// null is reported as E_OUTOFMEMORY if the caller passed a result pointer.
template <typename T> CUnknown* Create(LPCTSTR name, LPUNKNOWN outer, HRESULT* result) {
    CUnknown* filter = new (std::nothrow) T(name, outer, result);
    if (!filter && result)
        *result = E_OUTOFMEMORY;
    return filter;
}

// Tests FAILED rather than S_OK, so a success code such as VFW_S_NO_STOP_TIME keeps the times that
// GetTime delivered.
void ReadTimes(IMediaSample* sample, REFERENCE_TIME& start, REFERENCE_TIME& end) {
    if (FAILED(sample->GetTime(&start, &end)))
        start = end = 0;
}

} // namespace

CTimeCleanerFilter::CTimeCleanerFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* result)
    : CPassThroughFilter(name, outer, CLSID_SelvaneTimeCleaner, result), mPcm(false), mByteRate(0),
      mFirstSample(true), mLastEnd(0) {}

CUnknown* CALLBACK CTimeCleanerFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    return Create<CTimeCleanerFilter>(TEXT("Selvane Time Cleaner"), outer, result);
}

// The format block is checked for presence and size before it is read as a wave header.
// PCMWAVEFORMAT is long enough, since nAvgBytesPerSec lies within it.
void CTimeCleanerFilter::DetectPcm(const AM_MEDIA_TYPE& type) {
    mPcm = type.majortype == MEDIATYPE_Audio && type.subtype == MEDIASUBTYPE_PCM &&
           type.formattype == FORMAT_WaveFormatEx && type.pbFormat && type.cbFormat >= sizeof(PCMWAVEFORMAT);
    mByteRate = mPcm ? reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat)->nAvgBytesPerSec : 0;
}

// Only an input type that the base class has accepted may change the PCM state.
HRESULT CTimeCleanerFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* type) {
    HRESULT hr = CPassThroughFilter::SetMediaType(direction, type);
    if (SUCCEEDED(hr) && direction == PINDIR_INPUT)
        DetectPcm(*type);
    return hr;
}

STDMETHODIMP CTimeCleanerFilter::Run(REFERENCE_TIME start) {
    // The next sample after a start sets a new reference point instead of being fitted to the end
    // of the last run.
    mFirstSample = true;
    return CPassThroughFilter::Run(start);
}

void CTimeCleanerFilter::Clean(REFERENCE_TIME& start, REFERENCE_TIME& end, LONG length) {
    // A byte rate of 0 falls back to the general path, which also avoids dividing by zero.
    const bool byBytes = mPcm && mByteRate != 0;
    // At 176400 bytes per second, 17640 bytes last 1000000 units, or 100 ms.
    const double duration = byBytes ? double(length) * 1e7 / mByteRate : 0.0;
    if (mFirstSample) {
        if (byBytes) {
            end = REFERENCE_TIME(start + duration + 0.5);
            // Kept unrounded, so that rounding errors do not add up over a long run of samples.
            mLastEnd = start + duration;
        } else {
            mLastEnd = double(end);
        }
        return;
    }
    if (byBytes) {
        double e;
        // With the last end at 1000000, a start of 1000300 is pulled back to 1000000, and so is an
        // overlapping start of 999000. A start of 1600000 is 600000 late, over kPcmGap, and stays.
        if (start - mLastEnd >= kPcmGap) {
            e = start + duration;
        } else {
            start = REFERENCE_TIME(mLastEnd + 0.5);
            e = mLastEnd + duration;
        }
        end = REFERENCE_TIME(e + 0.5);
        mLastEnd = e;
        return;
    }
    // The length must be taken before start moves. With a last end of 1000, times 900 to 950
    // become 1000 to 1050, while 900 to 1300 become 1000 to 1300.
    const REFERENCE_TIME incoming = end - start;
    if (start < mLastEnd)
        start = REFERENCE_TIME(mLastEnd + 0.5);
    if (end > start) {
        mLastEnd = double(end);
    } else {
        end = REFERENCE_TIME(start + incoming + 0.5);
        mLastEnd = double(start) + incoming;
    }
}

HRESULT CTimeCleanerFilter::Transform(IMediaSample* sample) {
    // A sample can bring a new media type in mid-stream, so the byte rate is refreshed before its
    // duration is computed.
    if (UMediaSampleUtils::TakeMediaType(sample, m_pInput->CurrentMediaType()))
        DetectPcm(m_pInput->CurrentMediaType());
    REFERENCE_TIME start, end;
    ReadTimes(sample, start, end);
    Clean(start, end, sample->GetActualDataLength());
    // Clean only reads this flag; it is cleared here once the first sample has been handled.
    mFirstSample = false;
    sample->SetTime(&start, &end);
    return S_OK;
}

CTimeDropperFilter::CTimeDropperFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* result)
    : CPassThroughFilter(name, outer, CLSID_SelvaneTimeDropper, result), mResyncOnce(false),
      mContinuous(true), mLastOutputEnd(0), mOffset(0) {}

CUnknown* CALLBACK CTimeDropperFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    return Create<CTimeDropperFilter>(TEXT("Selvane Time Dropper Filter"), outer, result);
}

STDMETHODIMP CTimeDropperFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_ITimeDropper)
        return GetInterface(static_cast<ITimeDropper*>(this), ppv);
    return CPassThroughFilter::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CTimeDropperFilter::Resync() {
    // Acts on the next sample received, which then starts at the previous output end.
    mResyncOnce = true;
    return S_OK;
}

STDMETHODIMP CTimeDropperFilter::SetContinuous(BOOL continuous) {
    mContinuous = continuous != FALSE;
    return S_OK;
}

STDMETHODIMP CTimeDropperFilter::Run(REFERENCE_TIME start) {
    mResyncOnce = false;
    return CPassThroughFilter::Run(start);
}

STDMETHODIMP CTimeDropperFilter::Stop() {
    HRESULT hr = CPassThroughFilter::Stop();
    // A request that no sample has used up is dropped with the stop.
    mResyncOnce = false;
    return hr;
}

HRESULT CTimeDropperFilter::Receive(IMediaSample* sample) {
    REFERENCE_TIME start, end;
    ReadTimes(sample, start, end);
    if (mResyncOnce || mContinuous) {
        mResyncOnce = false;
        // With a last output end of 400000, a sample at 1000000 to 1400000 gets offset 600000 and
        // leaves as 400000 to 800000. If the continuous flag is clear, one at 1500000 to 1900000
        // then keeps that offset and leaves as 900000 to 1300000, its gap preserved.
        mOffset = start - mLastOutputEnd;
    }
    REFERENCE_TIME outStart = start - mOffset, outEnd = end - mOffset;
    mLastOutputEnd = outEnd;
    // A copy made for another allocator takes its times from the properties.
    AM_SAMPLE2_PROPERTIES* props = m_pInput->SampleProps();
    // Saved whole, because the pin's properties and the sample are changed only for the duration
    // of the base class call and then put back.
    const AM_SAMPLE2_PROPERTIES arrived = *props;
    props->tStart = outStart;
    props->tStop = outEnd;
    props->dwSampleFlags |= AM_SAMPLE_TIMEVALID | AM_SAMPLE_STOPVALID;
    sample->SetTime(&outStart, &outEnd);
    HRESULT hr = CPassThroughFilter::Receive(sample);
    *props = arrived;
    sample->SetTime(&start, &end);
    return hr;
}

CTimeShifterFilter::CTimeShifterFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* result)
    : CPassThroughFilter(name, outer, CLSID_SelvaneTimeShifter, result), mAutomatic(true), mShift(0) {}

CUnknown* CALLBACK CTimeShifterFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    return Create<CTimeShifterFilter>(TEXT("Selvane Time Shifter Filter"), outer, result);
}

STDMETHODIMP CTimeShifterFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_ITimeShifter)
        return GetInterface(static_cast<ITimeShifter*>(this), ppv);
    return CPassThroughFilter::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CTimeShifterFilter::SetShift(double shift) {
    mShift = REFERENCE_TIME(shift + 0.5);
    // A shift set before the first sample keeps Transform from replacing it with that sample's
    // start.
    mAutomatic = false;
    return S_OK;
}

HRESULT CTimeShifterFilter::Transform(IMediaSample* sample) {
    REFERENCE_TIME start, end;
    ReadTimes(sample, start, end);
    // Done once: a first start of 5000000 becomes the shift and maps to 0, and a later start of
    // 5400000 maps to 400000.
    if (mAutomatic) {
        mAutomatic = false;
        mShift = start;
    }
    start -= mShift;
    end -= mShift;
    sample->SetTime(&start, &end);
    return S_OK;
}

CTimeSpyFilter::CTimeSpyFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* result)
    : CPassThroughFilter(name, outer, CLSID_SelvaneTimeSpy, result) {}

CUnknown* CALLBACK CTimeSpyFilter::CreateInstance(LPUNKNOWN outer, HRESULT* result) {
    return Create<CTimeSpyFilter>(TEXT("Selvane Time Spy Filter"), outer, result);
}

HRESULT CTimeSpyFilter::Receive(IMediaSample* sample) {
    REFERENCE_TIME start, end;
    ReadTimes(sample, start, end);
    char text[64];
    // Each time is cut to its low 32 bits, so a number takes at most 11 characters and the whole
    // line fits the buffer.
    std::snprintf(text, sizeof(text), "Start %d - end %d", int(DWORD(start)), int(DWORD(end)));
    CTracer::Trace(text);
    return CPassThroughFilter::Receive(sample);
}
