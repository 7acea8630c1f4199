/*
 * Stores what a video recording needs: size, frame rate and source in the plain recorder, and a
 * second source, two side switches and the 3D settings in the stereo one. The switches depend on
 * each other and on the device names, so their Validate methods may return something other than
 * what was asked for. The primary and secondary device are worked out from switches and names at
 * each call and are not stored. Loading fills the fields directly and bypasses those rules.
 */
#include "mediadata/CVideoRecorder2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

// Defined before sInitialized because its initializer hands this object to InitializeMetaClass.
CMetaClass CVideoRecorder2::sMetaClass;
bool CVideoRecorder2::sInitialized = CVideoRecorder2::Initialize();

bool CVideoRecorder2::Initialize() {
    return InitializeMetaClass<CVideoRecorder2>(sMetaClass, kVideoRecorderType);
}

// The size starts above 0, so ValidateWidth and ValidateHeight have a usable value to fall back on
// when given 0.
CVideoRecorder2::CVideoRecorder2() : mWidth(320), mHeight(240), mFrameRate(15.0) {}

CVideoRecorder2::CVideoRecorder2(const CVideoRecorder2& other)
    : CLiveRecorder2(other), mWidth(other.mWidth), mHeight(other.mHeight), mFrameRate(other.mFrameRate),
      mVideoSource(other.mVideoSource) {}

CVideoRecorder2& CVideoRecorder2::operator=(const CVideoRecorder2& other) {
    CLiveRecorder2::operator=(other);
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mFrameRate = other.mFrameRate;
    mVideoSource = other.mVideoSource;
    return *this;
}

CVideoRecorder2::~CVideoRecorder2() {}

bool CVideoRecorder2::IsInstanceOf(LONG type) const {
    return type == kVideoRecorderType || CLiveRecorder2::IsInstanceOf(type);
}

CPersistObject* CVideoRecorder2::Clone() const { return ClonePersistObject(*this); }

// Both values are validated before either is stored, so one comparison covers the pair. From
// 320x240, SetSize(640, 0) gives 640x240, while SetSize(0, 0) changes nothing and returns false.
bool CVideoRecorder2::SetSize(unsigned short width, unsigned short height) {
    unsigned short newWidth = ValidateWidth(width);
    unsigned short newHeight = ValidateHeight(height);
    if (newWidth == mWidth && newHeight == mHeight)
        return false;
    mWidth = newWidth;
    mHeight = newHeight;
    // Sent after both fields are stored, so a listener never sees a new width with an old height.
    // The side effect runs only after the listeners were told.
    Notify(kVideoRecorderSizeChanged, 0, 0);
    SideEffectSizeChanged();
    return true;
}

bool CVideoRecorder2::SetFrameRate(double rate) {
    return UDataCommon::Change(*this, mFrameRate, ValidateFrameRate(rate), kVideoRecorderFrameRateChanged,
                               &CVideoRecorder2::SideEffectFrameRateChanged);
}

void CVideoRecorder2::SaveSelf(const char* key, CPersistStorage& storage) {
    CLiveRecorder2::SaveSelf(key, storage);
    storage.Save(kVideoRecorderWidthTag, mWidth);
    storage.Save(kVideoRecorderHeightTag, mHeight);
    storage.Save(kVideoRecorderFrameRateTag, mFrameRate);
    mVideoSource.Save(kVideoRecorderVideoSourceTag, storage);
}

void CVideoRecorder2::LoadSelf(const char* key, CPersistStorage& storage) {
    CLiveRecorder2::LoadSelf(key, storage);
    storage.Load(kVideoRecorderWidthTag, mWidth);
    storage.Load(kVideoRecorderHeightTag, mHeight);
    storage.Load(kVideoRecorderFrameRateTag, mFrameRate);
    mVideoSource.Load(kVideoRecorderVideoSourceTag, storage);
}

CMetaClass CVideoRecorder3d2::sMetaClass;
bool CVideoRecorder3d2::sInitialized = CVideoRecorder3d2::Initialize();

bool CVideoRecorder3d2::Initialize() {
    return InitializeMetaClass<CVideoRecorder3d2>(sMetaClass, kVideoRecorder3dType);
}

CVideoRecorder3d2::CVideoRecorder3d2() : mLeftOn(false), mRightOn(false) {}

