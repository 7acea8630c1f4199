/*
 * Keeps the settings for capturing one still picture and moves them in and out of storage. The
 * setters first let the matching Validate method settle the value, then hand UDataCommon::Change
 * the field, that value, a notification code and a SideEffect hook. Loading takes another path: it
 * fills the fields directly, so the Validate and SideEffect methods play no part in it.
 */
#include "mediadata/CSnapshotOutput.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CSnapshotOutput::sMetaClass;
// Initialize works on sMetaClass, so the line above has to stay first: statics in one source file
// are initialized in the order of their definitions.
bool CSnapshotOutput::sInitialized = CSnapshotOutput::Initialize();

bool CSnapshotOutput::Initialize() { return InitializeMetaClass<CSnapshotOutput>(sMetaClass, kSnapshotType); }

// Capture starts switched off, with usable values behind it. The position of 0.05 means 5 seconds
// into a video of 100 seconds.
CSnapshotOutput::CSnapshotOutput()
    : mFrameCapture(kNoCapture), mImageType(kImageJpeg), mCapturePosition(0.05), mResize(false), mWidth(320),
      mHeight(240) {}

CSnapshotOutput::CSnapshotOutput(const CSnapshotOutput& other)
    : CPersistObject(other), mFrameCapture(other.mFrameCapture), mImageType(other.mImageType),
      mCapturePosition(other.mCapturePosition), mResize(other.mResize), mWidth(other.mWidth),
      mHeight(other.mHeight) {}

CSnapshotOutput& CSnapshotOutput::operator=(const CSnapshotOutput& other) {
    CPersistObject::operator=(other);
    mFrameCapture = other.mFrameCapture;
    mImageType = other.mImageType;
    mCapturePosition = other.mCapturePosition;
    mResize = other.mResize;
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    return *this;
}

CSnapshotOutput::~CSnapshotOutput() {}

bool CSnapshotOutput::IsInstanceOf(LONG type) const {
    return type == kSnapshotType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CSnapshotOutput::Clone() const { return ClonePersistObject(*this); }

double CSnapshotOutput::ValidateCapturePosition(double position) {
    // A position of -0.2 gives 0.0 and 1.5 gives 1.0, while 0.05 passes unchanged; both ends of
    // the range are valid.
    if (position < 0)
        return 0.0;
    return position > 1 ? 1.0 : position;
}

bool CSnapshotOutput::SetFrameCapture(EFrameCapture capture) {
    // The hook is a pointer to a virtual method, so a call through it reaches the override of a
    // derived class.
    return UDataCommon::Change(*this, mFrameCapture, ValidateFrameCapture(capture),
                               kSnapshotFrameCaptureChanged, &CSnapshotOutput::SideEffectFrameCaptureChanged);
}

bool CSnapshotOutput::SetImageType(EImageType type) {
    return UDataCommon::Change(*this, mImageType, ValidateImageType(type), kSnapshotImageTypeChanged,
                               &CSnapshotOutput::SideEffectImageTypeChanged);
}

bool CSnapshotOutput::SetCapturePosition(double position) {
    return UDataCommon::Change(*this, mCapturePosition, ValidateCapturePosition(position),
                               kSnapshotCapturePositionChanged,
                               &CSnapshotOutput::SideEffectCapturePositionChanged);
}

bool CSnapshotOutput::SetResize(bool resize) {
    return UDataCommon::Change(*this, mResize, ValidateResize(resize), kSnapshotResizeChanged,
                               &CSnapshotOutput::SideEffectResizeChanged);
}

bool CSnapshotOutput::SetWidth(unsigned short width) {
    // With the current width at 320, a request for 60 comes back from ValidateWidth as 320, so
    // Change is given the value the field already has.
    return UDataCommon::Change(*this, mWidth, ValidateWidth(width), kSnapshotWidthChanged,
                               &CSnapshotOutput::SideEffectWidthChanged);
}

bool CSnapshotOutput::SetHeight(unsigned short height) {
    return UDataCommon::Change(*this, mHeight, ValidateHeight(height), kSnapshotHeightChanged,
                               &CSnapshotOutput::SideEffectHeightChanged);
}

void CSnapshotOutput::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    // The enums are written as LONG, and LoadSelf must read them back through the same type.
    storage.Save(kSnapshotFrameCaptureTag, static_cast<LONG>(mFrameCapture));
    storage.Save(kSnapshotImageTypeTag, static_cast<LONG>(mImageType));
    storage.Save(kSnapshotCapturePositionTag, mCapturePosition);
    storage.Save(kSnapshotResizeTag, mResize);
    storage.Save(kSnapshotWidthTag, mWidth);
    storage.Save(kSnapshotHeightTag, mHeight);
}

void CSnapshotOutput::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // The locals start from the current settings, so a Load that leaves its argument alone leaves
    // the setting as it was.
    LONG capture = mFrameCapture, image = mImageType;
    storage.Load(kSnapshotFrameCaptureTag, capture);
    storage.Load(kSnapshotImageTypeTag, image);
    mFrameCapture = static_cast<EFrameCapture>(capture);
    mImageType = static_cast<EImageType>(image);
    storage.Load(kSnapshotCapturePositionTag, mCapturePosition);
    storage.Load(kSnapshotResizeTag, mResize);
    storage.Load(kSnapshotWidthTag, mWidth);
    storage.Load(kSnapshotHeightTag, mHeight);
}
