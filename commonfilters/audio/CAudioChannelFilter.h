#pragma once

#include "commonfilters/audio/CStereoDownMixer.h"
#include "platform/dshowbase/DShowBase.h"

// Turns PCM of any channel count into stereo PCM of the same rate and width,
// with weights chosen from the input's speaker layout; a decoder's 32-bit
// float samples become 16-bit stereo PCM. An input sample whose
// stereo output does not fit one output buffer (one second) is delivered in
// several output samples, each carrying its share of the input's time.
class CAudioChannelFilter : public CTransformFilter {
public:
    CAudioChannelFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* result);

    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;
    HRESULT Receive(IMediaSample* sample) override;

    const CStereoDownMixer& GetMixer() const { return mMixer; }

private:
    void Configure(const AM_MEDIA_TYPE& type);

    CStereoDownMixer mMixer;
};
