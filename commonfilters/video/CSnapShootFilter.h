#pragma once

#include "basicutils/framework/CHandle.h"
#include "basicutils/video/CVideoConverter.h"
#include "commonfilters/bases/CInPlaceFilter.h"
#include "contracts/FilterInterfaces.h"
#include "windowsutils/CSlvCriticalSection.h"

// Passes video on unchanged and takes pictures of it: in capture mode 2 it
// writes one picture file when the stream passes the capture position (the
// thumbnail of a conversion), or of its last frame when the stream ends
// before it; in mode 1 it keeps the latest frame for IImageGrabber.
class CSnapShootFilter : public CPassThroughFilter, public ISnapShoot, public IImageGrabber {
public:
    enum {
        kCaptureLatest = 1,
        kCaptureFile = 2,
    };
    static const int kFileNameSize = MAX_PATH;

    CSnapShootFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CSnapShootFilter();

    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // ISnapShoot
    STDMETHODIMP SetCaptureMode(int mode) override;
    STDMETHODIMP GetCaptureMode(int* mode) override;
    STDMETHODIMP SetImageType(int type) override;
    STDMETHODIMP GetImageType(int* type) override;
    STDMETHODIMP SetCapturePosition(double seconds) override;
    STDMETHODIMP GetCapturePosition(double* seconds) override;
    STDMETHODIMP SetResize(bool resize) override;
    STDMETHODIMP GetResize(bool* resize) override;
    STDMETHODIMP SetWidth(unsigned short width) override;
    STDMETHODIMP GetWidth(unsigned short* width) override;
    STDMETHODIMP SetHeight(unsigned short height) override;
    STDMETHODIMP GetHeight(unsigned short* height) override;
    STDMETHODIMP SetFileName(const char* name) override;
    STDMETHODIMP GetFileName(char* name) override;
    STDMETHODIMP WritePicture(const void* pixels, int size, int width, int height, int color, int imageType,
                              const char* fileName) override;

    // IImageGrabber
    STDMETHODIMP GrabFrame(void** pixels, unsigned short* width, unsigned short* height, int* size) override;
    STDMETHODIMP GrabFrameSized(void** pixels, unsigned short width, unsigned short height,
                                int* size) override;
    STDMETHODIMP FreeFrame(void* pixels) override;

    HRESULT CheckInputType(const CMediaType* in) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;
    HRESULT Transform(IMediaSample* sample) override;
    HRESULT EndOfStream() override;

private:
    void SetUpFrame(const CMediaType* type);
    // Replaces the latest frame by a copy of the sample's data.
    void KeepFrame(const BYTE* data, LONG length);
    // Writes the thumbnail of a frame of the current format and marks it captured.
    void CaptureFrame(const BYTE* data, LONG length);
    // A 32-bit RGB picture of the frame (the caller frees it with FreeFrame); null when it cannot be made.
    BYTE* ConvertFrame(const BYTE* frame, DWORD frameSize, WORD& width, WORD& height, int& size);

    volatile LONG m_CaptureMode;
    volatile LONG m_ImageType;
    double m_CapturePosition;
    bool m_Resize;
    WORD m_Width, m_Height;
    char m_FileName[kFileNameSize];
    bool m_Captured;
    CVideoConverter m_Converter;
    DWORD m_InputFrameSize;
    CHandle m_LatestFrame;
    // Guards the latest frame, the converter and the file name.
    CSlvCriticalSection m_FrameLock;
};
