/*
 * Keeps the settings of a scaling and colour conversion filter as plain values, behind inline
 * setters and getters that do not touch the filter itself. Create sends the values on, so they are
 * set before it, or Create is called again after a change. The interface pointers are null until
 * Create finds them and are given back by Release.
 */
#pragma once

#include "basicutils/video/CAutoVideoConverter.h"
#include "basicutils/video/EColorFormat.h"
#include "graphengine/chains/CInOutFilter.h"

// Naming the interfaces is enough for the pointers below and spares users of this header the
// contracts headers.
struct IVideoScaling;
struct IVideoFormatOptions;
struct IVideoOutputColor;
struct IVideoSpecify;
struct IVideoOutputAspect;
struct IVideoGreyScale;

// The Video Scaler when a crop rectangle is given, else the Color Converter.
class CScalerFilter : public CInOutFilter {
public:
    CScalerFilter(CDirectShowGraph* graph, const char* name);
    ~CScalerFilter() override;

    // Every interface is optional.
    bool Create() override;
    void Release() override;

    void SetAutomaticSize(bool automatic) { mAutomaticSize = automatic; }
    void SetOutputWidth(unsigned short width) { mOutputWidth = width; }
    void SetOutputHeight(unsigned short height) { mOutputHeight = height; }
    // Right and bottom are edges, not sizes.
    void SetCrop(unsigned short left, unsigned short right, unsigned short top, unsigned short bottom);
    // 0 is automatic.
    void SetInputAspect(double aspect) { mInputAspect = aspect; }
    // As with the input aspect, 0 asks for the automatic one.
    void SetOutputAspect(double aspect) { mOutputAspect = aspect; }
    void SetVideoScaling(TVideoScaling scaling) { mVideoScaling = scaling; }
    void SetGreyScale(bool grey) { mGreyScale = grey; }
    // Output types only with the plain video header, never the one with a picture aspect.
    void SetFreeScale(bool free) { mFreeScale = free; }
    void SetOutputColor(EColorFormat color) { mOutputColor = color; }

    bool GetAutomaticSize() const { return mAutomaticSize; }
    unsigned short GetOutputWidth() const { return mOutputWidth; }
    unsigned short GetOutputHeight() const { return mOutputHeight; }
    double GetInputAspect() const { return mInputAspect; }
    double GetOutputAspect() const { return mOutputAspect; }
    TVideoScaling GetVideoScaling() const { return mVideoScaling; }
    bool GetGreyScale() const { return mGreyScale; }
    bool GetFreeScale() const { return mFreeScale; }
    EColorFormat GetOutputColor() const { return mOutputColor; }

private:
    bool mAutomaticSize;
    unsigned short mOutputWidth;
    unsigned short mOutputHeight;
    // The edges start at 0, which means no crop: the scaler class is taken only when right and
    // bottom are both non-zero.
    unsigned short mCropLeft;
    unsigned short mCropRight;
    unsigned short mCropTop;
    unsigned short mCropBottom;
    double mInputAspect;
    double mOutputAspect;
    TVideoScaling mVideoScaling;
    bool mGreyScale;
    bool mFreeScale;
    EColorFormat mOutputColor;
    // These pointers can stay null after a successful Create, because a filter lacking an
    // interface is accepted. Test each one before calling through it.
    IVideoScaling* mScaling;
    IVideoFormatOptions* mFormatOptions;
    IVideoOutputColor* mColor;
    IVideoSpecify* mSpecify;
    IVideoOutputAspect* mAspect;
    IVideoGreyScale* mGrey;
};
