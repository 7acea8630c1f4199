#pragma once

#include "platform/dshowbase/CBaseFilter.h"
#include "platform/dshowbase/CBaseInputPin.h"
#include "platform/dshowbase/CBaseOutputPin.h"
#include "platform/dshowbase/CPullPin.h"
#include "platform/dshowbase/CTransformFilter.h"
#include "platform/dshowbase/DShowBase.h"

class CPullTransformFilter;
class CPullTransformInputPin;

// The pulling engine of the input pin.
class CPullInPin : public CPullPin {
public:
    explicit CPullInPin(CPullTransformInputPin* owner);

    HRESULT DecideAllocator(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props) override;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;
    void OnError(HRESULT hr) override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    // Byte positions times 10^7; the start goes down to a whole buffer.
    HRESULT SeekBytes(REFERENCE_TIME start, REFERENCE_TIME stop);
    // The reader's length rounded up to the alignment, times 10^7.
    HRESULT Length(REFERENCE_TIME* duration);
    IMemAllocator* Allocator() const { return m_pAlloc; }

private:
    CPullTransformInputPin* const mOwner;
    CCritSec mLock;
};

// "In": pulls from an upstream IAsyncReader instead of being pushed to.
class CPullTransformInputPin : public CBaseInputPin {
public:
    CPullTransformInputPin(CPullTransformFilter* filter, HRESULT* phr);

    HRESULT CheckConnect(IPin* pin) override;
    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* pin) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    HRESULT Active() override;
    HRESULT Inactive() override;
    // Starts the pull pin's thread; the filter calls it once it is paused.
    HRESULT StartPulling();

    HRESULT Duration(REFERENCE_TIME* duration) { return mPull.Length(duration); }
    HRESULT Seek(REFERENCE_TIME start, REFERENCE_TIME stop) { return mPull.SeekBytes(start, stop); }
    HRESULT SyncRead(LONGLONG position, LONG length, BYTE* buffer);
    CMediaType& CurrentMediaType() { return m_mt; }

    // From the pull engine.
    HRESULT PulledSample(IMediaSample* sample);
    HRESULT PulledEnd();
    HRESULT PulledBeginFlush();
    HRESULT PulledEndFlush();

private:
    friend class CPullInPin;
    CPullTransformFilter* const mTransform;
    CPullInPin mPull;
};

// "Out": the filter's output types and buffers; seeking goes upstream as
// byte positions for DV streams.
class CPullTransformOutputPin : public CBaseOutputPin, public IMediaSeeking {
public:
    static constexpr DWORD kCapabilities = 63;

    CPullTransformOutputPin(CPullTransformFilter* filter, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT CheckConnect(IPin* pin) override;
    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* pin) override;
    STDMETHODIMP Notify(IBaseFilter* sender, Quality q) override;
    CMediaType& CurrentMediaType() { return m_mt; }

    // IMediaSeeking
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

    // Bytes of one second of the DV input: frames × DIF sequences × 12,000;
    // 0 for any other input or frame geometry.
    double DvBytesPerSecond();

private:
    CPullTransformFilter* const mTransform;
    CCritSec mSeekLock;
    REFERENCE_TIME mStop;
};

// A transform whose input pulls from an IAsyncReader; concrete filters
// supply the types, the buffers and Transform. The state changes are the
// transform's; a pause from stopped then starts the pull.
class CPullTransformFilter : public CTransformFilter {
public:
    CPullTransformFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid);
    ~CPullTransformFilter();

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;
    STDMETHODIMP Pause() override;

    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;
    virtual HRESULT DecideInputBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props) = 0;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    CPullTransformInputPin* InputPin() const { return mInput; }
    CPullTransformOutputPin* OutputPin() const { return mOutput; }

protected:
    friend class CPullTransformInputPin;
    friend class CPullTransformOutputPin;

    bool CreatePins();
    CBaseInputPin* StateInput() const override;
    CBaseOutputPin* StateOutput() const override;

    CPullTransformInputPin* mInput;
    CPullTransformOutputPin* mOutput;
};
