/*
 * Declares a colour processing filter that opens its converter's geometry to callers through
 * IVideoSpecify and its picture aspect through IVideoOutputAspect. Two private helpers do the work
 * of all the geometry methods, taking the converter method to call as a pointer.
 */
#pragma once

#include "commonfilters/video/CColorProcessingFilter.h"

// The colour processing filter whose geometry is all given from outside:
// the input area (a crop), the output area and the image size.
class CVideoScalerFilter : public CColorProcessingFilter,
                           public IVideoSpecify,
                           public IVideoOutputAspect,
                           public ISpecifyPropertyPages {
public:
    CVideoScalerFilter(LPUNKNOWN outer, HRESULT* phr);

    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);

    // Supplies the IUnknown methods that the several interface bases all require, delegating to
    // the outer object.
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IVideoSpecify
    STDMETHODIMP SetInputX(unsigned short v) override;
    STDMETHODIMP SetInputY(unsigned short v) override;
    // The input position and size together select the crop of the source picture.
    STDMETHODIMP SetInputWidth(unsigned short v) override;
    STDMETHODIMP SetInputHeight(unsigned short v) override;
    STDMETHODIMP SetOutputX(unsigned short v) override;
    STDMETHODIMP SetOutputY(unsigned short v) override;
    STDMETHODIMP SetOutputWidth(unsigned short v) override;
    STDMETHODIMP SetOutputHeight(unsigned short v) override;
    STDMETHODIMP SetTargetWidth(unsigned short v) override;
    STDMETHODIMP SetTargetHeight(unsigned short v) override;
    STDMETHODIMP GetInputX(unsigned short* v) override;
    STDMETHODIMP GetInputY(unsigned short* v) override;
    STDMETHODIMP GetInputWidth(unsigned short* v) override;
    STDMETHODIMP GetInputHeight(unsigned short* v) override;
    STDMETHODIMP GetOutputX(unsigned short* v) override;
    STDMETHODIMP GetOutputY(unsigned short* v) override;
    STDMETHODIMP GetOutputWidth(unsigned short* v) override;
    STDMETHODIMP GetOutputHeight(unsigned short* v) override;
    STDMETHODIMP GetTargetWidth(unsigned short* v) override;
    STDMETHODIMP GetTargetHeight(unsigned short* v) override;

    // IVideoOutputAspect
    STDMETHODIMP SetOutputAspect(double aspect) override;
    STDMETHODIMP GetOutputAspect(double* aspect) override;

    // ISpecifyPropertyPages
    STDMETHODIMP GetPages(CAUUID* pages) override;

    // Can be called repeatedly; only a call that finds no converter creates one.
    void CreateConverter() override;
    // Shares its name with the interface method and is told apart by its argument. A literal 0
    // would fit both, so write 0.0 to clear the aspect.
    void SetOutputAspect(CMediaType* type) override;

private:
    typedef void (CVideoConverter::*Setter)(WORD);
    typedef WORD (CVideoConverter::*Getter)() const;
    // Both helpers cope with a converter that does not exist yet.
    HRESULT Set(Setter setter, unsigned short v);
    HRESULT Get(Getter getter, unsigned short* v);

    // Width to height ratio of the picture; 0.0 means none is written.
    double mOutputAspect;
};
