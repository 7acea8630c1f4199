/*
 * Converts a loaded picture to the output colour format and draws it onto frames. Loading only
 * fills mLoader; Overlay calls CreateWaterMark, which builds the image, its mask and the converter
 * settings once, and later frames reuse them. mImageConverter runs once for each image, from
 * picture to mImage, while mOverlayConverter runs for each frame drawn, from mImage to the frame
 * under the mask. Output size and colour must be set before the first Overlay.
 */
#include "windowsutils/CWaterMark.h"

#include "basicutils/video/UColorSpace.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

double Clamp(double value) {
    // NaN needs its own test: it fails both range comparisons and would otherwise be returned as
    // it is.
    if (std::isnan(value) || value < 0.0)
        return 0.0;
    return value > 1.0 ? 1.0 : value;
}

// Offset of the mark along one axis. The fraction applies to the free space, so 1.0 puts the mark
// flush with the far edge. Adding 0.5 rounds to the nearest pixel: a mark of 100 in a frame of 720
// at 0.2 gives 620 * 0.2 + 0.5 = 124.5, cut to 124.
WORD Place(WORD mark, WORD frame, double position) {
    if (mark >= frame)
        return 0;
    return static_cast<WORD>((frame - mark) * position + 0.5);
}

} // namespace

CWaterMark::CWaterMark()
    : mColor(kColorUnknown), mLoaded(false), mImage(nullptr), mWaterMarkWidth(0), mWaterMarkHeight(0),
      mOutputWidth(0), mOutputHeight(0), mOutputImageWidth(0), mOutputImageHeight(0), mOutputTopDown(true),
      mXPosition(0.2), mYPosition(0.8) {}

CWaterMark::~CWaterMark() { ResetWaterMark(); }

bool CWaterMark::LoadWaterMark(const char* path) {
    mLoaded = mLoader.Load(path);
    return mLoaded;
}

bool CWaterMark::LoadWaterMark(const char* moduleName, WORD resourceId) {
    mLoaded = mLoader.Load(moduleName, resourceId);
    return mLoaded;
}

void CWaterMark::SetOutputColor(EColorFormat color) {
    if (color == mColor)
        return;
    mColor = color;
    // The image holds pixels of the old format; dropping it makes the next CreateWaterMark convert
    // the picture again.
    ResetWaterMark();
}

void CWaterMark::ResetWaterMark() {
    delete[] mImage;
    mImage = nullptr;
}

void CWaterMark::SetXPosition(double position) { mXPosition = Clamp(position); }

void CWaterMark::SetYPosition(double position) { mYPosition = Clamp(position); }

bool CWaterMark::ValidateWaterMark() {
    return mWaterMarkWidth != 0 && mWaterMarkHeight != 0 && mWaterMarkWidth < mOutputWidth &&
           mWaterMarkHeight < mOutputHeight;
}

bool CWaterMark::CreateWaterMark() {
    // An existing image is reused, even when a later load has failed; without an image, a loaded
    // picture is needed to go on.
    if (!mLoaded || mImage)
        return mImage != nullptr;
    int height = mLoader.GetHeight();
    mWaterMarkWidth = static_cast<WORD>(std::abs(mLoader.GetWidth()));
    mWaterMarkHeight = static_cast<WORD>(std::abs(height));
    // A failure here leaves mImage null, so the next Overlay tries again, for example after the
    // output size has grown.
    if (!ValidateWaterMark())
        return false;
    std::unique_ptr<BYTE[]> data(mLoader.GetData());
    if (!data)
        return false;
    // A negative height is the bitmap convention for rows stored top first.
    bool topDown = height < 0;
    EColorFormat pictureColor = mLoader.GetColor();
    mImage = new BYTE[CVideoConverter::GetBufferSize(mColor, mWaterMarkWidth, mWaterMarkHeight)]();
    mMask.ProcessMask(data.get(), pictureColor, mWaterMarkWidth, mWaterMarkHeight, topDown);

    // The whole picture each time: a new mark may differ in size from the last.
    mImageConverter.SetInputFormat(pictureColor, mWaterMarkWidth, mWaterMarkHeight);
    mImageConverter.SetInputX(0);
    mImageConverter.SetInputY(0);
    mImageConverter.SetInputWidth(mWaterMarkWidth);
    mImageConverter.SetInputHeight(mWaterMarkHeight);
    mImageConverter.SetInputTopDown(topDown);
    mImageConverter.SetOutputFormat(mColor, mWaterMarkWidth, mWaterMarkHeight);
    // mImage is kept top-down whatever the picture's row order; the overlay's input setting below
    // relies on this.
    mImageConverter.SetOutputTopDown(true);
    mImageConverter.Convert(data.get(), mImage, 0.0);

    mOverlayConverter.SetInputFormat(mColor, mWaterMarkWidth, mWaterMarkHeight);
    mOverlayConverter.SetInputX(0);
    mOverlayConverter.SetInputY(0);
    mOverlayConverter.SetInputWidth(mWaterMarkWidth);
    mOverlayConverter.SetInputHeight(mWaterMarkHeight);
    mOverlayConverter.SetInputTopDown(true);
    mOverlayConverter.SetMask(mMask.GetMask());
    if (!mMask.IsValid())
        std::memset(mImage, 0, CVideoConverter::GetBufferSize(mColor, mWaterMarkWidth, mWaterMarkHeight));
    return true;
}

WORD CWaterMark::CalculateX() const { return Place(mWaterMarkWidth, mOutputWidth, mXPosition); }

WORD CWaterMark::CalculateY() const { return Place(mWaterMarkHeight, mOutputHeight, mYPosition); }

void CWaterMark::Overlay(BYTE* frame, LONG length) {
    if (!frame || mOutputWidth < kMinimumWidth || mOutputHeight < kMinimumHeight)
        return;
    // The frame must hold every full line, or the converter could write past the end of the
    // buffer.
    if (length < UColorSpace::GetLineBytes(mColor, mOutputWidth) * static_cast<LONG>(mOutputHeight))
        return;
    if (!CreateWaterMark())
        return;
    // Size, position and row order may change between frames without a new image, so they are set
    // for each one.
    mOverlayConverter.SetOutputFormat(mColor, mOutputWidth, mOutputHeight);
    mOverlayConverter.SetOutputImageWidth(mOutputImageWidth ? mOutputImageWidth : mOutputWidth);
    mOverlayConverter.SetOutputImageHeight(mOutputImageHeight ? mOutputImageHeight : mOutputHeight);
    mOverlayConverter.SetOutputX(CalculateX());
    mOverlayConverter.SetOutputY(CalculateY());
    mOverlayConverter.SetOutputWidth(mWaterMarkWidth);
    mOverlayConverter.SetOutputHeight(mWaterMarkHeight);
    mOverlayConverter.SetOutputTopDown(mOutputTopDown);
    mOverlayConverter.Convert(mImage, frame, 0.0);
}
