#pragma once

#include "commonfilters/video/CFrameEncoder.h"
#include "contracts/FilterInterfaces.h"
#include "platform/dshowbase/CTransformFilter.h"
#include "platform/dshowbase/DShowBase.h"

#include <vector>

// Turns every video frame into one complete image file in one sample.
class CImageEncoderFilter : public CTransformFilter, public IImageQuality {
public:
    CImageEncoderFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, int imageType, const GUID& subtype);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP SetQuality(BYTE quality) override;
    STDMETHODIMP GetQuality(BYTE* quality) override;

    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;

private:
    void SetUpEncoder(const AM_MEDIA_TYPE* type);
    // The target rectangle's rows, packed at the encoder's row size when the
    // input's rows are wider (a wider bitmap or a cropped target).
    const BYTE* PackedFrame(const BYTE* pixels, LONG length, LONG& packedLength);

    const GUID m_Subtype;
    CFrameEncoder m_Encoder;
    CCritSec m_EncoderLock;
    // Where the target rectangle lies in the input rows.
    DWORD m_SourceStride;
    DWORD m_SourceRows;
    LONG m_Left, m_Top;
    bool m_BottomUp;
    std::vector<BYTE> m_Packed;
};

class CBmpEncoderFilter : public CImageEncoderFilter {
public:
    CBmpEncoderFilter(LPUNKNOWN outer, HRESULT* phr);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);
};

class CGifEncoderFilter : public CImageEncoderFilter {
public:
    CGifEncoderFilter(LPUNKNOWN outer, HRESULT* phr);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);
};

class CJpgEncoderFilter : public CImageEncoderFilter {
public:
    CJpgEncoderFilter(LPUNKNOWN outer, HRESULT* phr);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);
};
