#pragma once

#include "contracts/FilterInterfaces.h"
#include "platform/dshowbase/CSource.h"
#include "platform/dshowbase/DShowBase.h"

// Sources with which the codec testers find which uncompressed formats an
// encoder takes: each offers a fixed list of types and, when run, pushes
// buffers of the agreed size (no content, no times) as fast as they go.

class CAudioTestPin : public CSourceStream {
public:
    // Rates by type index / 4; channels and bits by index % 4.
    static constexpr int kAudioTypeCount = 36;

    CAudioTestPin(HRESULT* phr, CSource* filter);

    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

protected:
    HRESULT FillBuffer(IMediaSample* sample) override;
};

class CVideoTestPin : public CSourceStream, public ITestSource {
public:
    static constexpr int kStandardSizeCount = 16;
    static constexpr int kOddSizeCount = 7;
    // 15 frames a second.
    static constexpr REFERENCE_TIME kFrameTime = 666666;

    CVideoTestPin(HRESULT* phr, CSource* filter);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP SetStandardSizes(BOOL standard) override;

    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

protected:
    HRESULT FillBuffer(IMediaSample* sample) override;

private:
    volatile bool m_StandardSizes;
};

class CAudioTestFilter : public CSource {
public:
    CAudioTestFilter(LPUNKNOWN outer, HRESULT* phr);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);
};

class CVideoTestFilter : public CSource {
public:
    CVideoTestFilter(LPUNKNOWN outer, HRESULT* phr);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);

    // ITestSource is the pin's.
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

private:
    CVideoTestPin* m_Pin;
};
