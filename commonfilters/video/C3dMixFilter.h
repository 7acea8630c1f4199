/*
 * Declares a DirectShow filter with two input pins and one output pin that mixes a stereo pair.
 * The pins are friends of the filter and work on its state directly: the inputs store samples and
 * end flags there, and the output's thread consumes them. Upstream threads and the output thread
 * meet only in that shared state, through two locks and one event.
 */
#pragma once

#include "basicutils/video/CColorFormatList.h"
#include "commonfilters/bases/CFedSourceStream.h"
#include "commonfilters/video/CStereoPairConverter.h"
#include "contracts/FilterInterfaces.h"
#include "platform/dshowbase/CAMEvent.h"
#include "platform/dshowbase/CBaseInputPin.h"
#include "platform/dshowbase/CSource.h"
#include "platform/dshowbase/DShowBase.h"

class C3dMixFilter;

// One side of the stereo pair: holds its latest sample for the mix.
class CVieoInputPin : public CBaseInputPin {
public:
    CVieoInputPin(LPCWSTR name, int index, C3dMixFilter* filter, HRESULT* phr);
    ~CVieoInputPin();

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;

private:
    C3dMixFilter* const mMixer;
    const int mIndex;
};

// Combines one left and one right sample into each anaglyph frame from
// its own thread; times come from the left side, counted from zero.
class C3dMixOutPin : public CFedSourceStream {
public:
    // Half a second in units of 100 ns. It only fills the offered type; frames carry the left
    // samples' times.
    static constexpr REFERENCE_TIME kFrameTime = 5000000;

    C3dMixOutPin(HRESULT* phr, C3dMixFilter* filter);

    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

protected:
    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT OnThreadStartPlay() override;
    bool HasEnded() override;
    void OnStopped() override;

private:
    void ConfigureOutput(const AM_MEDIA_TYPE* type);

    C3dMixFilter* const mMixer;
    // The previous frame's stop time on the left side's clock, before the shift to zero; 0 until a
    // frame has been made.
    REFERENCE_TIME mLastEnd;
    REFERENCE_TIME mFirstStart;
    LONGLONG mFirstMediaStart;
};

class C3dMixFilter : public CSource, public I3dMixer {
public:
    // How long a side waits for its partner, and the output for either.
    static constexpr DWORD kPartnerWaitMs = 30;
    static constexpr int kOutputWaits = 3;

    C3dMixFilter(LPUNKNOWN outer, HRESULT* phr);
    ~C3dMixFilter();
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP SetMixMode(int mode) override;
    STDMETHODIMP GetMixMode(int* mode) override;
    STDMETHODIMP SetGreyAnaglyph(int grey) override;
    STDMETHODIMP GetGreyAnaglyph(int* grey) override;
    STDMETHODIMP SetAnaglyphFilter(int filter) override;
    STDMETHODIMP GetAnaglyphFilter(int* filter) override;

    // Pins 0 and 1 are the inputs, pin 2 the output.
    int GetPinCount() override { return 3; }
    CBasePin* GetPin(int n) override;
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;

private:
    friend class CVieoInputPin;
    friend class C3dMixOutPin;

    CVieoInputPin* Input(int index);
    // Blocks for up to kPartnerWaitMs if the other side has no sample yet.
    void Hold(int index, IMediaSample* sample);
    void SetEnd(int index);
    void SetRunning(bool running);
    void ReleasePending();

    // Guards mPending; must not be held while waiting on mReceiveEvent.
    CCritSec mSampleLock;
    // Guards the converter against setup changes during a conversion.
    CCritSec mConversionLock;
    CStereoPairConverter mConverter;
    CColorFormatList mFormats;
    CVieoInputPin* mInputs[2];
    C3dMixOutPin* mOutput;
    // The newest unmixed sample of each side, or null; a filled slot owns a reference.
    IMediaSample* mPending[2];
    volatile bool mRunning;
    volatile bool mEnd[2];
    // Unnamed: every filter has its own.
    CAMEvent mReceiveEvent;
};
