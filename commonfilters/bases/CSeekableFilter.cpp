/*
 * Answers seeking calls in media time, units of 100 nanoseconds, from positions that a filter
 * keeps in seconds. The getters ask the filter for its seconds on each call and convert them;
 * SetPositions converts the other way and lets the filter take or refuse the value. No position,
 * format or rate is stored here, so the filter's answer at that moment is what the caller gets.
 * The source and the plain filter hand out their embedded seeking object when IMediaSeeking is
 * queried and pass other interfaces on to their base class.
 */
#include "commonfilters/bases/CSeekableFilter.h"

#include <uuids.h>

namespace {

// Adding 0.5 before the cast rounds non-negative times to the nearest unit instead of dropping the
// fraction: 0.25 s gives 2500000, and a product that lands at 1234566.9999 still gives 1234567.
LONGLONG ToMediaTime(double seconds) { return static_cast<LONGLONG>(seconds * 10000000.0 + 0.5); }

// Shared by IsFormatSupported, IsUsingTimeFormat and SetTimeFormat, so the three cannot disagree:
// media time is accepted and another format gets E_FAIL.
HRESULT CheckMediaTime(const GUID* format) {
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_FAIL;
}

} // namespace

CSeekablePositionSeeking::CSeekablePositionSeeking(IUnknown* owner, ISeekablePositions* positions)
    : mOwner(owner), mPositions(positions) {}

STDMETHODIMP CSeekablePositionSeeking::GetCapabilities(DWORD* capabilities) {
    if (!capabilities)
        return E_POINTER;
    *capabilities = kCapabilities;
    return S_OK;
}

STDMETHODIMP CSeekablePositionSeeking::CheckCapabilities(DWORD* capabilities) {
    if (!capabilities)
        return E_POINTER;
    // Passes when no requested bit lies outside kCapabilities: 0x21 passes, 0x41 fails because of
    // 0x40, and an empty mask passes. The caller's mask is left unchanged.
    return (*capabilities & ~kCapabilities) == 0 ? S_OK : E_FAIL;
}

STDMETHODIMP CSeekablePositionSeeking::IsFormatSupported(const GUID* format) {
    return CheckMediaTime(format);
}

STDMETHODIMP CSeekablePositionSeeking::QueryPreferredFormat(GUID* format) {
    if (!format)
        return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP CSeekablePositionSeeking::GetTimeFormat(GUID* format) { return QueryPreferredFormat(format); }

STDMETHODIMP CSeekablePositionSeeking::IsUsingTimeFormat(const GUID* format) {
    return CheckMediaTime(format);
}

// Nothing is stored, since media time is the only format that can be selected.
STDMETHODIMP CSeekablePositionSeeking::SetTimeFormat(const GUID* format) { return CheckMediaTime(format); }

STDMETHODIMP CSeekablePositionSeeking::GetDuration(LONGLONG* duration) {
    if (!duration)
        return E_POINTER;
    *duration = ToMediaTime(mPositions->GetDurationSeconds());
    return S_OK;
}

STDMETHODIMP CSeekablePositionSeeking::GetStopPosition(LONGLONG* stop) {
    if (!stop)
        return E_POINTER;
    *stop = ToMediaTime(mPositions->GetStopSeconds());
    return S_OK;
}

STDMETHODIMP CSeekablePositionSeeking::GetCurrentPosition(LONGLONG* current) {
    if (!current)
        return E_POINTER;
    *current = ToMediaTime(mPositions->GetCurrentSeconds());
    return S_OK;
}

STDMETHODIMP CSeekablePositionSeeking::ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) {
    return E_NOTIMPL;
}

STDMETHODIMP CSeekablePositionSeeking::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                                    DWORD stopFlags) {
    bool currentDone = true;
    // The mask strips modifiers such as AM_SEEKING_SeekToKeyFrame before the kind of positioning
    // is tested.
    const DWORD currentPositioning = currentFlags & AM_SEEKING_PositioningBitsMask;
    if (currentPositioning & AM_SEEKING_AbsolutePositioning) {
        if (!current)
            return E_POINTER;
        // 15000000 units become 1.5 s. When the filter refuses the value, OnCurrentChanged is
        // skipped, the stop position is still handled, and the call ends in E_FAIL.
        currentDone = mPositions->SetCurrentSeconds(*current * 1e-7);
        if (currentDone)
            mPositions->OnCurrentChanged();
    } else if (currentPositioning & AM_SEEKING_RelativePositioning) {
        return current ? E_NOTIMPL : E_POINTER;
    }

    bool stopDone = true;
    const DWORD stopPositioning = stopFlags & AM_SEEKING_PositioningBitsMask;
    // The current position has been applied by now, so an error from the stop half does not undo
    // it.
    if (stopPositioning & AM_SEEKING_AbsolutePositioning) {
        if (!stop)
            return E_POINTER;
        stopDone = mPositions->SetStopSeconds(*stop * 1e-7);
    } else if (stopPositioning & AM_SEEKING_RelativePositioning) {
        return stop ? E_NOTIMPL : E_POINTER;
    }
    return currentDone && stopDone ? S_OK : E_FAIL;
}

STDMETHODIMP CSeekablePositionSeeking::GetPositions(LONGLONG* current, LONGLONG* stop) {
    if (!current || !stop)
        return E_POINTER;
    *current = ToMediaTime(mPositions->GetCurrentSeconds());
    *stop = ToMediaTime(mPositions->GetStopSeconds());
    return S_OK;
}

STDMETHODIMP CSeekablePositionSeeking::GetAvailable(LONGLONG* earliest, LONGLONG* latest) {
    if (!earliest || !latest)
        return E_POINTER;
    *earliest = 0;
    *latest = ToMediaTime(mPositions->GetDurationSeconds());
    return S_OK;
}

STDMETHODIMP CSeekablePositionSeeking::SetRate(double) { return E_NOTIMPL; }

STDMETHODIMP CSeekablePositionSeeking::GetRate(double* rate) {
    if (!rate)
        return E_POINTER;
    *rate = 1.0;
    return S_OK;
}

STDMETHODIMP CSeekablePositionSeeking::GetPreroll(LONGLONG*) { return E_NOTIMPL; }

CSeekableSource::CSeekableSource(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* phr)
    : CSource(name, outer, clsid, phr), mSeeking(GetOwner(), this) {}

STDMETHODIMP CSeekableSource::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    // GetInterface adds its reference through mSeeking, which forwards it to the owner, so the
    // caller's pointer keeps the whole filter alive.
    if (riid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(&mSeeking), ppv);
    return CSource::NonDelegatingQueryInterface(riid, ppv);
}

CSeekableFilter::CSeekableFilter(LPCTSTR name, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid, HRESULT* phr)
    : CBaseFilter(name, outer, lock, clsid, phr), mSeeking(GetOwner(), this) {}

STDMETHODIMP CSeekableFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(&mSeeking), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}
