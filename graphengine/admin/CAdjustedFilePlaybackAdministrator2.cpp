/*
 * Plays a file through adjustable render filters and rebuilds the graph when picture settings
 * change. The ratio and scaling setters store a value, work out again whether a scaler is needed
 * and set mRefresh. Refresh acts on that mark by tearing the graph down and creating it anew, and
 * CreateRenderOutputFilters then hands over the stored values and clears the mark.
 */
#include "graphengine/admin/CAdjustedFilePlaybackAdministrator2.h"

#include "graphengine/outputs/CRenderOutputFilters2.h"
#include "mfcutils/panels/StCursors.h"

CAdjustedFilePlaybackAdministrator2::CAdjustedFilePlaybackAdministrator2() { SetDefaults(); }

CAdjustedFilePlaybackAdministrator2::CAdjustedFilePlaybackAdministrator2(
    const CAdjustedFilePlaybackAdministrator2& other)
    : CFilePlaybackAdministrator2(other), mWidth(other.mWidth), mHeight(other.mHeight),
      mCropLeft(other.mCropLeft), mCropTop(other.mCropTop), mCropRight(other.mCropRight),
      mCropBottom(other.mCropBottom), mInputAspectRatio(other.mInputAspectRatio),
      mOutputAspectRatio(other.mOutputAspectRatio), mScaling(other.mScaling),
      mNeedsScaler(other.mNeedsScaler), mRefresh(other.mRefresh) {}

CAdjustedFilePlaybackAdministrator2&
CAdjustedFilePlaybackAdministrator2::operator=(const CAdjustedFilePlaybackAdministrator2& other) {
    if (this != &other) {
        CFilePlaybackAdministrator2::operator=(other);
        mWidth = other.mWidth;
        mHeight = other.mHeight;
        mCropLeft = other.mCropLeft;
        mCropTop = other.mCropTop;
        mCropRight = other.mCropRight;
        mCropBottom = other.mCropBottom;
        mInputAspectRatio = other.mInputAspectRatio;
        mOutputAspectRatio = other.mOutputAspectRatio;
        mScaling = other.mScaling;
        mNeedsScaler = other.mNeedsScaler;
        mRefresh = other.mRefresh;
    }
    return *this;
}

CAdjustedFilePlaybackAdministrator2::~CAdjustedFilePlaybackAdministrator2() {}

// These values need no scaler: the crop extent 0 - 0 equals the size 0, the ratios match and the
// mode is stretch. The mark starts set, so the first Refresh builds a graph.
void CAdjustedFilePlaybackAdministrator2::SetDefaults() {
    mWidth = mHeight = 0;
    mCropLeft = mCropTop = mCropRight = mCropBottom = 0;
    mInputAspectRatio = mOutputAspectRatio = 0;
    mScaling = kVideoScalingStretch;
    mNeedsScaler = false;
    mRefresh = true;
}

void CAdjustedFilePlaybackAdministrator2::Reset() {
    CFilePlaybackAdministrator2::Reset();
    SetDefaults();
}

void CAdjustedFilePlaybackAdministrator2::SetInputAspectRatio(double ratio) {
    if (ratio == mInputAspectRatio)
        return;
    mInputAspectRatio = ratio;
    SetNeedsScaler(GetNeedsScaler());
}

void CAdjustedFilePlaybackAdministrator2::SetOutputAspectRatio(double ratio) {
    if (ratio == mOutputAspectRatio)
        return;
    mOutputAspectRatio = ratio;
    SetNeedsScaler(GetNeedsScaler());
    // Marks the graph in any case, whereas a new input ratio leaves the mark alone when the scaler
    // was out and stays out.
    mRefresh = true;
}

void CAdjustedFilePlaybackAdministrator2::SetScaling(TVideoScaling scaling) {
    if (scaling == mScaling)
        return;
    mScaling = scaling;
    SetNeedsScaler(GetNeedsScaler());
}

bool CAdjustedFilePlaybackAdministrator2::GetNeedsScaler() {
    // Right and bottom are edge positions, not margins: left 10 and right 650 give 640, which
    // needs no scaler at width 640 but does at 320. As signed numbers, crossed edges give a
    // negative extent, which never equals a width.
    return int(mCropRight) - int(mCropLeft) != int(mWidth) ||
           int(mCropBottom) - int(mCropTop) != int(mHeight) || mScaling != kVideoScalingStretch ||
           mInputAspectRatio != mOutputAspectRatio;
}

void CAdjustedFilePlaybackAdministrator2::SetNeedsScaler(bool needs) {
    bool changed = needs != mNeedsScaler;
    mNeedsScaler = needs;
    // A scaler that stays in is set up again with the new values.
    if (changed || needs)
        mRefresh = true;
}

bool CAdjustedFilePlaybackAdministrator2::CreateRenderOutputFilters() {
    CAdjustedRenderOutputFilters2* render = new CAdjustedRenderOutputFilters2(mGraph);
    SetStreams(render);
    render->SetWidth(mWidth);
    render->SetHeight(mHeight);
    render->SetCropLeft(mCropLeft);
    render->SetCropRight(mCropRight);
    render->SetCropTop(mCropTop);
    render->SetCropBottom(mCropBottom);
    render->SetInputAspectRatio(mInputAspectRatio);
    render->SetOutputAspectRatio(mOutputAspectRatio);
    render->SetScaling(mScaling);
    mRenderOutputFilters = render;
    // This stage holds the current settings, so Refresh does nothing until the mark is set again.
    mRefresh = false;
    return true;
}

void CAdjustedFilePlaybackAdministrator2::Refresh() {
    if (!mRefresh)
        return;
    StWaitCursor wait;
    // The qualified call runs the base's Stop and skips any override. Playback and the position
    // timer are halted before the wait, and only then is the graph taken apart.
    CDirectShowAdministrator2::Stop();
    mPositionTimer.Deactivate();
    Sleep(kRefreshWait);
    Disconnect();
    Release();
    // If creation fails before the render stage is made, the mark stays set and the next Refresh
    // tries again.
    if (Create())
        Pause();
    else
        Release();
}
