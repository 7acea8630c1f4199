#pragma once

#include "basicutils/video/CAutoVideoConverter.h"
#include "graphengine/admin/CFilePlaybackAdministrator2.h"

// The preview of a conversion's picture settings: playback through a scaler
// with cropping, output size, aspect ratios and a scaling mode. Its setters
// mark the graph for rebuilding; the owner calls Refresh.
class CAdjustedFilePlaybackAdministrator2 : public CFilePlaybackAdministrator2 {
public:
    enum : DWORD { kRefreshWait = 50 };

    CAdjustedFilePlaybackAdministrator2();
    CAdjustedFilePlaybackAdministrator2(const CAdjustedFilePlaybackAdministrator2& other);
    CAdjustedFilePlaybackAdministrator2& operator=(const CAdjustedFilePlaybackAdministrator2& other);
    ~CAdjustedFilePlaybackAdministrator2() override;

    bool CreateRenderOutputFilters() override;
    void Reset() override;

    void SetWidth(WORD width) { mWidth = width; }
    void SetHeight(WORD height) { mHeight = height; }
    void SetCropLeft(WORD left) { mCropLeft = left; }
    void SetCropTop(WORD top) { mCropTop = top; }
    void SetCropRight(WORD right) { mCropRight = right; }
    void SetCropBottom(WORD bottom) { mCropBottom = bottom; }
    void SetInputAspectRatio(double ratio);
    void SetOutputAspectRatio(double ratio);
    void SetScaling(TVideoScaling scaling);
    // Whether the settings ask for more than the picture as it is.
    bool GetNeedsScaler();
    void SetNeedsScaler(bool needs);
    void SetRefresh(bool refresh) { mRefresh = refresh; }
    bool GetRefresh() const { return mRefresh; }
    // Rebuilds a graph marked for it, paused on its first frame.
    void Refresh();

protected:
    void SetDefaults();

    WORD mWidth;
    WORD mHeight;
    WORD mCropLeft;
    WORD mCropTop;
    WORD mCropRight;
    WORD mCropBottom;
    double mInputAspectRatio;
    double mOutputAspectRatio;
    TVideoScaling mScaling;
    bool mNeedsScaler;
    bool mRefresh;
};