CVideoRecorder3d2::CVideoRecorder3d2(const CVideoRecorder3d2& other)
    : CVideoRecorder2(other), mLeftOn(other.mLeftOn), mRightOn(other.mRightOn),
      mVideoSource2(other.mVideoSource2), m3dInfo(other.m3dInfo) {}

CVideoRecorder3d2& CVideoRecorder3d2::operator=(const CVideoRecorder3d2& other) {
    CVideoRecorder2::operator=(other);
    mLeftOn = other.mLeftOn;
    mRightOn = other.mRightOn;
    mVideoSource2 = other.mVideoSource2;
    m3dInfo = other.m3dInfo;
    return *this;
}

CVideoRecorder3d2::~CVideoRecorder3d2() {}

// The question climbs the chain: the stereo type first, then the plain video recorder, then the
// live recorder.
bool CVideoRecorder3d2::IsInstanceOf(LONG type) const {
    return type == kVideoRecorder3dType || CVideoRecorder2::IsInstanceOf(type);
}

CPersistObject* CVideoRecorder3d2::Clone() const { return ClonePersistObject(*this); }

// With a named left device and the right side off, the answer is true even for SetLeftOn(false),
// so the last side cannot be switched off. With the right side on, the request is taken as it is.
bool CVideoRecorder3d2::ValidateLeftOn(bool on) {
    if (GetVideoSource().GetName().IsEmpty())
        return false;
    return mRightOn ? on : true;
}

// Mirrors ValidateLeftOn. To move from left to right, turn the right side on first and then the
// left side off; in the other order the left side stays on.
bool CVideoRecorder3d2::ValidateRightOn(bool on) {
    if (mVideoSource2.GetName().IsEmpty())
        return false;
    return mLeftOn ? on : true;
}

bool CVideoRecorder3d2::SetLeftOn(bool on) {
    return UDataCommon::Change(*this, mLeftOn, ValidateLeftOn(on), kVideoRecorder3dLeftOnChanged,
                               &CVideoRecorder3d2::SideEffectLeftOnChanged);
}

bool CVideoRecorder3d2::SetRightOn(bool on) {
    return UDataCommon::Change(*this, mRightOn, ValidateRightOn(on), kVideoRecorder3dRightOnChanged,
                               &CVideoRecorder3d2::SideEffectRightOnChanged);
}

// The name is tested again although ValidateLeftOn did so, because it can be emptied through
// GetVideoSource while the switch stays on. The right device then takes over if its side is on.
CString CVideoRecorder3d2::GetPrimaryDevice() {
    const CString& left = GetVideoSource().GetName();
    if (mLeftOn && !left.IsEmpty())
        return left;
    if (mRightOn)
        return mVideoSource2.GetName();
    return "";
}

// Filled only when the left device is the primary one. With just the right side on,
// GetPrimaryDevice already returns that device, and naming it here too would list it twice.
CString CVideoRecorder3d2::GetSecondaryDevice() {
    if (mLeftOn && !GetVideoSource().GetName().IsEmpty())
        return mRightOn ? mVideoSource2.GetName() : CString();
    return "";
}

void CVideoRecorder3d2::SaveSelf(const char* key, CPersistStorage& storage) {
    CVideoRecorder2::SaveSelf(key, storage);
    storage.Save(kVideoRecorder3dLeftOnTag, mLeftOn);
    storage.Save(kVideoRecorder3dRightOnTag, mRightOn);
    mVideoSource2.Save(kVideoRecorder3dVideoSource2Tag, storage);
    m3dInfo.Save(kVideoRecorder3d3dInfoTag, storage);
}

void CVideoRecorder3d2::LoadSelf(const char* key, CPersistStorage& storage) {
    CVideoRecorder2::LoadSelf(key, storage);
    // The switches are read before the second source. SetRightOn would not do here: on a new
    // object ValidateRightOn would still find an empty device name and answer false.
    storage.Load(kVideoRecorder3dLeftOnTag, mLeftOn);
    storage.Load(kVideoRecorder3dRightOnTag, mRightOn);
    mVideoSource2.Load(kVideoRecorder3dVideoSource2Tag, storage);
    m3dInfo.Load(kVideoRecorder3d3dInfoTag, storage);
}
