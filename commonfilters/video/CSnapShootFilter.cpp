/*
 * Takes still pictures from a video stream without altering the samples. SetUpFrame prepares the
 * converter for the current format, and Transform then either stores a copy of each frame or has
 * one turned into a picture file. ConvertFrame is the shared step behind both uses: the grab
 * methods return its 32-bit result to the caller, while CaptureFrame passes it to WritePicture.
 * Streaming and grabbing can run on different threads, so the stored frame, converter and file
 * name are used under m_FrameLock.
 */
#include "commonfilters/video/CSnapShootFilter.h"

#include "basicutils/video/UColorSpace.h"
#include "commonfilters/video/CFrameEncoder.h"
#include "graphengine/mediatypes/UDirectShowUtils.h"

#include <uuids.h>

#include <cstring>
#include <new>
#include <vector>

CSnapShootFilter::CSnapShootFilter(LPUNKNOWN outer, HRESULT* phr)
    : CPassThroughFilter(TEXT("Selvane Snap Shoot"), outer, CLSID_SelvaneSnapShoot, phr),
      m_CaptureMode(kCaptureLatest), m_ImageType(CFrameEncoder::kImageJpeg), m_CapturePosition(2.0),
      m_Resize(false), m_Width(160), m_Height(120), m_Captured(false), m_InputFrameSize(0) {
    m_FileName[0] = 0;
}

CSnapShootFilter::~CSnapShootFilter() {}

CUnknown* CALLBACK CSnapShootFilter::CreateInstance(LPUNKNOWN outer, HRESULT* phr) {
    CSnapShootFilter* filter = new (std::nothrow) CSnapShootFilter(outer, phr);
    if (!filter && phr)
        *phr = E_OUTOFMEMORY;
    return filter;
}

STDMETHODIMP CSnapShootFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
    if (riid == IID_IImageGrabber || riid == IID_IImageGrabber2)
        return GetInterface(static_cast<IImageGrabber*>(this), ppv);
    if (riid == IID_ISnapShoot)
        return GetInterface(static_cast<ISnapShoot*>(this), ppv);
    return CPassThroughFilter::NonDelegatingQueryInterface(riid, ppv);
}

// Generates a getter that refuses a null pointer with E_FAIL and otherwise copies the member out.
#define QV_GETTER(method, type, member)                                                                      \
    STDMETHODIMP CSnapShootFilter::method(type* value) {                                                     \
        if (!value)                                                                                          \
            return E_FAIL;                                                                                   \
        *value = member;                                                                                     \
        return S_OK;                                                                                         \
    }

// The value is not checked. With a mode other than the two named ones Transform neither stores nor
// captures anything.
STDMETHODIMP CSnapShootFilter::SetCaptureMode(int mode) {
    m_CaptureMode = mode;
    return S_OK;
}
QV_GETTER(GetCaptureMode, int, m_CaptureMode)

STDMETHODIMP CSnapShootFilter::SetImageType(int type) {
    m_ImageType = type;
    return S_OK;
}
QV_GETTER(GetImageType, int, m_ImageType)

STDMETHODIMP CSnapShootFilter::SetCapturePosition(double seconds) {
    m_CapturePosition = seconds;
    return S_OK;
}
QV_GETTER(GetCapturePosition, double, m_CapturePosition)

STDMETHODIMP CSnapShootFilter::SetResize(bool resize) {
    m_Resize = resize;
    return S_OK;
}
QV_GETTER(GetResize, bool, m_Resize)

STDMETHODIMP CSnapShootFilter::SetWidth(unsigned short width) {
    m_Width = width;
    return S_OK;
}
QV_GETTER(GetWidth, unsigned short, m_Width)

STDMETHODIMP CSnapShootFilter::SetHeight(unsigned short height) {
    m_Height = height;
    return S_OK;
}
QV_GETTER(GetHeight, unsigned short, m_Height)

#undef QV_GETTER

STDMETHODIMP CSnapShootFilter::SetFileName(const char* name) {
    // A name that does not fit is refused: cut short it would name another file.
    if (!name || strnlen(name, kFileNameSize) >= size_t(kFileNameSize))
        return E_FAIL;
    // The streaming thread reads the name through GetFileName when it captures, and must not see
    // it half replaced.
    CSlvSingleLock lock(m_FrameLock, true);
    // The size counts the terminating null, so with MAX_PATH at 260 the longest accepted name has
    // 259 characters.
    lstrcpynA(m_FileName, name, kFileNameSize);
    return S_OK;
}

// The caller's buffer must have room for kFileNameSize characters, because no size is passed in.
STDMETHODIMP CSnapShootFilter::GetFileName(char* name) {
    if (!name)
        return E_FAIL;
    CSlvSingleLock lock(m_FrameLock, true);
    lstrcpynA(name, m_FileName, kFileNameSize);
    return S_OK;
}

