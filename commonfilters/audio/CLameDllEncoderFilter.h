#pragma once

#include "basicutils/framework/CPointerList.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/codecs/CLameDll.h"
#include "platform/dshowbase/CTransformFilter.h"
#include "platform/dshowbase/DShowBase.h"

class CLameDllEncoderFilter;

// Offers the encoder's output types before the input is connected.
class CSimAudioEncoderOutputPin : public CTransformOutputPin {
public:
    CSimAudioEncoderOutputPin(CLameDllEncoderFilter* filter, HRESULT* phr);
    HRESULT GetMediaType(int position, CMediaType* type) override;

private:
    CLameDllEncoderFilter* const m_Encoder;
};

// Encodes 16-bit PCM into MPEG layer-3 audio through the LAME library,
// loaded at run time from the path the engine gives.
class CLameDllEncoderFilter : public CTransformFilter, public ILameDllPath {
public:
    // One output format: rate, channels and kbit/s.
    struct SOutputFormat {
        ULONG rate;
        ULONG channels;
        ULONG bitrate;
    };
    static constexpr int kRateCount = 8;
    static constexpr int kFormatCount = 85;
    static constexpr WORD kMp3CodecDelay = 1393;

    CLameDllEncoderFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CLameDllEncoderFilter();
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP SetDllPath(const char* path) override;

    CBasePin* GetPin(int n) override;

    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;
    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT StartStreaming() override;
    HRESULT StopStreaming() override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;
    HRESULT EndOfStream() override;

    // The MPEG layer-3 type of one output format.
    static void MakeMp3Type(const SOutputFormat& format, CMediaType* type);

private:
    void BuildFormats();
    void TakeOutputType(const AM_MEDIA_TYPE* type);
    HRESULT DeliverTail(const BYTE* bytes, DWORD length);

    CLameDll m_Lame;
    // The first list owns every entry; the others hold those of one rate.
    CPointerList m_Formats;
    CPointerList m_FormatsByRate[kRateCount];
    // The last input sample's times and flags, for the bytes of the end.
    AM_SAMPLE2_PROPERTIES m_LastInput;
    bool m_HasLastInput;
};
