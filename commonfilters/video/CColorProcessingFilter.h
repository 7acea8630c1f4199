#pragma once

#include "basicutils/video/CColorFormatList.h"
#include "basicutils/video/CVideoConverter.h"
#include "contracts/FilterInterfaces.h"
#include "platform/dshowbase/CTransformFilter.h"

#include <ocidl.h>

// The transform base of the video filters that convert colour format and
// frame size with the video library's converter. The output offers the
// formats of a format list, ordered after the input's colour; a fixed output
// colour narrows it to one format.
class CColorProcessingFilter : public CTransformFilter,
                               public IVideoOutputColor,
                               public IVideoFormatOptions,
                               public IVideoGreyScale {
public:
    CColorProcessingFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, EColorFormat fixedColor);
    ~CColorProcessingFilter();

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IVideoOutputColor
    STDMETHODIMP SetOutputColor(int color) override;
    STDMETHODIMP GetOutputColor(int* color) override;
    // IVideoFormatOptions
    STDMETHODIMP SetRgbOnly(bool rgbOnly) override;
    STDMETHODIMP GetRgbOnly(bool* rgbOnly) override;
    STDMETHODIMP SetVideoInfo2Types(bool videoInfo2) override;
    STDMETHODIMP GetVideoInfo2Types(bool* videoInfo2) override;
    // IVideoGreyScale
    STDMETHODIMP SetGreyScale(bool grey) override;
    STDMETHODIMP GetGreyScale(bool* grey) override;

    HRESULT CheckInputType(const CMediaType* in) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;

    // Steps of the subclasses, in this order after those of CTransformFilter.
    virtual void CreateConverter() {}
    virtual bool CheckSizes(const CMediaType* in, const CMediaType* out);
    virtual void SetOutputAspect(CMediaType* type);
    virtual void ReadInputGeometry(const CMediaType* type);

    CVideoConverter* GetConverter() const { return mConverter; }

    // The picture aspect a VIDEOINFOHEADER2 output carries for a display aspect ratio.
    static void WritePictureAspect(CMediaType* type, double aspect);

protected:
    void SetInputSetup(const CMediaType* type);
    void SetOutputSetup(const CMediaType* type);
    bool InputConnected() const { return m_pInput && m_pInput->IsConnected(); }

    CVideoConverter* mConverter;
    CColorFormatList mFormats;
    EColorFormat mFixedColor;
};