// Encodes the pixels in memory and writes them in one go. It uses only its arguments, not the
// state of the filter, so it needs no lock.
STDMETHODIMP CSnapShootFilter::WritePicture(const void* pixels, int size, int width, int height, int color,
                                            int imageType, const char* fileName) {
    // The encoder takes its dimensions as short, and 0x7FFF is the largest value that fits; a
    // width of 40000 would turn into -25536.
    if (!pixels || !fileName || width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF)
        return E_FAIL;
    HANDLE file =
        CreateFileA(fileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return E_FAIL;
    CFrameEncoder encoder;
    encoder.SetImageType(imageType);
    encoder.SetFormat(static_cast<EColorFormat>(color), static_cast<short>(width),
                      static_cast<short>(height));
    encoder.SetOutputWidth(static_cast<short>(width));
    encoder.SetOutputHeight(static_cast<short>(height));
    // Rows are expected from the top down, which is how SetUpFrame makes the converter deliver
    // them.
    encoder.SetTopDown(true);
    std::vector<BYTE> encoded(encoder.GetMaxSize());
    const int length = encoder.Encode(pixels, size, encoded.data());
    DWORD written = 0;
    // A short write counts as a failure just as an encoder result of 0 or less does.
    const bool ok =
        length > 0 && WriteFile(file, encoded.data(), length, &written, nullptr) && written == DWORD(length);
    // The file was opened without sharing, so it has to be closed before it can be deleted.
    CloseHandle(file);
    if (!ok) {
        // No half-written or empty picture is left behind.
        DeleteFileA(fileName);
        return E_FAIL;
    }
    return S_OK;
}

// Converts a frame to 32-bit RGB in a newly allocated buffer. The width and height go in as the
// wanted size and come back as the size used. The caller must hold m_FrameLock, since the
// converter's output format is changed here and the input size read.
BYTE* CSnapShootFilter::ConvertFrame(const BYTE* frame, DWORD frameSize, WORD& width, WORD& height,
                                     int& size) {
    // The input size is 0 until SetUpFrame has run. A frame shorter than its format requires is
    // refused, because the converter would read past its end.
    if (!frame || m_InputFrameSize == 0 || frameSize < m_InputFrameSize)
        return nullptr;
    // One missing dimension replaces both, so 320 by 0 gives the original size and not a width of
    // 320.
    if (width == 0 || height == 0) {
        width = m_Converter.GetOriginalWidth();
        height = m_Converter.GetOriginalHeight();
    }
    if (width == 0 || height == 0)
        return nullptr;
    m_Converter.SetOutputFormat(kColorRgb32, width, height);
    // Four bytes per pixel without row padding: 160 by 120 gives 76800 bytes.
    const DWORD bytes = DWORD(width) * height * 4;
    // The buffer may leave the filter through the grab methods, and FreeFrame releases it with the
    // matching CoTaskMemFree.
    BYTE* buffer = static_cast<BYTE*>(CoTaskMemAlloc(bytes));
    if (!buffer)
        return nullptr;
    if (!m_Converter.Convert(const_cast<BYTE*>(frame), buffer, 0)) {
        CoTaskMemFree(buffer);
        return nullptr;
    }
    size = static_cast<int>(bytes);
    return buffer;
}

// The outputs are written only on success. Before a first frame has been stored the call fails
// with E_FAIL.
STDMETHODIMP CSnapShootFilter::GrabFrame(void** pixels, unsigned short* width, unsigned short* height,
                                         int* size) {
    if (!pixels || !width || !height || !size)
        return E_FAIL;
    CSlvSingleLock lock(m_FrameLock, true);
    // Zeros ask ConvertFrame for the original size.
    WORD w = 0, h = 0;
    int bytes = 0;
    BYTE* buffer = ConvertFrame(m_LatestFrame.GetBuffer(), m_LatestFrame.GetSize(), w, h, bytes);
    if (!buffer)
        return E_FAIL;
    *pixels = buffer;
    *width = w;
    *height = h;
    *size = bytes;
    return S_OK;
}

STDMETHODIMP CSnapShootFilter::GrabFrameSized(void** pixels, unsigned short width, unsigned short height,
                                              int* size) {
    if (!pixels || !size)
        return E_FAIL;
    CSlvSingleLock lock(m_FrameLock, true);
    WORD w = width, h = height;
    int bytes = 0;
    BYTE* buffer = ConvertFrame(m_LatestFrame.GetBuffer(), m_LatestFrame.GetSize(), w, h, bytes);
    if (!buffer)
        return E_FAIL;
    *pixels = buffer;
    *size = bytes;
    return S_OK;
}

STDMETHODIMP CSnapShootFilter::FreeFrame(void* pixels) {
    if (!pixels)
        return E_FAIL;
    CoTaskMemFree(pixels);
    return S_OK;
}

// Accepts only what SetUpFrame can work with: video with a bitmap header and a known colour
// format.
HRESULT CSnapShootFilter::CheckInputType(const CMediaType* in) {
    if (in->majortype != MEDIATYPE_Video || !UDirectShowUtils::GetBitmapInfoHeader(in) ||
        UDirectShowUtils::GetColorFormat(in) == kColorUnknown)
        return E_FAIL;
    return S_OK;
}

void CSnapShootFilter::SetUpFrame(const CMediaType* type) {
    const BITMAPINFOHEADER* header = UDirectShowUtils::GetBitmapInfoHeader(type);
    if (!header)
        return;
    const EColorFormat color = UDirectShowUtils::GetColorFormat(type);
    const WORD width = static_cast<WORD>(header->biWidth);
    // A negative height marks rows stored from the top down; -480 still means 480 rows.
    const WORD height = static_cast<WORD>(header->biHeight < 0 ? -header->biHeight : header->biHeight);
    // Converter settings and the expected frame size must change together, or a grab in between
    // would test a frame against the wrong size.
    CSlvSingleLock lock(m_FrameLock, true);
    m_Converter.SetInputFormat(color, width, height);
    m_Converter.SetOutputFormat(kColorRgb32, width, height);
    // Equal row orders leave a bottom-up RGB frame flipped into the top-down rows the encoder expects.
    m_Converter.SetOutputTopDown(UColorSpace::IsYuv(color) || header->biHeight < 0);
    // The smallest length that ConvertFrame accepts for a frame of this format.
    m_InputFrameSize = UColorSpace::GetBufferSize(color, width, height);
}

// The converter is set up only after the base class has accepted the type.
HRESULT CSnapShootFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* type) {
    HRESULT hr = CPassThroughFilter::SetMediaType(direction, type);
    if (SUCCEEDED(hr))
        SetUpFrame(type);
    return hr;
}

