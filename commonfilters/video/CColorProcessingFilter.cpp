/*
 * Converts video frames from the input pin's colour format and size to those of the output pin.
 * Negotiation fills the shared converter: SetMediaType reads an accepted type into a FrameGeometry
 * and passes it on, while GetMediaType builds its offers from the format list and the converter's
 * target size. Transform repeats that setup when a sample brings a new type, then converts. A
 * subclass supplies the converter through CreateConverter after construction, so methods that use
 * it test for null first.
 */
#include "commonfilters/video/CColorProcessingFilter.h"

#include "basicutils/video/UColorSpace.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "windowsutils/CTracer.h"

#include <uuids.h>
#include <vfwmsgs.h>

#include <cstdio>

namespace {

// Keeps the visible picture apart from the buffer that holds it: a 720x576 picture in rows of 736
// pixels has width 720 and imageWidth 736.
struct FrameGeometry {
    EColorFormat color;
    WORD width, height;           // the picture: the target rectangle where it is set
    WORD imageWidth, imageHeight; // the buffer
    bool topDown;
};

bool ReadGeometry(const CMediaType* type, FrameGeometry& g) {
    const BITMAPINFOHEADER* header = UDirectShowUtils::GetBitmapInfoHeader(type);
    if (!header)
        return false;
    // VIDEOINFOHEADER and VIDEOINFOHEADER2 both begin with rcSource and rcTarget, so this cast
    // reads the target rectangle of either.
    const RECT& target = reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat)->rcTarget;
    const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    g.color = UDirectShowUtils::GetColorFormat(type);
    g.imageWidth = static_cast<WORD>(header->biWidth);
    g.imageHeight = static_cast<WORD>(height);
    const LONG rectWidth = target.right - target.left, rectHeight = target.bottom - target.top;
    // An empty rectangle means the whole buffer, decided for each dimension alone: a target of
    // 0,0,720,576 in a 736x576 buffer gives 720x576, and an all-zero one gives 736x576.
    g.width = static_cast<WORD>(rectWidth != 0 ? rectWidth : header->biWidth);
    g.height = static_cast<WORD>(rectHeight != 0 ? rectHeight : height);
    // YUV counts as top-down whatever the sign of biHeight; for the other colours only a negative
    // height does.
    g.topDown = UColorSpace::IsYuv(g.color) || header->biHeight < 0;
    return true;
}

bool HasVideoBlock(const CMediaType* type) { return UDirectShowUtils::GetBitmapInfoHeader(type) != nullptr; }

} // namespace

CColorProcessingFilter::CColorProcessingFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid,
                                               EColorFormat fixedColor)
    : CTransformFilter(name, outer, clsid), mConverter(nullptr), mFixedColor(fixedColor) {
    // The list and mFixedColor hold the same choice: the list drives the offers, the field drives
    // CheckTransform and the buffer size.
    mFormats.SetOutputColor(fixedColor);
}

CColorProcessingFilter::~CColorProcessingFilter() { delete mConverter; }

STDMETHODIMP CColorProcessingFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IVideoOutputColor)
        return GetInterface(static_cast<IVideoOutputColor*>(this), ppv);
    if (riid == IID_IVideoFormatOptions)
        return GetInterface(static_cast<IVideoFormatOptions*>(this), ppv);
    if (riid == IID_IVideoGreyScale)
        return GetInterface(static_cast<IVideoGreyScale*>(this), ppv);
    return CTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

// Changes both copies of the choice together. A connected output keeps its present type, as
// nothing here reconnects it; the new colour counts from the next negotiation.
STDMETHODIMP CColorProcessingFilter::SetOutputColor(int color) {
    if (mConverter) {
        mFixedColor = static_cast<EColorFormat>(color);
        mFormats.SetOutputColor(mFixedColor);
    }
    return S_OK;
}

STDMETHODIMP CColorProcessingFilter::GetOutputColor(int* color) {
    if (!color)
        return E_FAIL;
    if (mConverter)
        *color = mFixedColor;
    return S_OK;
}

STDMETHODIMP CColorProcessingFilter::SetRgbOnly(bool rgbOnly) {
    mFormats.SetRgbOnly(rgbOnly);
    return S_OK;
}

STDMETHODIMP CColorProcessingFilter::GetRgbOnly(bool* rgbOnly) {
    if (!rgbOnly)
        return E_FAIL;
    *rgbOnly = mFormats.GetRgbOnly();
    return S_OK;
}

STDMETHODIMP CColorProcessingFilter::SetVideoInfo2Types(bool videoInfo2) {
    mFormats.SetAllowVideoInfo2(videoInfo2);
    return S_OK;
}

