/*
 * Lets a client choose the output size, the aspect ratios and the fit mode of a color converting
 * filter, or have size and aspects follow the input. Three automatic flags decide which values
 * ReadInputGeometry copies from the input type into the converter and which ones the setters may
 * change. CheckSizes then accepts only output types of the resulting size. Two subclasses differ
 * from the general filter just in name, class id and fixed color.
 */
#include "commonfilters/video/CColorConverterFilter.h"

#include "graphengine/mediatypes/UDirectShowUtils.h"

#include <dvdmedia.h>
#include <uuids.h>

#include <new>

CColorConverterFilter::CColorConverterFilter(LPUNKNOWN outer, HRESULT* phr)
    : CColorConverterFilter(TEXT("Selvane Color Converter"), outer, CLSID_SelvaneColorConverter,
                            kColorUnknown) {
    (void)phr;
}

// All three flags start as automatic, so the size and aspect setters have no effect until a client
// turns the matching flag off.
CColorConverterFilter::CColorConverterFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid,
                                             EColorFormat fixedColor)
    : CColorProcessingFilter(name, outer, clsid, fixedColor), mAutomaticSize(true),
      mAutomaticInputAspect(true), mAutomaticOutputAspect(true) {}

CUnknown* CALLBACK CColorConverterFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    return CreateColorProcessingFilter<CColorConverterFilter>(outer, phr);
}

CRgb24ConverterFilter::CRgb24ConverterFilter(LPUNKNOWN outer, HRESULT*)
    : CColorConverterFilter(TEXT("Selvane RGB24 Converter"), outer, CLSID_SelvaneRgb24Converter,
                            kColorRgb24) {}

CUnknown* CALLBACK CRgb24ConverterFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    return CreateColorProcessingFilter<CRgb24ConverterFilter>(outer, phr);
}

CUyvyConverterFilter::CUyvyConverterFilter(LPUNKNOWN outer, HRESULT*)
    : CColorConverterFilter(TEXT("Selvane UYVY Converter"), outer, CLSID_SelvaneUyvyConverter, kColorUyvy) {}

CUnknown* CALLBACK CUyvyConverterFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    return CreateColorProcessingFilter<CUyvyConverterFilter>(outer, phr);
}

// The casts pick the right base of the object: each interface has its own pointer, and a plain
// this would not lead to its methods.
STDMETHODIMP CColorConverterFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IVideoScaling)
        return GetInterface(static_cast<IVideoScaling*>(this), ppv);
    if (riid == IID_ISpecifyPropertyPages)
        return GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    return CColorProcessingFilter::NonDelegatingQueryInterface(riid, ppv);
}

// Keeps a converter that already exists, along with its settings. If the allocation fails the
// pointer stays null, which is why the other methods test it before use.
void CColorConverterFilter::CreateConverter() {
    if (!mConverter)
        mConverter = new (std::nothrow) CAutoVideoConverter();
}

// Lets a flag switched to automatic take effect on a connection already made. Without a connected
// input there is no type to read and nothing changes.
void CColorConverterFilter::RereadInputGeometry() {
    if (InputConnected())
        ReadInputGeometry(&m_pInput->CurrentMediaType());
}

// Turning the flag off keeps the size last taken from the input as the target until a new one is
// set.
STDMETHODIMP CColorConverterFilter::SetAutomaticSize(bool automatic) {
    mAutomaticSize = automatic;
    if (automatic)
        RereadInputGeometry();
    return S_OK;
}

