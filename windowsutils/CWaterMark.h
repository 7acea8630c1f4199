#pragma once

#include "basicutils/video/CVideoConverter.h"
#include "basicutils/video/CWaterMarkMask.h"
#include "windowsutils/CBitmapLoader.h"

// Draws a picture onto video frames; pixels of the picture's mask colour
// leave the video underneath. The mark's corner sits at a fraction of the
// free width and height (0.2 and 0.8 by default).
class CWaterMark {
public:
    enum : WORD { kMinimumWidth = 40, kMinimumHeight = 32 };

    CWaterMark();
    CWaterMark(const CWaterMark&) = delete;
    CWaterMark& operator=(const CWaterMark&) = delete;
    virtual ~CWaterMark();

    // Makes the image in the output format once; true when it exists.
    virtual bool CreateWaterMark();
    // The mark is smaller than the frame both ways.
    virtual bool ValidateWaterMark();
    // Frames smaller than 40 x 32, or shorter than their size says, stay untouched.
    virtual void Overlay(BYTE* frame, LONG length);

    // An image already made stays in use until ResetWaterMark.
    bool LoadWaterMark(const char* path);
    bool LoadWaterMark(const char* moduleName, WORD resourceId);
    void SetOutputColor(EColorFormat color);
    void ResetWaterMark();
    void SetOutputWidth(WORD width) { mOutputWidth = width; }
    void SetOutputHeight(WORD height) { mOutputHeight = height; }
    // The frame's inner picture; 0 means the whole frame.
    void SetOutputImageWidth(WORD width) { mOutputImageWidth = width; }
    void SetOutputImageHeight(WORD height) { mOutputImageHeight = height; }
    void SetOutputTopDown(bool topDown) { mOutputTopDown = topDown; }
    // Clamped to 0 to 1; not a number gives 0.
    void SetXPosition(double position);
    void SetYPosition(double position);

    double GetXPosition() const { return mXPosition; }
    double GetYPosition() const { return mYPosition; }
    EColorFormat GetOutputColor() const { return mColor; }
    WORD GetWaterMarkWidth() const { return mWaterMarkWidth; }
    WORD GetWaterMarkHeight() const { return mWaterMarkHeight; }
    bool IsLoaded() const { return mLoaded; }
    bool HasImage() const { return mImage != nullptr; }
    WORD CalculateX() const;
    WORD CalculateY() const;

private:
    EColorFormat mColor;
    CBitmapLoader mLoader;
    bool mLoaded;
    CVideoConverter mImageConverter;
    BYTE* mImage;
    CWaterMarkMask mMask;
    CVideoConverter mOverlayConverter;
    WORD mWaterMarkWidth;
    WORD mWaterMarkHeight;
    WORD mOutputWidth;
    WORD mOutputHeight;
    WORD mOutputImageWidth;
    WORD mOutputImageHeight;
    bool mOutputTopDown;
    double mXPosition;
    double mYPosition;
};
