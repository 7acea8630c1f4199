/*
 * Adds a frame rate to the picture data of the base class and carries it through copying,
 * comparison of types and storage. The base part goes first in each of these steps.
 */
#include "mediadata/CVideoInfo2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CVideoInfo2::sMetaClass;
bool CVideoInfo2::sInitialized = CVideoInfo2::Initialize();

bool CVideoInfo2::Initialize() { return InitializeMetaClass<CVideoInfo2>(sMetaClass, kVideoInfoType); }

// A rate of 0 is also what ValidateFrameRate returns for unusable input, so a new object looks the
// same as one given such a rate.
CVideoInfo2::CVideoInfo2() : mFrameRate(0.0) {}

CVideoInfo2::CVideoInfo2(const CVideoInfo2& other) : CImageInfo2(other), mFrameRate(other.mFrameRate) {}

CVideoInfo2& CVideoInfo2::operator=(const CVideoInfo2& other) {
    CImageInfo2::operator=(other);
    mFrameRate = other.mFrameRate;
    return *this;
}

CVideoInfo2::~CVideoInfo2() {}

bool CVideoInfo2::IsInstanceOf(LONG type) const {
    return type == kVideoInfoType || CImageInfo2::IsInstanceOf(type);
}

CPersistObject* CVideoInfo2::Clone() const { return ClonePersistObject(*this); }

bool CVideoInfo2::SetFrameRate(double rate) {
    return UDataCommon::Change(*this, mFrameRate, ValidateFrameRate(rate), kVideoInfoFrameRateChanged,
                               &CVideoInfo2::SideEffectFrameRateChanged);
}

void CVideoInfo2::SaveSelf(const char* key, CPersistStorage& storage) {
    CImageInfo2::SaveSelf(key, storage);
    storage.Save(kVideoInfoFrameRateTag, mFrameRate);
}

void CVideoInfo2::LoadSelf(const char* key, CPersistStorage& storage) {
    CImageInfo2::LoadSelf(key, storage);
    // Written straight into the field, without ValidateFrameRate or a notification.
    storage.Load(kVideoInfoFrameRateTag, mFrameRate);
}
