#pragma once

#include "basicutils/framework/CPointerList.h"
#include "basicutils/video/CArea.h"
#include "basicutils/video/CAutoVideoConverter.h"

// Compares each frame with the previous one at half resolution and keeps
// the box around the samples that changed by at least the sensitivity. Its
// output picture is its own reference frame, one byte per sample.
class CMotionDetector : public CVideoScaler {
public:
    CMotionDetector() = default;
    CMotionDetector(const CMotionDetector& other);
    CMotionDetector& operator=(const CMotionDetector& other);
    ~CMotionDetector() override;

    void SetSensitivity(BYTE v) { mSensitivity = v; }
    BYTE GetSensitivity() const { return mSensitivity; }
    // 0: none since the last reset; 1: in the last frame; n: n - 1 frames before it.
    WORD GetLastMotion() const { return mFramesSinceMotion; }
    void GetMotionRect(WORD& x, WORD& y, WORD& width, WORD& height) const;
    void Reset();
    bool CompareForMotion(BYTE now, BYTE before) const;
    void DetectMotion(WORD column, WORD row, BYTE now, BYTE before);
    void FirstScale();
    void ScaleAndDetect();

    void Initialize() override;
    void InitializeInputOffset() override;
    void InitializeOutputOffset() override {}
    void InitializeTempData() override;
    void InitializeXMaps() override;
    void InitializeYMaps() override;
    void BlackRect(WORD, WORD, WORD, WORD) override {}
    void ColorScaleSelf() override;
    virtual void InitializeOutput();

protected:
    bool CanScale() const override;

private:
    CMemoryMap mColumnMap;
    CMemoryMap mRowMap;
    SHORT mSampleStep = 0;
    SHORT mRowStep = 0;
    BYTE mSampleOffset = 0;
    bool mFirstFrame = true;
    bool mMotionInFrame = false;
    BYTE mSensitivity = 60;
    WORD mFramesSinceMotion = 0;
    WORD mLeft = 0, mRight = 0, mTop = 0, mBottom = 0;
    BYTE* mReference = nullptr;
    size_t mReferenceSize = 0;
};

// A camera view that follows a target rectangle with damped edges.
class CCameraVelocity : public CArea {
public:
    void SetOriginalWidth(WORD w);
    void SetOriginalHeight(WORD h);
    WORD GetOriginalWidth() const { return mOriginalWidth; }
    WORD GetOriginalHeight() const { return mOriginalHeight; }
    WORD GetRight() const { return static_cast<WORD>(GetLeft() + GetWidth() - 1); }
    WORD GetBottom() const { return static_cast<WORD>(GetTop() + GetHeight() - 1); }
    // Moves every edge one step toward its target and keeps the view inside
    // the picture; the new edges are written back.
    void ZoomTo(LONG& left, LONG& right, LONG& top, LONG& bottom);
    LONG MoveX1(LONG target);
    LONG MoveX2(LONG target);
    LONG MoveY1(LONG target);
    LONG MoveY2(LONG target);

private:
    static LONG Step(SHORT& velocity, LONG edge, LONG target);

    WORD mOriginalWidth = 0;
    WORD mOriginalHeight = 0;
    SHORT mLeftVelocity = 0, mRightVelocity = 0, mTopVelocity = 0, mBottomVelocity = 0;
};

// A motion rectangle in original pixels with the time of its frame.
class CMotionRecord : public CArea {
public:
    void SetTime(double t) { mTime = t; }
    double GetTime() const { return mTime; }

private:
    double mTime = 0;
};

// An automatic converter that follows movement in the picture like a camera.
class CMotionVideoConverter : public CAutoVideoConverter {
public:
    CMotionVideoConverter() = default;
    CMotionVideoConverter(const CMotionVideoConverter& other);
    CMotionVideoConverter& operator=(const CMotionVideoConverter& other);
    ~CMotionVideoConverter() override;

    void SetSensitivity(BYTE v) { mSensitivity = v; }
    BYTE GetSensitivity() const { return mSensitivity; }
    void SetMotionDuration(double seconds);
    double GetMotionDuration() const { return mMotionDuration; }
    int GetMotionRecordCount() const { return mRecords.GetItemCount(); }
    const CMotionDetector& GetDetector() const { return mDetector; }
    const CCameraVelocity& GetCamera() const { return mCamera; }

    void Reset() override;
    bool Convert(BYTE* input, BYTE* output, double time) override;
    void Initialize() override;
    bool ScaleWithoutBridge(BYTE* input, BYTE* output) override;
    // Never called by the converters: tracking runs only without a bridge.
    virtual bool NeedBridge(WORD /*width*/, WORD /*height*/) { return false; }
    using CVideoConverter::NeedBridge;

protected:
    void MotionInput(BYTE* input);
    void DetectMotionArea(BYTE* input);
    void RemoveOldMotionRecords();
    bool AdjustLensPosition();
    void GetMotionArea(LONG& left, LONG& right, LONG& top, LONG& bottom) const;
    void DetermineVisibleArea(LONG& left, LONG& right, LONG& top, LONG& bottom) const;
    void AdjustForSlowMotion(LONG& left, LONG& right, LONG& top, LONG& bottom);
    void CalculateResizingInfo(WORD left, WORD top, WORD width, WORD height);
    void AdjustScalingInfo();
    void DeleteRecords();
    void CopyRecords(const CMotionVideoConverter& other);
    CMotionRecord* Record(int i) const { return static_cast<CMotionRecord*>(mRecords.GetAt(i)); }

    CMotionDetector mDetector;
    CCameraVelocity mCamera;
    CPointerList mRecords;
    BYTE mSensitivity = 5;
    double mMotionDuration = 1.0;
    double mCurrentTime = 0;
};
