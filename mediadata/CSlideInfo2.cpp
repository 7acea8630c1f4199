/*
 * Keeps a picture together with its aspect ratio and display time. The aspect ratio is a
 * persistent object of its own, so cleaning, saving and loading are passed on to it, while the
 * time is a plain number handled next to it. SetDuration is the route for changes at run time;
 * LoadSelf fills the member without calling the hooks.
 */
#include "mediadata/CSlideInfo2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CSlideInfo2::sMetaClass;
bool CSlideInfo2::sInitialized = CSlideInfo2::Initialize();

bool CSlideInfo2::Initialize() { return InitializeMetaClass<CSlideInfo2>(sMetaClass, kSlideInfoType); }

CSlideInfo2::CSlideInfo2() : mDuration(kDefaultDuration) {}

CSlideInfo2::CSlideInfo2(const CSlideInfo2& other)
    : CImageFile2(other), mAspectRatio(other.mAspectRatio), mDuration(other.mDuration) {}

CSlideInfo2& CSlideInfo2::operator=(const CSlideInfo2& other) {
    CImageFile2::operator=(other);
    mAspectRatio = other.mAspectRatio;
    mDuration = other.mDuration;
    return *this;
}

CSlideInfo2::~CSlideInfo2() {}

bool CSlideInfo2::IsInstanceOf(LONG type) const {
    return type == kSlideInfoType || CImageFile2::IsInstanceOf(type);
}

void CSlideInfo2::Clean() {
    CImageFile2::Clean();
    // The base class does not know this member, so it has to be cleaned here.
    mAspectRatio.Clean();
}

CPersistObject* CSlideInfo2::Clone() const { return ClonePersistObject(*this); }

bool CSlideInfo2::SetDuration(double seconds) {
    return UDataCommon::Change(*this, mDuration, ValidateDuration(seconds), kSlideInfoDurationChanged,
                               &CSlideInfo2::SideEffectDurationChanged);
}

void CSlideInfo2::SaveSelf(const char* key, CPersistStorage& storage) {
    CImageFile2::SaveSelf(key, storage);
    // The aspect ratio is saved as a nested object under its own tag, before the duration.
    // LoadSelf keeps to this order for storages that read in sequence.
    mAspectRatio.Save(kSlideInfoAspectRatioTag, storage);
    storage.Save(kSlideInfoDurationTag, mDuration);
}

void CSlideInfo2::LoadSelf(const char* key, CPersistStorage& storage) {
    CImageFile2::LoadSelf(key, storage);
    mAspectRatio.Load(kSlideInfoAspectRatioTag, storage);
    storage.Load(kSlideInfoDurationTag, mDuration);
}