HRESULT CSnapShootFilter::Transform(IMediaSample* sample) {
    AM_MEDIA_TYPE* changed = nullptr;
    // A type attached to a sample applies from that sample on, so the pins and the converter have
    // to be switched before its data is used.
    if (sample->GetMediaType(&changed) == S_OK && changed) {
        m_pInput->CurrentMediaType() = *changed;
        m_pOutput->CurrentMediaType() = *changed;
        SetUpFrame(&m_pInput->CurrentMediaType());
        DeleteMediaType(changed);
    }
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    const LONG length = sample->GetActualDataLength();
    if (m_CaptureMode == kCaptureLatest) {
        KeepFrame(data, length);
    } else if (m_CaptureMode == kCaptureFile && !m_Captured) {
        REFERENCE_TIME start = 0, stop = 0;
        // Sample times count in units of 100 ns: a start of 20000000 is 2.0 seconds and reaches
        // the default position exactly. A sample without a time can only be kept, not captured.
        if (SUCCEEDED(sample->GetTime(&start, &stop)) && start * 1e-7 >= m_CapturePosition)
            CaptureFrame(data, length);
        else
            // The stream may end before the position: its last frame is the picture then.
            KeepFrame(data, length);
    }
    return S_OK;
}

HRESULT CSnapShootFilter::EndOfStream() {
    // Under the receive lock, as Transform: the kept frame stays as it is.
    if (m_CaptureMode == kCaptureFile && !m_Captured && m_LatestFrame.GetSize() > 0)
        CaptureFrame(m_LatestFrame.GetBuffer(), LONG(m_LatestFrame.GetSize()));
    // Passed on last, so the attempt to write the picture is over before downstream learns that
    // the stream has ended.
    return CPassThroughFilter::EndOfStream();
}

void CSnapShootFilter::KeepFrame(const BYTE* data, LONG length) {
    CSlvSingleLock lock(m_FrameLock, true);
    // The data is copied because the sample's buffer goes back to its allocator and is reused for
    // later frames.
    m_LatestFrame.Allocate(length > 0 ? DWORD(length) : 0, false);
    if (length > 0)
        memcpy(m_LatestFrame.GetBuffer(), data, length);
}

// Makes the picture and writes it under the configured name. Width and height stay 0 without
// resizing, which gives the original size.
void CSnapShootFilter::CaptureFrame(const BYTE* data, LONG length) {
    WORD width = m_Resize ? m_Width : 0, height = m_Resize ? m_Height : 0;
    int size = 0;
    BYTE* picture = nullptr;
    {
        // The lock covers the conversion alone. Encoding and writing can take long, and a caller
        // grabbing a frame should not have to wait for the disk.
        CSlvSingleLock lock(m_FrameLock, true);
        picture = ConvertFrame(data, length > 0 ? DWORD(length) : 0, width, height, size);
    }
    char name[kFileNameSize];
    GetFileName(name);
    // A picture that cannot be written does not stop the stream.
    if (picture)
        WritePicture(picture, size, width, height, kColorRgb32, m_ImageType, name);
    // Freeing a null pointer does nothing, so a failed conversion needs no case of its own.
    CoTaskMemFree(picture);
    // Set even when no picture could be made, so the filter tries once and does not repeat the
    // work on every following frame.
    m_Captured = true;
}
