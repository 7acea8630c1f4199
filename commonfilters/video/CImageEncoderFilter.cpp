/*
 * Encodes uncompressed RGB video into BMP, GIF or JPEG files inside a DirectShow transform filter,
 * one file per output sample. The input media type, set at connection or carried by a sample, goes
 * through SetUpEncoder, which configures the encoder and records where the target rectangle lies
 * in memory. Transform then packs that rectangle if needed and encodes it. m_EncoderLock guards
 * the encoder against quality changes from other threads. The three concrete filters at the end
 * only supply identity and image type.
 */
#include "commonfilters/video/CImageEncoderFilter.h"

#include "contracts/FilterIdentifiers.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"
#include "windowsutils/CTracer.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <uuids.h>

namespace {

const GUID kBmpSubtype = {0xBC9753CB, 0x165B, 0x43D6, {0x94, 0x87, 0x1B, 0xEB, 0x83, 0x0C, 0xDD, 0x2E}};
const GUID kGifSubtype = {0xAC84F6CE, 0xC0B3, 0x47E5, {0xAD, 0x4D, 0x2D, 0x6A, 0x10, 0x21, 0xB7, 0x6A}};
const GUID kJpgSubtype = {0x255DE203, 0x3F9A, 0x495C, {0xA3, 0x9B, 0xE8, 0x73, 0x98, 0x6C, 0x1B, 0x97}};

// The format block's size is checked before the cast, so a short block gives null instead of a
// read past its end. SetUpEncoder takes null as "use the whole bitmap".
const RECT* TargetOf(const AM_MEDIA_TYPE* type) {
    if (type->formattype == FORMAT_VideoInfo2 && type->cbFormat >= sizeof(VIDEOINFOHEADER2))
        return &reinterpret_cast<const VIDEOINFOHEADER2*>(type->pbFormat)->rcTarget;
    if (type->formattype == FORMAT_VideoInfo && type->cbFormat >= sizeof(VIDEOINFOHEADER))
        return &reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat)->rcTarget;
    return nullptr;
}

bool IsYuv(EColorFormat color) { return color >= 200 && color < 300; }

// A failed allocation is reported both ways, by a null return and through phr; otherwise phr is
// left to the constructor.
template <class T> CUnknown* Create(LPUNKNOWN outer, HRESULT* phr) {
    T* filter = new (std::nothrow) T(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

} // namespace

CImageEncoderFilter::CImageEncoderFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, int imageType,
                                         const GUID& subtype)
    : CTransformFilter(name, outer, clsid), m_Subtype(subtype), m_SourceStride(0), m_SourceRows(0), m_Left(0),
      m_Top(0), m_BottomUp(true) {
    m_Encoder.SetImageType(imageType);
}

STDMETHODIMP CImageEncoderFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IImageQuality)
        return GetInterface(static_cast<IImageQuality*>(this), ppv);
    return CTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

// Waits for a frame being encoded, so the new quality takes effect from the next one. The encoder
// caps values above 100 at 100.
STDMETHODIMP CImageEncoderFilter::SetQuality(BYTE quality) {
    CAutoLock lock(&m_EncoderLock);
    m_Encoder.SetQuality(quality);
    return S_OK;
}

STDMETHODIMP CImageEncoderFilter::GetQuality(BYTE* quality) {
    if (!quality)
        return E_FAIL;
    CAutoLock lock(&m_EncoderLock);
    *quality = m_Encoder.GetQuality();
    return S_OK;
}

HRESULT CImageEncoderFilter::CheckInputType(const CMediaType* type) {
    if (!type || (type->formattype != FORMAT_VideoInfo && type->formattype != FORMAT_VideoInfo2) ||
        !type->Format() || !UDirectShowUtils::GetBitmapInfoHeader(type))
        return E_FAIL;
    switch (UDirectShowUtils::GetColorFormat(type)) {
    case kColorRgb555:
    case kColorRgb24:
    case kColorArgb32:
    case kColorRgb32:
        return S_OK;
    default:
        return E_FAIL;
    }
}

// The output type is not examined, because GetMediaType derives it from the input type.
HRESULT CImageEncoderFilter::CheckTransform(const CMediaType* in, const CMediaType*) {
    return CheckInputType(in);
}

// Offers a single type: the input type with the subtype exchanged. Its format block therefore
// still describes the picture, not the encoded file. Without a connected input there is nothing to
// copy.
HRESULT CImageEncoderFilter::GetMediaType(int position, CMediaType* type) {
    if (position < 0)
        return E_INVALIDARG;
    if (!m_pInput || !m_pInput->IsConnected())
        return E_UNEXPECTED;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *type = m_pInput->CurrentMediaType();
    type->SetTemporalCompression(FALSE);
    type->SetSubtype(&m_Subtype);
    return S_OK;
}

