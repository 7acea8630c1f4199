#pragma once

#include "basicutils/framework/CHandle.h"
#include "commonfilters/bases/CFedSourceStream.h"
#include "platform/dshowbase/CAMEvent.h"
#include "platform/dshowbase/CBaseInputPin.h"
#include "platform/dshowbase/CSource.h"
#include "platform/dshowbase/DShowBase.h"

#include <deque>

class CDoubleBufferFilter;

// Delivers the queued copies from its own thread.
class CDoubleBufferOutPin : public CFedSourceStream {
public:
    // The input backs off while more than this many copies wait...
    static constexpr size_t kQueueLimit = 30;
    // ...for at most this many waits of this many milliseconds.
    static constexpr int kBackOffWaits = 4;
    static constexpr DWORD kBackOffMs = 50;
    static constexpr DWORD kFillWaitMs = 600;

    CDoubleBufferOutPin(HRESULT* phr, CDoubleBufferFilter* filter);
    ~CDoubleBufferOutPin();

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** ppEnum) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT CompleteConnect(IPin* pin) override;

    // The input side.
    void Queue(IMediaSample* sample);
    void SetEnd();
    void SetRunning(bool running);
    void KeepAllocator(IMemAllocator* allocator);
    IMemAllocator* SharedAllocator() const { return mSharedAllocator; }
    size_t QueuedCount();

protected:
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnThreadStartPlay() override;
    bool HasEnded() override;

private:
    CDoubleBufferFilter* const mBuffer;
    std::deque<CTimedData*> mQueue;
    std::deque<CTimedData*> mFree;
    volatile bool mRunning;
    volatile bool mEnd;
    // Unnamed: every filter has its own.
    CAMEvent mReceiveEvent;
    IMemAllocator* mSharedAllocator;
    IUnknown* mPosition;
};

// Copies what it receives into the output pin's queue and returns at once.
class CDoubleBufferInPin : public CBaseInputPin {
public:
    CDoubleBufferInPin(HRESULT* phr, CDoubleBufferFilter* filter);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT CompleteConnect(IPin* pin) override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** ppEnum) override;
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;

private:
    CDoubleBufferFilter* const mBuffer;
};

// Decouples the thread that feeds a stream from the one that delivers it.
class CDoubleBufferFilter : public CSource {
public:
    CDoubleBufferFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CDoubleBufferFilter();
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);

    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override;
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
    STDMETHODIMP Stop() override;

    HRESULT CompleteConnect(PIN_DIRECTION direction);
    CDoubleBufferInPin* Input();
    CDoubleBufferOutPin* Output() const { return mOutput; }
    CCritSec* Lock() { return &m_cStateLock; }

private:
    CDoubleBufferInPin* mInput;
    CDoubleBufferOutPin* mOutput;
};
