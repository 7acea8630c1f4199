#pragma once

#include "commonfilters/audio/CAcmPcmConverter.h"
#include "platform/dshowbase/DShowBase.h"

// Converts PCM to the rate, channel count and width its output is connected
// with, through the Audio Compression Manager. A sample the converter fails
// on is not delivered.
class CAudioResamplerFilter : public CTransformFilter {
public:
    enum { kOutputTypeCount = 60 };

    CAudioResamplerFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* result);

    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;
    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT StopStreaming() override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;

private:
    void SetFormat(PIN_DIRECTION direction, const AM_MEDIA_TYPE& type);

    CAcmPcmConverter mConverter;
};
