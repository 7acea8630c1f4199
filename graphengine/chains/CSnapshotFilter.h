#pragma once

#include "graphengine/chains/CInOutFilter.h"

struct ISnapShoot;
struct IImageGrabber;

// Writes a still picture of the stream at a capture position, and grabs the
// last frame on demand.
class CSnapshotFilter : public CInOutFilter {
public:
    enum : int { kImageBmp = 1000, kImageGif = 1001, kImageJpg = 1002 };
    // Longest file name taken, in characters.
    enum : int { kMaxFileName = 261 };

    CSnapshotFilter(CDirectShowGraph* graph, const char* name);
    ~CSnapshotFilter() override;

    // False without the grabber, or when the filter refuses the file name.
    bool Create() override;
    void Release() override;

    void SetCaptureMode(int mode) { mCaptureMode = mode; }
    void SetImageType(int type) { mImageType = type; }
    void SetCapturePosition(double seconds) { mCapturePosition = seconds; }
    void SetResize(bool resize) { mResize = resize; }
    void SetWidth(unsigned short width) { mWidth = width; }
    void SetHeight(unsigned short height) { mHeight = height; }
    // A name over kMaxFileName characters is refused and the old one kept.
    bool SetFileName(const char* name);
    int GetCaptureMode() const { return mCaptureMode; }
    int GetImageType() const { return mImageType; }
    double GetCapturePosition() const { return mCapturePosition; }
    bool GetResize() const { return mResize; }
    unsigned short GetWidth() const { return mWidth; }
    unsigned short GetHeight() const { return mHeight; }
    const CString& GetFileName() const { return mFileName; }

    // Asks for a file and writes the last frame there; 0 is the frame's own size.
    void Snap(unsigned short width, unsigned short height);
    // The image type the interactive snapshot writes for a chosen extension.
    static int ImageTypeOfExtension(const char* extension);

protected:
    // The grabbed frame is written to the path; false without a frame.
    bool SnapTo(unsigned short width, unsigned short height, const char* path, int imageType);

private:
    void* GrabFrame(unsigned short width, unsigned short height, unsigned short& frameWidth,
                    unsigned short& frameHeight, int& size);

    int mCaptureMode;
    int mImageType;
    double mCapturePosition;
    bool mResize;
    unsigned short mWidth;
    unsigned short mHeight;
    CString mFileName;
    ISnapShoot* mSnapShoot;
    IImageGrabber* mGrabber;
    IImageGrabber* mGrabber2;
};
