/*
 * Lets a filter offer IMediaSeeking by implementing a few functions in seconds. The source and
 * plain filter classes derive from the position interface and leave its pure functions to their
 * subclasses, so both stay abstract. Each embeds a seeking object built from the filter's owner
 * IUnknown and the filter itself: reference counts and interface queries go to the first, position
 * calls to the second. The seeking object has no lifetime of its own.
 */
#pragma once

#include "platform/dshowbase/CBaseFilter.h"
#include "platform/dshowbase/CSource.h"

// The positions a seekable filter keeps, in seconds.
class ISeekablePositions {
public:
    // Asked again on every duration or available-range query, so a changed value shows at the next
    // call.
    virtual double GetDurationSeconds() = 0;
    virtual double GetCurrentSeconds() = 0;
    virtual double GetStopSeconds() = 0;
    // True when the position was taken.
    virtual bool SetCurrentSeconds(double seconds) = 0;
    virtual bool SetStopSeconds(double seconds) = 0;
    // After a current position was taken.
    virtual void OnCurrentChanged() {}

protected:
    // Protected and not virtual, so a filter cannot be deleted through this interface.
    ~ISeekablePositions() {}
};

// IMediaSeeking in media time over a filter's positions in seconds; it
// lives inside the filter and its IUnknown is the filter's.
class CSeekablePositionSeeking : public IMediaSeeking {
public:
    CSeekablePositionSeeking(IUnknown* owner, ISeekablePositions* positions);
    virtual ~CSeekablePositionSeeking() {}
    // A copy would still point at the first filter's owner and positions.
    CSeekablePositionSeeking(const CSeekablePositionSeeking&) = delete;
    CSeekablePositionSeeking& operator=(const CSeekablePositionSeeking&) = delete;

    // Asking the owner keeps COM identity: a query made on IMediaSeeking reaches the same
    // interfaces as one made on the filter.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        return mOwner->QueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return mOwner->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return mOwner->Release(); }

    STDMETHODIMP GetCapabilities(DWORD* capabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* capabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* format) override;
    STDMETHODIMP QueryPreferredFormat(GUID* format) override;
    STDMETHODIMP GetTimeFormat(GUID* format) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
    STDMETHODIMP SetTimeFormat(const GUID* format) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                   const GUID* sourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                              DWORD stopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

    // Together these bits are 0x3F. CheckCapabilities refuses a bit that is not listed, so a new
    // ability needs its flag here as well as its method.
    static const DWORD kCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards |
                                       AM_SEEKING_CanSeekBackwards | AM_SEEKING_CanGetCurrentPos |
                                       AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;

private:
    // Plain pointers that hold no reference: counting the owner from inside the filter would keep
    // the filter alive for good.
    IUnknown* const mOwner;
    ISeekablePositions* const mPositions;
};

// A push source that answers IMediaSeeking from its positions in seconds.
class CSeekableSource : public CSource, public ISeekablePositions {
public:
    CSeekableSource(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* phr);

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

private:
    // Receives the filter's pointer while the subclass is not yet built, so its constructor may
    // only store the pointer, not call through it.
    CSeekablePositionSeeking mSeeking;
};

// A plain filter that answers IMediaSeeking from its positions in seconds.
class CSeekableFilter : public CBaseFilter, public ISeekablePositions {
public:
    CSeekableFilter(LPCTSTR name, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid, HRESULT* phr);

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

private:
    CSeekablePositionSeeking mSeeking;
};
