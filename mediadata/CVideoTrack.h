#pragma once

#include "mediadata/CAspectRatioInfo2.h"
#include "mediadata/CMediaTrack.h"
#include "mediadata/CVideoInfo2.h"

// A video stream with its picture size, frame rate, aspect ratio and the crop
// rectangle kept from it; a change of the crop keeps the aspect ratio of the
// cropped picture. A crop with right and bottom edges 0 is not yet set and
// becomes the full frame on its first read.
class CVideoTrack : public CMediaTrack {
public:
    enum : LONG {
        kVideoTrackType = 'vtrk',
        kVideoTrackCropLeftChanged = 'vtrl',
        kVideoTrackCropTopChanged = 'vtrm',
        kVideoTrackCropRightChanged = 'vtrn',
        kVideoTrackCropBottomChanged = 'vtro'
    };
    static constexpr const char* kVideoTrackInfoTag = "info";
    static constexpr const char* kVideoTrackAspectRatioTag = "aspect ratio";
    static constexpr const char* kVideoTrackCropLeftTag = "crop left";
    static constexpr const char* kVideoTrackCropTopTag = "crop top";
    static constexpr const char* kVideoTrackCropRightTag = "crop right";
    static constexpr const char* kVideoTrackCropBottomTag = "crop bottom";

    CVideoTrack();
    CVideoTrack(const CVideoTrack& other);
    CVideoTrack& operator=(const CVideoTrack& other);
    ~CVideoTrack() override;

    LONG GetObjectType() const override { return kVideoTrackType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;
    // "320x240, 29.97fps".
    CString GetSummary() override;

    // The edges stay inside the picture, right of and below the left and top
    // edges. While the picture size is unknown (0) an edge has no upper bound.
    virtual unsigned short ValidateCropLeft(unsigned short left);
    virtual void SideEffectCropLeftChanged();
    virtual unsigned short ValidateCropTop(unsigned short top);
    virtual void SideEffectCropTopChanged();
    virtual unsigned short ValidateCropRight(unsigned short right);
    virtual void SideEffectCropRightChanged() { AdjustAspectRatio(); }
    virtual unsigned short ValidateCropBottom(unsigned short bottom);
    virtual void SideEffectCropBottomChanged() { AdjustAspectRatio(); }

    bool SetCropLeft(unsigned short left);
    bool SetCropTop(unsigned short top);
    bool SetCropRight(unsigned short right);
    bool SetCropBottom(unsigned short bottom);
    unsigned short GetCropLeft();
    unsigned short GetCropTop();
    unsigned short GetCropRight();
    unsigned short GetCropBottom();

    // The crop becomes the full frame.
    void ResetCrop();
    // Resets a crop that is not yet set.
    void InitCrop();
    // The input and output ratios become the original's ratio scaled by the
    // crop, and the picture is stretched.
    void AdjustAspectRatio();

    CVideoInfo2& GetVideoInfo() { return mVideoInfo; }
    const CVideoInfo2& GetVideoInfo() const { return mVideoInfo; }
    CAspectRatioInfo2& GetAspectRatio() { return mAspectRatio; }
    const CAspectRatioInfo2& GetAspectRatio() const { return mAspectRatio; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CVideoInfo2 mVideoInfo;
    CAspectRatioInfo2 mAspectRatio;
    unsigned short mCropLeft;
    unsigned short mCropTop;
    unsigned short mCropRight;
    unsigned short mCropBottom;
};