STDMETHODIMP CColorProcessingFilter::GetVideoInfo2Types(bool* videoInfo2) {
    if (!videoInfo2)
        return E_FAIL;
    *videoInfo2 = mFormats.GetAllowVideoInfo2();
    return S_OK;
}

STDMETHODIMP CColorProcessingFilter::SetGreyScale(bool grey) {
    if (!mConverter)
        return E_FAIL;
    mConverter->SetGreyScale(grey);
    return S_OK;
}

STDMETHODIMP CColorProcessingFilter::GetGreyScale(bool* grey) {
    if (!mConverter || !grey)
        return E_FAIL;
    *grey = mConverter->GetGreyScale();
    return S_OK;
}

HRESULT CColorProcessingFilter::CheckInputType(const CMediaType* in) {
    if (!HasVideoBlock(in) || UDirectShowUtils::GetColorFormat(in) == kColorUnknown)
        return E_FAIL;
    return S_OK;
}

HRESULT CColorProcessingFilter::CheckTransform(const CMediaType* in, const CMediaType* out) {
    if (FAILED(CheckInputType(in)) || !CheckSizes(in, out) || !HasVideoBlock(out))
        return E_FAIL;
    const EColorFormat color = UDirectShowUtils::GetColorFormat(out);
    // A fixed colour allows that one alone; kColorUnknown stands for automatic and allows
    // whichever colour is recognised.
    if (mFixedColor != kColorUnknown ? color != mFixedColor : color == kColorUnknown)
        return E_FAIL;
    return S_OK;
}

bool CColorProcessingFilter::CheckSizes(const CMediaType*, const CMediaType*) { return true; }

void CColorProcessingFilter::SetOutputAspect(CMediaType*) {}

void CColorProcessingFilter::ReadInputGeometry(const CMediaType*) {}

void CColorProcessingFilter::WritePictureAspect(CMediaType* type, double aspect) {
    if (type->formattype != FORMAT_VideoInfo2 || type->cbFormat < sizeof(VIDEOINFOHEADER2))
        return;
    VIDEOINFOHEADER2* info = reinterpret_cast<VIDEOINFOHEADER2*>(type->pbFormat);
    // The exact comparison catches ratios computed by the same division. Others are stated over
    // 1200: 2.35 becomes 2820:1200, and 1.3333 rounds to 1600:1200, which is 4:3 again.
    if (aspect == 4.0 / 3.0) {
        info->dwPictAspectRatioX = 4;
        info->dwPictAspectRatioY = 3;
    } else if (aspect == 16.0 / 9.0) {
        info->dwPictAspectRatioX = 16;
        info->dwPictAspectRatioY = 9;
    } else {
        info->dwPictAspectRatioX = static_cast<DWORD>(aspect * 1200 + 0.5);
        info->dwPictAspectRatioY = 1200;
    }
}

HRESULT CColorProcessingFilter::GetMediaType(int position, CMediaType* type) {
    if (position < 0)
        return E_INVALIDARG;
    if (!InputConnected() || !mConverter)
        return E_UNEXPECTED;
    mFormats.Update();
    EColorFormat color = kColorUnknown;
    bool topDown = false, videoInfo2 = false;
    if (!mFormats.GetAt(position, color, topDown, videoInfo2))
        return VFW_S_NO_MORE_ITEMS;
    *type = m_pInput->CurrentMediaType();
    // The offer starts as a copy of the input type, and each converted frame stands alone, so the
    // flag must not be carried over.
    type->SetTemporalCompression(FALSE);
    const WORD width = mConverter->GetTargetWidth(), height = mConverter->GetTargetHeight();
    if (videoInfo2)
        UDirectShowUtils::MakeVideoInfo2(type, color, topDown, width, height);
    else
        UDirectShowUtils::MakeVideoInfo(type, color, topDown, width, height);
    // Comes after the format block is built, so that a subclass can write its aspect into it.
    SetOutputAspect(type);
    return S_OK;
}

// Runs at connection and again from Transform on a format change. A type without a bitmap header
// leaves the previous setup in place.
void CColorProcessingFilter::SetInputSetup(const CMediaType* type) {
    FrameGeometry g;
    if (!mConverter || !ReadGeometry(type, g))
        return;
    mConverter->SetInputFormat(g.color, g.width, g.height);
    mConverter->SetInputImageWidth(g.imageWidth);
    mConverter->SetInputImageHeight(g.imageHeight);
    // The palette is read only when the block is large enough for all 256 entries; otherwise the
    // converter keeps the one it had.
    if (g.color == kColorRgb8 && type->formattype == FORMAT_VideoInfo &&
        type->cbFormat >= sizeof(VIDEOINFO)) {
        const RGBQUAD* palette = reinterpret_cast<const VIDEOINFO*>(type->pbFormat)->bmiColors;
        for (int i = 0; i < 256; ++i)
            mConverter->SetPalette(palette[i].rgbRed, palette[i].rgbGreen, palette[i].rgbBlue, BYTE(i));
    }
    mConverter->SetInputTopDown(g.topDown);
    mFormats.SetInputColor(g.color);
}

