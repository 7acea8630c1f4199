#pragma once

#include "basicutils/framework/CPointerList.h"
#include "commonfilters/bases/CPassTime.h"
#include "platform/dshowbase/CTransInPlaceFilter.h"
#include "platform/dshowbase/DShowBase.h"

// One stream of a file a mux writes: where its header goes and where its
// data starts; its samples are appended at Position().
class CMuxStream {
public:
    CMuxStream() : m_HeaderOffset(0), m_DataStart(0), m_DataSize(0) {}
    virtual ~CMuxStream() {}

    LONGLONG Position() const { return m_DataStart + m_DataSize; }

    LONGLONG m_HeaderOffset;
    LONGLONG m_DataStart;
    LONGLONG m_DataSize;
};

class CSimpleMuxFilter;

class CSimpleMuxInputPin : public CTransInPlaceInputPin {
public:
    CSimpleMuxInputPin(CSimpleMuxFilter* filter, HRESULT* phr);

    // The input offers nothing of its own: the output's stream types are
    // no types for the upstream pin.
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** ppEnum) override;
    HRESULT CheckMediaType(const CMediaType* type) override;

private:
    CSimpleMuxFilter* const m_Mux;
};

class CSimpleMuxOutputPin : public CTransInPlaceOutputPin {
public:
    CSimpleMuxOutputPin(CSimpleMuxFilter* filter, HRESULT* phr);

    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** ppEnum) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType* type) override;

    // The first type the upstream pin offers that pairs with the type.
    bool FindMatchingType(const AM_MEDIA_TYPE* type, CMediaType& match);

private:
    CSimpleMuxFilter* const m_Mux;
};

// An in-place filter that turns an audio stream into the bytes of a file:
// every sample goes downstream unchanged but stamped with the byte range it
// takes in the file, and the header is written through the downstream pin's
// IStream when streaming stops.
class CSimpleMuxFilter : public CTransInPlaceFilter {
public:
    CSimpleMuxFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, HRESULT* phr);
    ~CSimpleMuxFilter();

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    CBasePin* GetPin(int n) override;

    HRESULT Transform(IMediaSample*) override { return S_OK; }
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* pin) override;
    // A failed header write fails the stop with its error; the filter stops
    // all the same.
    STDMETHODIMP Stop() override;
    HRESULT StartStreaming() override;
    HRESULT StopStreaming() override;
    HRESULT Receive(IMediaSample* sample) override;

    virtual void MakeOutputType(AM_MEDIA_TYPE* type) = 0;
    virtual bool IsSameType(const AM_MEDIA_TYPE* a, const AM_MEDIA_TYPE* b) = 0;
    // The stream the next sample of that many bytes goes to, or null.
    virtual CMuxStream* GetStream(ULONG bytes);
    // The first failure of the streams' headers.
    virtual HRESULT WriteHeaders();
    virtual HRESULT WriteHeader(CMuxStream* stream, IStream* output);
    virtual void DeleteStreams();

    CSimpleMuxInputPin* MuxInput() const { return static_cast<CSimpleMuxInputPin*>(m_pInput); }
    CSimpleMuxOutputPin* MuxOutput() const { return static_cast<CSimpleMuxOutputPin*>(m_pOutput); }

protected:
    CMuxStream* StreamAt(int index) const { return static_cast<CMuxStream*>(m_Streams.GetAt(index)); }
    int StreamCount() const { return m_Streams.GetItemCount(); }
    void AddStream(CMuxStream* stream) { m_Streams.Add(stream); }

    CPassTime m_PassTime;

private:
    CCritSec m_QueryLock;
    CPointerList m_Streams;
};

// Both muxes pair types by subtype and the WAVEFORMATEX rate, channels and
// byte rate; their output is the input type as a byte stream.
class CAudioMuxFilter : public CSimpleMuxFilter {
public:
    using CSimpleMuxFilter::CSimpleMuxFilter;
    void MakeOutputType(AM_MEDIA_TYPE* type) override;
    bool IsSameType(const AM_MEDIA_TYPE* a, const AM_MEDIA_TYPE* b) override;
};

// MPEG layer-3 audio written as it comes: the file is the samples.
class CMp3MuxFilter : public CAudioMuxFilter {
public:
    CMp3MuxFilter(LPUNKNOWN outer, HRESULT* phr);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    HRESULT CheckInputType(const CMediaType* type) override;
};

// A RIFF/WAVE file: the format block of the input as connected, then the
// samples; sizes are written at the end of each run, and a header the
// writer refuses fails the stop.
class CWavMuxFilter : public CAudioMuxFilter {
public:
    // "RIFF", size, "WAVE", "fmt ", format size, then "data" and its size.
    static constexpr ULONG kHeaderBytes = 28;

    CWavMuxFilter(LPUNKNOWN outer, HRESULT* phr);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);
    HRESULT CheckInputType(const CMediaType* type) override;
    CMuxStream* GetStream(ULONG bytes) override;
    HRESULT WriteHeader(CMuxStream* stream, IStream* output) override;
};
