#pragma once

#include "mediadata/C3dInfo2.h"
#include "mediadata/CLiveRecorder2.h"

// A recording from a video capture device at a picture size and frame rate.
class CVideoRecorder2 : public CLiveRecorder2 {
public:
    enum : LONG {
        kVideoRecorderType = 'vca2',
        kVideoRecorderSizeChanged = 'vca3',
        kVideoRecorderFrameRateChanged = 'vca4'
    };
    static constexpr const char* kVideoRecorderWidthTag = "width";
    static constexpr const char* kVideoRecorderHeightTag = "height";
    static constexpr const char* kVideoRecorderFrameRateTag = "frame rate";
    static constexpr const char* kVideoRecorderVideoSourceTag = "video source";

    CVideoRecorder2();
    CVideoRecorder2(const CVideoRecorder2& other);
    CVideoRecorder2& operator=(const CVideoRecorder2& other);
    ~CVideoRecorder2() override;

    LONG GetObjectType() const override { return kVideoRecorderType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // 0 keeps the stored value.
    virtual unsigned short ValidateWidth(unsigned short width) { return width ? width : mWidth; }
    virtual unsigned short ValidateHeight(unsigned short height) { return height ? height : mHeight; }
    virtual void SideEffectSizeChanged() {}
    virtual double ValidateFrameRate(double rate) { return rate; }
    virtual void SideEffectFrameRateChanged() {}

    // Width and height change together, with one notification.
    bool SetSize(unsigned short width, unsigned short height);
    bool SetFrameRate(double rate);
    unsigned short GetWidth() const { return mWidth; }
    unsigned short GetHeight() const { return mHeight; }
    double GetFrameRate() const { return mFrameRate; }
    CVideoSource2& GetVideoSource() { return mVideoSource; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    unsigned short mWidth;
    unsigned short mHeight;
    double mFrameRate;
    CVideoSource2 mVideoSource;
};

// A stereo recording from two video devices, the first the left side, the
// second the right, mixed into an anaglyph.
class CVideoRecorder3d2 : public CVideoRecorder2 {
public:
    enum : LONG {
        kVideoRecorder3dType = 'v3d2',
        kVideoRecorder3dLeftOnChanged = 'v3d3',
        kVideoRecorder3dRightOnChanged = 'v3d4'
    };
    static constexpr const char* kVideoRecorder3dLeftOnTag = "left";
    static constexpr const char* kVideoRecorder3dRightOnTag = "right";
    static constexpr const char* kVideoRecorder3dVideoSource2Tag = "video source 2";
    static constexpr const char* kVideoRecorder3d3dInfoTag = "3d";

    CVideoRecorder3d2();
    CVideoRecorder3d2(const CVideoRecorder3d2& other);
    CVideoRecorder3d2& operator=(const CVideoRecorder3d2& other);
    ~CVideoRecorder3d2() override;

    LONG GetObjectType() const override { return kVideoRecorder3dType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // A side without a named device stays off; one side is always on while
    // the other is off.
    virtual bool ValidateLeftOn(bool on);
    virtual void SideEffectLeftOnChanged() {}
    virtual bool ValidateRightOn(bool on);
    virtual void SideEffectRightOnChanged() {}

    bool SetLeftOn(bool on);
    bool SetRightOn(bool on);
    bool GetLeftOn() const { return mLeftOn; }
    bool GetRightOn() const { return mRightOn; }
    CVideoSource2& GetVideoSource2() { return mVideoSource2; }
    C3dInfo2& Get3dInfo() { return m3dInfo; }
    // The device a mono recording uses, and the second one of a stereo recording.
    CString GetPrimaryDevice();
    CString GetSecondaryDevice();

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    bool mLeftOn;
    bool mRightOn;
    CVideoSource2 mVideoSource2;
    C3dInfo2 m3dInfo;
};