void CColorProcessingFilter::SetOutputSetup(const CMediaType* type) {
    FrameGeometry g;
    if (!mConverter || !ReadGeometry(type, g))
        return;
    mConverter->SetOutputFormat(g.color, g.width, g.height);
    mConverter->SetOutputImageWidth(g.imageWidth);
    mConverter->SetOutputImageHeight(g.imageHeight);
    mConverter->SetOutputTopDown(g.topDown);
}

HRESULT CColorProcessingFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* type) {
    // The base class goes first: if it refuses the type, the converter keeps its old setup.
    HRESULT hr = CTransformFilter::SetMediaType(direction, type);
    if (FAILED(hr))
        return hr;
    if (direction == PINDIR_INPUT) {
        ReadInputGeometry(type);
        SetInputSetup(type);
    } else {
        SetOutputSetup(type);
    }
    return S_OK;
}

HRESULT CColorProcessingFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    if (!InputConnected())
        return E_UNEXPECTED;
    const BITMAPINFOHEADER* header = UDirectShowUtils::GetBitmapInfoHeader(&m_pOutput->CurrentMediaType());
    if (!header)
        return E_FAIL;
    // Sizes the buffer from the full stored rows, not the target rectangle; 720x576 in automatic
    // colour asks for 720 * 4 * 576 = 1658880 bytes.
    const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // Rows of an automatic colour are reserved at 4 bytes a pixel, enough for every format.
    const LONG size = UColorSpace::GetLineBytes(mFixedColor, static_cast<WORD>(header->biWidth)) * height;
    ALLOCATOR_PROPERTIES wanted = *request, actual;
    wanted.cBuffers = 1;
    wanted.cbBuffer = size;
    if (wanted.cbAlign < 1)
        wanted.cbAlign = 1;
    HRESULT hr = allocator->SetProperties(&wanted, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cBuffers >= 1 && actual.cbBuffer >= size ? S_OK : E_FAIL;
}

HRESULT CColorProcessingFilter::Transform(IMediaSample* in, IMediaSample* out) {
    const DWORD started = GetTickCount();
    AM_MEDIA_TYPE* changed = nullptr;
    // A sample carries a type only when the format changes. The caller owns the returned copy,
    // hence DeleteMediaType once the pin has its own.
    if (in->GetMediaType(&changed) == S_OK && changed) {
        m_pInput->CurrentMediaType() = *changed;
        SetInputSetup(&m_pInput->CurrentMediaType());
        DeleteMediaType(changed);
    }
    changed = nullptr;
    // Downstream can attach a new type to the buffer it hands out. It has to be applied before
    // GetOutputBufferSize is asked below.
    if (out->GetMediaType(&changed) == S_OK && changed) {
        m_pOutput->CurrentMediaType() = *changed;
        SetOutputSetup(&m_pOutput->CurrentMediaType());
        DeleteMediaType(changed);
    }

    REFERENCE_TIME start = 0, stop = 0;
    // The converter takes the start in seconds, so 10000000 units of 100 ns become 1.0; an untimed
    // sample is converted at 0.0.
    const bool timed = SUCCEEDED(in->GetTime(&start, &stop));
    if (timed)
        out->SetTime(&start, &stop);
    LONGLONG mediaStart = 0, mediaStop = 0;
    if (in->GetMediaTime(&mediaStart, &mediaStop) == S_OK)
        out->SetMediaTime(&mediaStart, &mediaStop);
    out->SetDiscontinuity(in->IsDiscontinuity() == S_OK);

    BYTE* source = nullptr;
    BYTE* target = nullptr;
    in->GetPointer(&source);
    out->GetPointer(&target);
    const DWORD size = mConverter ? mConverter->GetOutputBufferSize() : 0;
    // Convert and BlackAll write straight into the buffer, so a frame that would not fit is
    // refused first.
    if (!mConverter || size > static_cast<DWORD>(out->GetSize()))
        return E_FAIL;
    // A frame the converter cannot take goes on black rather than as stale
    // memory; without any scaler for the formats it is dropped.
    if (!mConverter->Convert(source, target, timed ? start * 1e-7 : 0.0)) {
        if (!mConverter->GetFirstScaler())
            return S_FALSE;
        mConverter->BlackAll(target);
    }
    out->SetActualDataLength(static_cast<LONG>(size));

    char trace[32];
    snprintf(trace, sizeof(trace), "%d converter\n", static_cast<int>(GetTickCount() - started));
    CTracer::Trace(trace);
    return S_OK;
}
