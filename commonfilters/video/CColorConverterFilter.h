#pragma once

#include "basicutils/video/CAutoVideoConverter.h"
#include "commonfilters/video/CColorProcessingFilter.h"

#include <new>

// The Color Converter: converts to the offered colour formats and fits the
// picture to the target size by the display aspect ratios (letterbox by
// default). Its two siblings differ only in the colour they are fixed to.
class CColorConverterFilter : public CColorProcessingFilter,
                              public IVideoScaling,
                              public ISpecifyPropertyPages {
public:
    CColorConverterFilter(LPUNKNOWN outer, HRESULT* phr);

    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IVideoScaling
    STDMETHODIMP SetAutomaticSize(bool automatic) override;
    STDMETHODIMP SetOutputWidth(unsigned short width) override;
    STDMETHODIMP SetOutputHeight(unsigned short height) override;
    STDMETHODIMP SetAutomaticInputAspect(bool automatic) override;
    STDMETHODIMP SetAutomaticOutputAspect(bool automatic) override;
    STDMETHODIMP SetInputAspect(double aspect) override;
    STDMETHODIMP SetOutputAspect(double aspect) override;
    STDMETHODIMP SetFitMode(int mode) override;
    STDMETHODIMP GetAutomaticSize(bool* automatic) override;
    STDMETHODIMP GetOutputWidth(unsigned short* width) override;
    STDMETHODIMP GetOutputHeight(unsigned short* height) override;
    STDMETHODIMP GetAutomaticInputAspect(bool* automatic) override;
    STDMETHODIMP GetAutomaticOutputAspect(bool* automatic) override;
    STDMETHODIMP GetInputAspect(double* aspect) override;
    STDMETHODIMP GetOutputAspect(double* aspect) override;
    STDMETHODIMP GetFitMode(int* mode) override;

    // ISpecifyPropertyPages
    STDMETHODIMP GetPages(CAUUID* pages) override;

    void CreateConverter() override;
    bool CheckSizes(const CMediaType* in, const CMediaType* out) override;
    void SetOutputAspect(CMediaType* type) override;
    void ReadInputGeometry(const CMediaType* type) override;

protected:
    CColorConverterFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, EColorFormat fixedColor);

    CAutoVideoConverter* AutoConverter() const { return static_cast<CAutoVideoConverter*>(mConverter); }
    void RereadInputGeometry();

    bool mAutomaticSize;
    bool mAutomaticInputAspect;
    bool mAutomaticOutputAspect;
};

// Fixed to RGB24 output.
class CRgb24ConverterFilter : public CColorConverterFilter {
public:
    CRgb24ConverterFilter(LPUNKNOWN outer, HRESULT* phr);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);
};

// Fixed to UYVY output.
class CUyvyConverterFilter : public CColorConverterFilter {
public:
    CUyvyConverterFilter(LPUNKNOWN outer, HRESULT* phr);
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);
};

// The creation step every colour processing filter shares: construct, then
// give it its converter.
template <typename T> CUnknown* CreateColorProcessingFilter(LPUNKNOWN outer, HRESULT* phr) {
    T* filter = new (std::nothrow) T(outer, phr);
    if (!filter) {
        if (phr)
            *phr = E_OUTOFMEMORY;
        return nullptr;
    }
    filter->CreateConverter();
    if (!filter->GetConverter() && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}
