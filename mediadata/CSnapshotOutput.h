/*
 * Describes one still picture: whether it is captured, at what point, in which format and at what
 * size. Callers go through the setters, which pair a Validate method that may alter the request
 * with a SideEffect method for follow-up work. Both are virtual, so a derived class can tighten a
 * rule or react to a change without replacing the setter.
 */
#pragma once

#include "basicutils/framework/CPersistObject.h"

#include <afx.h>

// The still frame captured from a conversion, used for thumbnails.
class CSnapshotOutput : public CPersistObject {
public:
    // These numbers are what SaveSelf writes, so renumbering them would change the meaning of
    // settings already stored.
    enum EFrameCapture : LONG { kNoCapture = 0, kCaptureOneFrame = 2 };
    enum EImageType : LONG { kImageBmp = 1000, kImageGif = 1001, kImageJpeg = 1002 };
    enum : LONG {
        // The type code and the frame capture notification have the same value, so the number
        // alone does not tell which of the two is meant.
        kSnapshotType = 'snap',
        kSnapshotFrameCaptureChanged = 'snap',
        kSnapshotImageTypeChanged = 'snaq',
        kSnapshotCapturePositionChanged = 'snar',
        kSnapshotResizeChanged = 'snas',
        kSnapshotWidthChanged = 'snat',
        kSnapshotHeightChanged = 'snau'
    };
    enum : unsigned short { kMinWidth = 80, kMinHeight = 60 };
    // SaveSelf and LoadSelf share these keys; after renaming one, a value stored under the old key
    // would no longer be asked for.
    static constexpr const char* kSnapshotFrameCaptureTag = "capture";
    static constexpr const char* kSnapshotImageTypeTag = "image";
    static constexpr const char* kSnapshotCapturePositionTag = "time";
    static constexpr const char* kSnapshotResizeTag = "resize";
    static constexpr const char* kSnapshotWidthTag = "width";
    static constexpr const char* kSnapshotHeightTag = "height";

    CSnapshotOutput();
    CSnapshotOutput(const CSnapshotOutput& other);
    CSnapshotOutput& operator=(const CSnapshotOutput& other);
    ~CSnapshotOutput() override;

    LONG GetObjectType() const override { return kSnapshotType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual EFrameCapture ValidateFrameCapture(EFrameCapture capture) { return capture; }
    virtual void SideEffectFrameCaptureChanged() {}
    virtual EImageType ValidateImageType(EImageType type) { return type; }
    virtual void SideEffectImageTypeChanged() {}
    // A fraction of the duration, kept within 0 to 1.
    virtual double ValidateCapturePosition(double position);
    virtual void SideEffectCapturePositionChanged() {}
    virtual bool ValidateResize(bool resize) { return resize; }
    virtual void SideEffectResizeChanged() {}
    // Sizes below the minimum are refused: the current one stays.
    virtual unsigned short ValidateWidth(unsigned short width) { return width < kMinWidth ? mWidth : width; }
    virtual void SideEffectWidthChanged() {}
    virtual unsigned short ValidateHeight(unsigned short height) {
        // A request for 59 leaves a height of 240 in place, while 60 is accepted because the test
        // is strictly below.
        return height < kMinHeight ? mHeight : height;
    }
    virtual void SideEffectHeightChanged() {}

    bool SetFrameCapture(EFrameCapture capture);
    bool SetImageType(EImageType type);
    bool SetCapturePosition(double position);
    bool SetResize(bool resize);
    bool SetWidth(unsigned short width);
    bool SetHeight(unsigned short height);
    EFrameCapture GetFrameCapture() const { return mFrameCapture; }
    EImageType GetImageType() const { return mImageType; }
    double GetCapturePosition() const { return mCapturePosition; }
    bool GetResize() const { return mResize; }
    unsigned short GetWidth() const { return mWidth; }
    unsigned short GetHeight() const { return mHeight; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    EFrameCapture mFrameCapture;
    EImageType mImageType;
    double mCapturePosition;
    bool mResize;
    // Width and height are set independently of each other and of mResize; nothing here keeps a
    // ratio between them.
    unsigned short mWidth;
    unsigned short mHeight;
};