// Runs from SetMediaType and again from Transform when a sample brings a new type, so all fields
// describing the source rows are replaced together under the lock.
void CImageEncoderFilter::SetUpEncoder(const AM_MEDIA_TYPE* type) {
    const BITMAPINFOHEADER* header = UDirectShowUtils::GetBitmapInfoHeader(type);
    if (!header)
        return;
    const EColorFormat color = UDirectShowUtils::GetColorFormat(type);
    const LONG width = header->biWidth, height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    const RECT* target = TargetOf(type);
    // An empty or inverted rectangle counts as none: a 640x480 bitmap with an all-zero rcTarget is
    // encoded in full.
    const bool hasTarget = target && target->right > target->left && target->bottom > target->top;
    const LONG w = hasTarget ? target->right - target->left : width;
    const LONG h = hasTarget ? target->bottom - target->top : height;
    CAutoLock lock(&m_EncoderLock);
    // The encoder works at the target's size, say 320x240 cut from a 640x480 bitmap, while the
    // output size below is that of the whole bitmap.
    m_Encoder.SetFormat(color, static_cast<short>(w), static_cast<short>(h));
    m_Encoder.SetOutputWidth(static_cast<short>(width));
    m_Encoder.SetOutputHeight(static_cast<short>(height));
    // In an RGB bitmap a positive biHeight means bottom-up rows and a negative one top-down rows.
    m_Encoder.SetTopDown(IsYuv(color) || header->biHeight < 0);
    // The rows of the input as they lie in memory: padded to the bitmap's width.
    m_SourceStride = CFrameEncoder::GetLineSize(color, static_cast<short>(width));
    m_SourceRows = static_cast<DWORD>(height);
    m_Left = hasTarget ? target->left : 0;
    m_Top = hasTarget ? target->top : 0;
    m_BottomUp = !m_Encoder.GetTopDown();
}

HRESULT CImageEncoderFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* type) {
    HRESULT hr = CTransformFilter::SetMediaType(direction, type);
    if (FAILED(hr))
        return hr;
    // Only the input type describes the frames to encode; an output type leaves the encoder alone.
    if (direction == PINDIR_INPUT)
        SetUpEncoder(type);
    return S_OK;
}

HRESULT CImageEncoderFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
    if (!m_pInput || !m_pInput->IsConnected())
        return E_UNEXPECTED;
    request->cBuffers = 1;
    // Relies on SetUpEncoder having run for the connected input. The value is the size as a BMP
    // and serves for all three image types.
    request->cbBuffer = static_cast<LONG>(m_Encoder.GetMaxSize());
    if (request->cbAlign <= 0)
        request->cbAlign = 1;
    ALLOCATOR_PROPERTIES actual;
    HRESULT hr = allocator->SetProperties(request, &actual);
    if (FAILED(hr))
        return hr;
    // An allocator may succeed and still grant less than was asked for, so the granted values
    // decide.
    return actual.cbBuffer < request->cbBuffer || actual.cBuffers < 1 ? E_FAIL : S_OK;
}

// Returns either the input itself or m_Packed, whose content lasts until the next call that packs.
// The caller must hold m_EncoderLock. Null means that the rectangle or the sample's length does
// not match the source rows.
const BYTE* CImageEncoderFilter::PackedFrame(const BYTE* pixels, LONG length, LONG& packedLength) {
    const EColorFormat color = m_Encoder.GetColor();
    const DWORD rowBytes = CFrameEncoder::GetLineSize(color, m_Encoder.GetWidth());
    const DWORD rows = static_cast<DWORD>(m_Encoder.GetHeight());
    packedLength = length;
    // With equal row size and row count nothing is copied and the sample's own length is passed on
    // for Encode to check.
    if (rowBytes == m_SourceStride && rows == m_SourceRows)
        return pixels;
    const DWORD pixelBytes = CFrameEncoder::GetBitsPerPixel(color) / 8;
    const DWORD used = pixelBytes * static_cast<DWORD>(m_Encoder.GetWidth());
    const DWORD offset = pixelBytes * static_cast<DWORD>(m_Left);
    // The product is formed in 64 bits so that a large stride times many rows cannot wrap and slip
    // under the length.
    if (offset + used > m_SourceStride || static_cast<DWORD>(m_Top) + rows > m_SourceRows ||
        static_cast<ULONGLONG>(m_SourceStride) * m_SourceRows > static_cast<ULONGLONG>(length))
        return nullptr;
    // Zero filling gives the padding at the row ends a defined value, as the copy below covers
    // only the pixels.
    m_Packed.assign(static_cast<size_t>(rowBytes) * rows, 0);
    for (DWORD y = 0; y < rows; ++y) {
        // A bottom-up bitmap holds its top row last.
        const DWORD picture = static_cast<DWORD>(m_Top) + y;
        // With 4 source rows, m_Top 1 and 2 target rows, y = 0 is picture row 1: it is read from
        // row 4 - 1 - 1 = 2 and written to row 1. The packed frame thus stays bottom-up, as the
        // encoder was told.
        const DWORD from = m_BottomUp ? m_SourceRows - 1 - picture : picture;
        const DWORD to = m_BottomUp ? rows - 1 - y : y;
        memcpy(&m_Packed[static_cast<size_t>(to) * rowBytes],
               pixels + static_cast<size_t>(from) * m_SourceStride + offset, used);
    }
    packedLength = static_cast<LONG>(m_Packed.size());
    return m_Packed.data();
}

