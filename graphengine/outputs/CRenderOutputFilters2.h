#pragma once

#include "basicutils/video/CAutoVideoConverter.h"
#include "graphengine/outputs/CDecodingOutputFilters.h"

class CAudioRendererFilter;
class CSnapshotFilter;
class CVideoRenderer;

// Playback: the decoded video goes to the video renderer (through a snapshot
// filter when wanted), the decoded sound to the audio renderer.
class CRenderOutputFilters2 : public CDecodingOutputFilters {
public:
    explicit CRenderOutputFilters2(CDirectShowGraph* graph);
    // A copy carries the settings only.
    CRenderOutputFilters2(const CRenderOutputFilters2& other);
    CRenderOutputFilters2& operator=(const CRenderOutputFilters2& other);
    ~CRenderOutputFilters2() override;

    void Disconnect() override;
    void Release() override;
    // The current picture, at the given size or the frame's own; the snapshot
    // filter asks for the file.
    void Snap(unsigned short width, unsigned short height) override;
    void Snap() override;
    bool ConnectVideoChain(CVideoTransformChain* chain, int index) override;
    bool ConnectAudioChain(CAudioTransformChain* chain) override;

    virtual bool CreateSnapShot();
    virtual bool CreateVideoRenderer();
    // A colour converter goes in when the renderer refuses the chain's end.
    virtual bool TestColor(CVideoTransformChain* chain);
    virtual bool ConnectSnapShot(CVideoTransformChain* chain);
    virtual bool ConnectVideoRenderer(CVideoTransformChain* chain);
    virtual bool CreateAudioRenderer();
    // A resampler goes in when the renderer refuses the chain's end.
    virtual bool ConnectAudioRenderer(CAudioTransformChain* chain);

    void SetWantsSnapShot(bool wants) { mWantsSnapShot = wants; }
    void SetVideoFreeScale(bool freeScale) { mVideoFreeScale = freeScale; }
    CSnapshotFilter* GetSnapShot() const { return mSnapShot; }
    CVideoRenderer* GetVideoRenderer() const { return mVideoRenderer; }
    CAudioRendererFilter* GetAudioRenderer() const { return mAudioRenderer; }

protected:
    void DisconnectSnapShotInput();

    bool mWantsSnapShot;
    bool mVideoFreeScale;

private:
    void ReleaseRenderers();

    CSnapshotFilter* mSnapShot;
    CVideoRenderer* mVideoRenderer;
    CAudioRendererFilter* mAudioRenderer;
};

// Playback with cropping and aspect-ratio correction through a scaler.
class CAdjustedRenderOutputFilters2 : public CRenderOutputFilters2 {
public:
    explicit CAdjustedRenderOutputFilters2(CDirectShowGraph* graph);
    CAdjustedRenderOutputFilters2(const CAdjustedRenderOutputFilters2& other);
    CAdjustedRenderOutputFilters2& operator=(const CAdjustedRenderOutputFilters2& other);
    ~CAdjustedRenderOutputFilters2() override;

    bool ConnectVideoChain(CVideoTransformChain* chain, int index) override;

    virtual bool ConnectVideoScaler(CVideoTransformChain* chain);
    // False when the chain's end tells no size. Crop is set when a crop
    // rectangle smaller than the picture is to be cut out.
    virtual bool NeedScaler(CVideoTransformChain* chain, unsigned short& width, unsigned short& height,
                            bool& crop);

    void SetWidth(unsigned short width) { mWidth = width; }
    void SetHeight(unsigned short height) { mHeight = height; }
    void SetCropLeft(unsigned short left) { mCropLeft = left; }
    void SetCropTop(unsigned short top) { mCropTop = top; }
    void SetCropRight(unsigned short right) { mCropRight = right; }
    void SetCropBottom(unsigned short bottom) { mCropBottom = bottom; }
    void SetInputAspectRatio(double ratio) { mInputAspectRatio = ratio; }
    void SetOutputAspectRatio(double ratio) { mOutputAspectRatio = ratio; }
    void SetScaling(TVideoScaling scaling) { mScaling = scaling; }

private:
    void CopySettings(const CAdjustedRenderOutputFilters2& other);

    unsigned short mWidth;
    unsigned short mHeight;
    unsigned short mCropLeft;
    unsigned short mCropTop;
    unsigned short mCropRight;
    unsigned short mCropBottom;
    double mInputAspectRatio;
    double mOutputAspectRatio;
    TVideoScaling mScaling;
};
