/*
 * Wraps a filter that saves still pictures. Create sends it the stored settings and file name;
 * Snap and SnapTo instead fetch one frame through a grabber interface, have the same filter write
 * the pixels and give the buffer back. Both do nothing until Create has found the interfaces they
 * need.
 */
#include "graphengine/chains/CSnapshotFilter.h"

#include "basicutils/video/EColorFormat.h"
#include "contracts/FilterIdentifiers.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/chains/UFilterWrapperUtils.h"
#include "mfcutils/persist/CFilePrompter.h"

#include <cstring>

CSnapshotFilter::CSnapshotFilter(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name), mCaptureMode(1), mImageType(kImageJpg), mCapturePosition(0.5),
      mResize(false), mWidth(320), mHeight(240), mSnapShoot(nullptr), mGrabber(nullptr), mGrabber2(nullptr) {
    mId = CLSID_SelvaneSnapShoot;
    MakePins("Input", GUID_NULL, "Output", GUID_NULL);
}

CSnapshotFilter::~CSnapshotFilter() { Release(); }

bool CSnapshotFilter::SetFileName(const char* name) {
    if (!name)
        name = "";
    // The scan stops after 262 characters, however long the text is: 261 pass and 262 are refused.
    if (strnlen(name, kMaxFileName + 1) > size_t(kMaxFileName))
        return false;
    mFileName = name;
    return true;
}

bool CSnapshotFilter::Create() {
    if (!CDirectShowFilter::Create())
        return false;
    if (!mSnapShoot)
        mSnapShoot = QueryFilterInterface<ISnapShoot>(mFilter, IID_ISnapShoot);
    // Stays true when the interface is missing, so that case alone does not make Create fail.
    bool named = true;
    if (mSnapShoot) {
        mSnapShoot->SetCaptureMode(mCaptureMode);
        mSnapShoot->SetImageType(mImageType);
        mSnapShoot->SetCapturePosition(mCapturePosition);
        mSnapShoot->SetResize(mResize);
        mSnapShoot->SetWidth(mWidth);
        mSnapShoot->SetHeight(mHeight);
        // A name the filter cannot hold would write another file.
        named = SUCCEEDED(mSnapShoot->SetFileName(mFileName));
    }
    if (!mGrabber)
        mGrabber = QueryFilterInterface<IImageGrabber>(mFilter, IID_IImageGrabber);
    // Optional, unlike mGrabber: without it a requested size is ignored and frames come at their
    // own size.
    if (!mGrabber2)
        mGrabber2 = QueryFilterInterface<IImageGrabber>(mFilter, IID_IImageGrabber2);
    return mGrabber != nullptr && named;
}

void CSnapshotFilter::Release() {
    ReleaseFilterInterface(mGrabber2);
    ReleaseFilterInterface(mGrabber);
    ReleaseFilterInterface(mSnapShoot);
    CInOutFilter::Release();
}

// One leading dot is skipped and case is ignored, so ".JPEG" and "jpg" both give kImageJpg. Null,
// an empty text and an unknown ending such as "png" give BMP.
int CSnapshotFilter::ImageTypeOfExtension(const char* extension) {
    if (!extension)
        return kImageBmp;
    if (*extension == '.')
        ++extension;
    if (lstrcmpiA(extension, "jpg") == 0 || lstrcmpiA(extension, "jpeg") == 0)
        return kImageJpg;
    if (lstrcmpiA(extension, "gif") == 0)
        return kImageGif;
    return kImageBmp;
}

// The caller has to return the buffer with FreeFrame, and mGrabber must not be null. Null comes
// back when the grab fails.
void* CSnapshotFilter::GrabFrame(unsigned short width, unsigned short height, unsigned short& frameWidth,
                                 unsigned short& frameHeight, int& size) {
    void* pixels = nullptr;
    // Preset because the sized grab reports no dimensions; the plain grab overwrites them. A
    // request of 320 by 0 takes the plain grab, since both numbers must be non-zero.
    frameWidth = width;
    frameHeight = height;
    size = 0;
    HRESULT hr = width && height && mGrabber2
                     ? mGrabber2->GrabFrameSized(&pixels, width, height, &size)
                     : mGrabber->GrabFrame(&pixels, &frameWidth, &frameHeight, &size);
    return SUCCEEDED(hr) ? pixels : nullptr;
}

void CSnapshotFilter::Snap(unsigned short width, unsigned short height) {
    if (!mGrabber || !mSnapShoot)
        return;
    unsigned short frameWidth, frameHeight;
    int size;
    // Grabbed before the dialog opens, so the picture is the one from the moment of the command,
    // not one that arrived while the user chose a name.
    void* pixels = GrabFrame(width, height, frameWidth, frameHeight, size);
    if (!pixels)
        return;
    CFilePrompter prompter;
    prompter.AddFilter("*.bmp", "BMP (*.bmp)");
    prompter.AddFilter("*.jpg", "JPG (*.jpg)");
    // A cancelled dialog or an overlong path skips only the writing; the buffer is still freed
    // below.
    if (prompter.PromptSaveAs() && prompter.GetSelectedCount() > 0) {
        CString extension;
        CString path = prompter.GetFile(0, extension);
        if (path.GetLength() <= kMaxFileName)
            mSnapShoot->WritePicture(pixels, size, frameWidth, frameHeight, kColorRgb32,
                                     ImageTypeOfExtension(extension), path);
    }
    (mGrabber2 ? mGrabber2 : mGrabber)->FreeFrame(pixels);
}

bool CSnapshotFilter::SnapTo(unsigned short width, unsigned short height, const char* path, int imageType) {
    if (!mGrabber || !mSnapShoot || !path || strnlen(path, kMaxFileName + 1) > size_t(kMaxFileName))
        return false;
    unsigned short frameWidth, frameHeight;
    int size;
    void* pixels = GrabFrame(width, height, frameWidth, frameHeight, size);
    if (!pixels)
        return false;
    // The result is held back so that the buffer is freed whether or not the write succeeded.
    bool written = SUCCEEDED(
        mSnapShoot->WritePicture(pixels, size, frameWidth, frameHeight, kColorRgb32, imageType, path));
    (mGrabber2 ? mGrabber2 : mGrabber)->FreeFrame(pixels);
    return written;
}
