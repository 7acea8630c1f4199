/*
 * Lets callers set a video converter's geometry and the picture aspect of the output type through
 * COM interfaces. The geometry calls all pass through Set or Get, which apply a member function
 * pointer to the converter owned by the colour processing base. CreateConverter has to run first,
 * because there is nothing to hold the geometry before that. The aspect is kept in the filter
 * itself and is written into a media type when SetOutputAspect is called with one.
 */
#include "commonfilters/video/CVideoScalerFilter.h"

#include "commonfilters/video/CColorConverterFilter.h"

#include <new>

// The aspect starts at 0.0, which stands for no aspect given.
CVideoScalerFilter::CVideoScalerFilter(LPUNKNOWN outer, HRESULT*)
    : CColorProcessingFilter(TEXT("Selvane Video Scaler"), outer, CLSID_SelvaneVideoScaler, kColorUnknown),
      mOutputAspect(0.0) {}

CUnknown* CALLBACK CVideoScalerFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    return CreateColorProcessingFilter<CVideoScalerFilter>(outer, phr);
}

// Each cast selects the base subobject for the requested interface, since the filter inherits
// several; other ids go on to the base class.
STDMETHODIMP CVideoScalerFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IVideoSpecify)
        return GetInterface(static_cast<IVideoSpecify*>(this), ppv);
    if (riid == IID_IVideoOutputAspect)
        return GetInterface(static_cast<IVideoOutputAspect*>(this), ppv);
    if (riid == IID_ISpecifyPropertyPages)
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    return CColorProcessingFilter::NonDelegatingQueryInterface(riid, ppv);
}

void CVideoScalerFilter::CreateConverter() {
    // An existing converter is kept, and its settings with it. A failed allocation leaves the
    // pointer null, a state that Set and Get check for.
    if (!mConverter)
        mConverter = new (std::nothrow) CVideoConverter();
}

// Before a converter exists the value is dropped, yet the caller still gets S_OK.
HRESULT CVideoScalerFilter::Set(Setter setter, unsigned short v) {
    if (mConverter)
        (mConverter->*setter)(v);
    return S_OK;
}

// Without a converter the answer is 0, so a 0 does not prove that the value was set.
HRESULT CVideoScalerFilter::Get(Getter getter, unsigned short* v) {
    if (!v)
        return E_POINTER;
    *v = mConverter ? (mConverter->*getter)() : 0;
    return S_OK;
}

// WORD is an unsigned short, so the converter's methods match the Setter and Getter pointer types
// without casts.
STDMETHODIMP CVideoScalerFilter::SetInputX(unsigned short v) { return Set(&CVideoConverter::SetInputX, v); }
STDMETHODIMP CVideoScalerFilter::SetInputY(unsigned short v) { return Set(&CVideoConverter::SetInputY, v); }
STDMETHODIMP CVideoScalerFilter::SetInputWidth(unsigned short v) {
    return Set(&CVideoConverter::SetInputWidth, v);
}
STDMETHODIMP CVideoScalerFilter::SetInputHeight(unsigned short v) {
    return Set(&CVideoConverter::SetInputHeight, v);
}
STDMETHODIMP CVideoScalerFilter::SetOutputX(unsigned short v) { return Set(&CVideoConverter::SetOutputX, v); }
STDMETHODIMP CVideoScalerFilter::SetOutputY(unsigned short v) { return Set(&CVideoConverter::SetOutputY, v); }
STDMETHODIMP CVideoScalerFilter::SetOutputWidth(unsigned short v) {
    return Set(&CVideoConverter::SetOutputWidth, v);
}
STDMETHODIMP CVideoScalerFilter::SetOutputHeight(unsigned short v) {
    return Set(&CVideoConverter::SetOutputHeight, v);
}
// The target is the size of the whole output image; the output values above describe the area
// within it.
STDMETHODIMP CVideoScalerFilter::SetTargetWidth(unsigned short v) {
    return Set(&CVideoConverter::SetTargetWidth, v);
}
STDMETHODIMP CVideoScalerFilter::SetTargetHeight(unsigned short v) {
    return Set(&CVideoConverter::SetTargetHeight, v);
}
STDMETHODIMP CVideoScalerFilter::GetInputX(unsigned short* v) { return Get(&CVideoConverter::GetInputX, v); }
STDMETHODIMP CVideoScalerFilter::GetInputY(unsigned short* v) { return Get(&CVideoConverter::GetInputY, v); }
STDMETHODIMP CVideoScalerFilter::GetInputWidth(unsigned short* v) {
    return Get(&CVideoConverter::GetInputWidth, v);
}
STDMETHODIMP CVideoScalerFilter::GetInputHeight(unsigned short* v) {
    return Get(&CVideoConverter::GetInputHeight, v);
}
STDMETHODIMP CVideoScalerFilter::GetOutputX(unsigned short* v) {
    return Get(&CVideoConverter::GetOutputX, v);
}
STDMETHODIMP CVideoScalerFilter::GetOutputY(unsigned short* v) {
    return Get(&CVideoConverter::GetOutputY, v);
}
STDMETHODIMP CVideoScalerFilter::GetOutputWidth(unsigned short* v) {
    return Get(&CVideoConverter::GetOutputWidth, v);
}
STDMETHODIMP CVideoScalerFilter::GetOutputHeight(unsigned short* v) {
    return Get(&CVideoConverter::GetOutputHeight, v);
}
STDMETHODIMP CVideoScalerFilter::GetTargetWidth(unsigned short* v) {
    return Get(&CVideoConverter::GetTargetWidth, v);
}
STDMETHODIMP CVideoScalerFilter::GetTargetHeight(unsigned short* v) {
    return Get(&CVideoConverter::GetTargetHeight, v);
}

STDMETHODIMP CVideoScalerFilter::SetOutputAspect(double aspect) {
    mOutputAspect = aspect;
    // Of the two common video headers only VIDEOINFOHEADER2 has picture aspect fields, so that
    // format is allowed exactly while an aspect is set.
    mFormats.SetAllowVideoInfo2(aspect != 0.0);
    return S_OK;
}

STDMETHODIMP CVideoScalerFilter::GetOutputAspect(double* aspect) {
    // A null pointer is skipped and still gives S_OK, unlike Get, which returns E_POINTER.
    if (aspect)
        *aspect = mOutputAspect;
    return S_OK;
}

STDMETHODIMP CVideoScalerFilter::GetPages(CAUUID* pages) {
    if (!pages)
        return E_POINTER;
    // COM convention: the array comes from the task allocator and the caller frees it with
    // CoTaskMemFree.
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(2 * sizeof(GUID)));
    if (!pages->pElems) {
        // The count is cleared too, so the caller does not walk an array that was not allocated.
        pages->cElems = 0;
        return E_OUTOFMEMORY;
    }
    pages->cElems = 2;
    pages->pElems[0] = CLSID_VideoColorPropertyPage;
    pages->pElems[1] = CLSID_VideoSpecifyPropertyPage;
    return S_OK;
}

// With the aspect at 0.0 the type is left as it came.
void CVideoScalerFilter::SetOutputAspect(CMediaType* type) {
    if (mOutputAspect != 0.0)
        WritePictureAspect(type, mOutputAspect);
}
