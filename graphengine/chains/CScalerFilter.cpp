/*
 * Wraps a filter that converts colours and can also scale, crop, set the aspect and turn the
 * picture grey. The setters only store values; Create picks the filter class, creates the filter
 * and pushes the stored values through each interface it finds. A value changed later reaches the
 * filter at the next Create.
 */
#include "graphengine/chains/CScalerFilter.h"

#include "contracts/FilterIdentifiers.h"
#include "contracts/FilterInterfaces.h"
#include "graphengine/chains/UFilterWrapperUtils.h"

#include <uuids.h>

CScalerFilter::CScalerFilter(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name), mAutomaticSize(true), mOutputWidth(0), mOutputHeight(0), mCropLeft(0),
      mCropRight(0), mCropTop(0), mCropBottom(0), mInputAspect(0.0), mOutputAspect(0.0),
      mVideoScaling(kVideoScalingStretch), mGreyScale(false), mFreeScale(false), mOutputColor(kColorUnknown),
      mScaling(nullptr), mFormatOptions(nullptr), mColor(nullptr), mSpecify(nullptr), mAspect(nullptr),
      mGrey(nullptr) {
    mId = CLSID_SelvaneColorConverter;
    mOwnComponent = true;
    MakePins("Video In", GUID_NULL, "Video Out", MEDIATYPE_Video);
}

CScalerFilter::~CScalerFilter() { Release(); }

void CScalerFilter::SetCrop(unsigned short left, unsigned short right, unsigned short top,
                            unsigned short bottom) {
    mCropLeft = left;
    mCropRight = right;
    mCropTop = top;
    mCropBottom = bottom;
}

bool CScalerFilter::Create() {
    // The class is chosen only while no filter exists, so a crop given later does not switch it.
    // Both edges must be non-zero: right 640 with bottom 0 still takes the Color Converter.
    if (!mFilter)
        mId = mCropRight && mCropBottom ? CLSID_SelvaneVideoScaler : CLSID_SelvaneColorConverter;
    if (!CDirectShowFilter::Create())
        return false;
    if (!mFormatOptions)
        mFormatOptions = QueryFilterInterface<IVideoFormatOptions>(mFilter, IID_IVideoFormatOptions);
    if (mFormatOptions) {
        mFormatOptions->SetRgbOnly(false);
        mFormatOptions->SetVideoInfo2Types(!mFreeScale);
    }
    if (!mColor)
        mColor = QueryFilterInterface<IVideoOutputColor>(mFilter, IID_IVideoOutputColor);
    if (mColor)
        mColor->SetOutputColor(mOutputColor);
    if (!mGrey)
        mGrey = QueryFilterInterface<IVideoGreyScale>(mFilter, IID_IVideoGreyScale);
    if (mGrey)
        mGrey->SetGreyScale(mGreyScale);
    if (!mScaling)
        mScaling = QueryFilterInterface<IVideoScaling>(mFilter, IID_IVideoScaling);
    if (mScaling) {
        mScaling->SetAutomaticSize(mAutomaticSize);
        // In automatic mode the stored size is withheld here, while the IVideoSpecify block below
        // sends it in either mode.
        if (!mAutomaticSize) {
            mScaling->SetOutputWidth(mOutputWidth);
            mScaling->SetOutputHeight(mOutputHeight);
        }
        // Exactly 0.0 means automatic: the flag goes on and no number follows. With 1.5 the flag
        // goes off and 1.5 is sent.
        mScaling->SetAutomaticInputAspect(mInputAspect == 0.0);
        if (mInputAspect != 0.0)
            mScaling->SetInputAspect(mInputAspect);
        mScaling->SetAutomaticOutputAspect(mOutputAspect == 0.0);
        if (mOutputAspect != 0.0)
            mScaling->SetOutputAspect(mOutputAspect);
        mScaling->SetFitMode(mVideoScaling);
    }
    if (!mSpecify)
        mSpecify = QueryFilterInterface<IVideoSpecify>(mFilter, IID_IVideoSpecify);
    if (mSpecify) {
        mSpecify->SetInputX(mCropLeft);
        mSpecify->SetInputY(mCropTop);
        // The crop is stored as edges but sent as a size: left 100 and right 740 give a width of
        // 640. The result is cut to 16 bits, so right must not lie below left; 10 minus 20 would
        // arrive as 65526.
        mSpecify->SetInputWidth(static_cast<unsigned short>(mCropRight - mCropLeft));
        mSpecify->SetInputHeight(static_cast<unsigned short>(mCropBottom - mCropTop));
        mSpecify->SetTargetWidth(mOutputWidth);
        mSpecify->SetTargetHeight(mOutputHeight);
        mSpecify->SetOutputX(0);
        mSpecify->SetOutputY(0);
        mSpecify->SetOutputWidth(mOutputWidth);
        mSpecify->SetOutputHeight(mOutputHeight);
    }
    if (!mAspect)
        mAspect = QueryFilterInterface<IVideoOutputAspect>(mFilter, IID_IVideoOutputAspect);
    // There is no automatic flag in this call, so an automatic aspect is passed on as plain 0.0.
    if (mAspect)
        mAspect->SetOutputAspect(mOutputAspect);
    return true;
}

void CScalerFilter::Release() {
    ReleaseFilterInterface(mScaling);
    ReleaseFilterInterface(mFormatOptions);
    ReleaseFilterInterface(mColor);
    ReleaseFilterInterface(mSpecify);
    ReleaseFilterInterface(mAspect);
    ReleaseFilterInterface(mGrey);
    CInOutFilter::Release();
}