// Ignored in automatic mode, yet still answered with S_OK, so a client must call
// SetAutomaticSize(false) first and can read the result back with GetOutputWidth.
STDMETHODIMP CColorConverterFilter::SetOutputWidth(unsigned short width) {
    if (!mAutomaticSize && mConverter)
        mConverter->SetTargetWidth(width);
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::SetOutputHeight(unsigned short height) {
    if (!mAutomaticSize && mConverter)
        mConverter->SetTargetHeight(height);
    return S_OK;
}

// The reread goes through the whole input type, so it also refreshes the size and the output
// aspect where those are automatic.
STDMETHODIMP CColorConverterFilter::SetAutomaticInputAspect(bool automatic) {
    mAutomaticInputAspect = automatic;
    if (automatic)
        RereadInputGeometry();
    return S_OK;
}

// Automatic here means equal to the converter's input aspect, not to the shape of the output size.
STDMETHODIMP CColorConverterFilter::SetAutomaticOutputAspect(bool automatic) {
    mAutomaticOutputAspect = automatic;
    if (automatic)
        RereadInputGeometry();
    return S_OK;
}

// Takes effect only with the automatic input aspect off. An automatic output aspect picks the new
// value up at the next reread of the input type.
STDMETHODIMP CColorConverterFilter::SetInputAspect(double aspect) {
    if (!mAutomaticInputAspect && mConverter)
        AutoConverter()->SetInputAspectRatio(aspect);
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::SetOutputAspect(double aspect) {
    if (!mAutomaticOutputAspect && mConverter)
        AutoConverter()->SetOutputAspectRatio(aspect);
    return S_OK;
}

// Has no automatic counterpart, so it applies whatever the three flags say.
STDMETHODIMP CColorConverterFilter::SetFitMode(int mode) {
    if (mConverter)
        AutoConverter()->SetVideoScaling(static_cast<TVideoScaling>(mode));
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::GetAutomaticSize(bool* automatic) {
    if (!automatic)
        return E_POINTER;
    *automatic = mAutomaticSize;
    return S_OK;
}

// Reports the converter's target in both modes, so in automatic mode it gives the size taken from
// the input; 0 means there is no converter.
STDMETHODIMP CColorConverterFilter::GetOutputWidth(unsigned short* width) {
    if (!width)
        return E_POINTER;
    *width = mConverter ? mConverter->GetTargetWidth() : 0;
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::GetOutputHeight(unsigned short* height) {
    if (!height)
        return E_POINTER;
    *height = mConverter ? mConverter->GetTargetHeight() : 0;
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::GetAutomaticInputAspect(bool* automatic) {
    if (!automatic)
        return E_POINTER;
    *automatic = mAutomaticInputAspect;
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::GetAutomaticOutputAspect(bool* automatic) {
    if (!automatic)
        return E_POINTER;
    *automatic = mAutomaticOutputAspect;
    return S_OK;
}

// 0.0 stands for a missing converter.
STDMETHODIMP CColorConverterFilter::GetInputAspect(double* aspect) {
    if (!aspect)
        return E_POINTER;
    *aspect = mConverter ? AutoConverter()->GetInputAspectRatio() : 0.0;
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::GetOutputAspect(double* aspect) {
    if (!aspect)
        return E_POINTER;
    *aspect = mConverter ? AutoConverter()->GetOutputAspectRatio() : 0.0;
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::GetFitMode(int* mode) {
    if (!mode)
        return E_POINTER;
    *mode = mConverter ? AutoConverter()->GetVideoScaling() : 0;
    return S_OK;
}

STDMETHODIMP CColorConverterFilter::GetPages(CAUUID* pages) {
    if (!pages)
        return E_POINTER;
    static const GUID* const kPages[] = {&CLSID_VideoColorPropertyPage, &CLSID_VideoScalingPropertyPage,
                                         &CLSID_VideoSizePropertyPage};
    const ULONG count = sizeof(kPages) / sizeof(kPages[0]);
    // The caller frees this array with CoTaskMemFree, as the COM contract for GetPages asks, so it
    // has to come from the COM allocator.
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(count * sizeof(GUID)));
    if (!pages->pElems) {
        // Leaves a count that matches the null array for a caller that looks at it despite the
        // error.
        pages->cElems = 0;
        return E_OUTOFMEMORY;
    }
    pages->cElems = count;
    for (ULONG i = 0; i < count; ++i)
        pages->pElems[i] = *kPages[i];
    return S_OK;
}

// In automatic mode the output must have the input's size: 720x576 in allows only 720x576 out.
// Otherwise it must equal the converter's targets, and without a converter no size passes.
bool CColorConverterFilter::CheckSizes(const CMediaType* in, const CMediaType* out) {
    WORD outWidth = 0, outHeight = 0;
    UDirectShowUtils::GetVideoSize(out, outWidth, outHeight);
    if (mAutomaticSize) {
        WORD inWidth = 0, inHeight = 0;
        UDirectShowUtils::GetVideoSize(in, inWidth, inHeight);
        return outWidth == inWidth && outHeight == inHeight;
    }
    return mConverter && outWidth == mConverter->GetTargetWidth() &&
           outHeight == mConverter->GetTargetHeight();
}

// Writes the converter's aspect into an output type; the overload taking a double changes the
// converter instead.
void CColorConverterFilter::SetOutputAspect(CMediaType* type) {
    if (mConverter)
        WritePictureAspect(type, AutoConverter()->GetOutputAspectRatio());
}

// Copies size and aspect from an input type into the converter, each only where its flag is
// automatic. A type without a bitmap header changes nothing.
void CColorConverterFilter::ReadInputGeometry(const CMediaType* type) {
    const BITMAPINFOHEADER* header = UDirectShowUtils::GetBitmapInfoHeader(type);
    if (!header || !mConverter)
        return;
    // VIDEOINFOHEADER and VIDEOINFOHEADER2 both begin with the source and target rectangles, so
    // this cast reads rcTarget correctly for either.
    const RECT& target = reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat)->rcTarget;
    const LONG headerHeight = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // A rectangle left at zero falls back to the bitmap, whose height may be negative: -576 counts
    // as 576.
    const bool fromRect = target.right != 0 && target.bottom != 0;
    const WORD width = static_cast<WORD>(fromRect ? target.right : header->biWidth);
    const WORD height = static_cast<WORD>(fromRect ? target.bottom : headerHeight);
    // A height of 0 gives an aspect of 0, which the test further down keeps out of the converter.
    double aspect = height ? double(width) / height : 0.0;
    if (type->formattype == FORMAT_VideoInfo2) {
        const VIDEOINFOHEADER2* info = reinterpret_cast<const VIDEOINFOHEADER2*>(type->pbFormat);
        // A missing picture aspect leaves the frame's own shape.
        if (info->dwPictAspectRatioX && info->dwPictAspectRatioY)
            aspect = double(info->dwPictAspectRatioX) / info->dwPictAspectRatioY;
    }
    CAutoVideoConverter* converter = AutoConverter();
    if (mAutomaticSize) {
        converter->SetTargetWidth(width);
        converter->SetTargetHeight(height);
    }
    if (mAutomaticInputAspect && aspect > 0)
        converter->SetInputAspectRatio(aspect);
    // Must come after the input aspect is stored, because it copies the converter's value. With a
    // manual input aspect the output therefore follows the one set by hand, not the one in the
    // type.
    if (mAutomaticOutputAspect)
        converter->SetOutputAspectRatio(converter->GetInputAspectRatio());
}