// Returns S_OK even when no image was made; the output sample then has a data length of 0.
HRESULT CImageEncoderFilter::Transform(IMediaSample* in, IMediaSample* out) {
    CTracer::Trace("CImageEncoderFilter::Transform start");
    const DWORD started = GetTickCount();
    AM_MEDIA_TYPE* type = nullptr;
    // S_OK here means that the format changes with this sample. The encoder must be set up anew
    // before the pixels are read, and the output sample carries the matching new type downstream.
    if (in->GetMediaType(&type) == S_OK && type) {
        m_pInput->CurrentMediaType() = *type;
        SetUpEncoder(type);
        CMediaType outType(*type);
        outType.SetTemporalCompression(FALSE);
        outType.SetSubtype(&m_Subtype);
        out->SetMediaType(&outType);
        // The sample handed over its own copy of the type, which the receiver has to free. outType
        // holds a separate copy.
        DeleteMediaType(type);
    }
    BYTE *pixels = nullptr, *buffer = nullptr;
    in->GetPointer(&pixels);
    out->GetPointer(&buffer);
    int written = 0;
    {
        // One lock spans packing, the size check and encoding, so all three see the same encoder
        // settings.
        CAutoLock lock(&m_EncoderLock);
        LONG length = 0;
        const BYTE* frame = pixels ? PackedFrame(pixels, in->GetActualDataLength(), length) : nullptr;
        // The encoder writes at most GetMaxSize bytes: the buffer must hold them.
        if (frame && buffer && static_cast<DWORD>(out->GetSize()) >= m_Encoder.GetMaxSize())
            written = m_Encoder.Encode(frame, length, buffer);
    }
    out->SetActualDataLength(written);
    REFERENCE_TIME start, stop;
    // A sample may have both times, only a start, or none; the output repeats just what is there.
    const HRESULT timed = in->GetTime(&start, &stop);
    if (timed == S_OK)
        out->SetTime(&start, &stop);
    else if (timed == VFW_S_NO_STOP_TIME)
        out->SetTime(&start, nullptr);
    out->SetDiscontinuity(FALSE);
    LONGLONG mediaStart, mediaStop;
    if (in->GetMediaTime(&mediaStart, &mediaStop) == S_OK)
        out->SetMediaTime(&mediaStart, &mediaStop);
    char text[32];
    // Elapsed milliseconds. The unsigned subtraction stays right when the tick counter wraps
    // between the two readings.
    snprintf(text, sizeof text, "%d converter\n", static_cast<int>(GetTickCount() - started));
    CTracer::Trace(text);
    CTracer::Trace("CImageEncoderFilter::Transform end");
    return S_OK;
}

// Quality has no effect on this filter's output, as EncodeBmp copies the pixels unchanged.
CBmpEncoderFilter::CBmpEncoderFilter(LPUNKNOWN outer, HRESULT*)
    : CImageEncoderFilter(TEXT("Selvane BMP Encoder"), outer, CLSID_SelvaneBmpEncoder,
                          CFrameEncoder::kImageBmp, kBmpSubtype) {}
CUnknown* CALLBACK CBmpEncoderFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    return Create<CBmpEncoderFilter>(outer, phr);
}

// For GIF the quality steers the number of palette colours, from 2 at quality 0 to 256 at 100.
CGifEncoderFilter::CGifEncoderFilter(LPUNKNOWN outer, HRESULT*)
    : CImageEncoderFilter(TEXT("Selvane GIF Encoder"), outer, CLSID_SelvaneGifEncoder,
                          CFrameEncoder::kImageGif, kGifSubtype) {}
CUnknown* CALLBACK CGifEncoderFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    return Create<CGifEncoderFilter>(outer, phr);
}

// For JPEG the quality goes to the codec as it is, after the cap at 100.
CJpgEncoderFilter::CJpgEncoderFilter(LPUNKNOWN outer, HRESULT*)
    : CImageEncoderFilter(TEXT("Selvane JPG Encoder"), outer, CLSID_SelvaneJpgEncoder,
                          CFrameEncoder::kImageJpeg, kJpgSubtype) {}
CUnknown* CALLBACK CJpgEncoderFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    return Create<CJpgEncoderFilter>(outer, phr);
}
