/*
 * Extends a duration with the flag that links a slice to the next one. The class only keeps,
 * copies and stores the flag; it does not move any slice itself, so that work belongs to whoever
 * holds the neighbouring slices or overrides the side effect hook.
 */
#include "mediadata/CSliceDuration2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CSliceDuration2::sMetaClass;
bool CSliceDuration2::sInitialized = CSliceDuration2::Initialize();

bool CSliceDuration2::Initialize() {
    return InitializeMetaClass<CSliceDuration2>(sMetaClass, kSliceDurationType);
}

// Slices start out linked.
CSliceDuration2::CSliceDuration2() : mLinkNext(true) {}

CSliceDuration2::CSliceDuration2(const CSliceDuration2& other)
    : CDuration(other), mLinkNext(other.mLinkNext) {}

CSliceDuration2& CSliceDuration2::operator=(const CSliceDuration2& other) {
    CDuration::operator=(other);
    mLinkNext = other.mLinkNext;
    return *this;
}

CSliceDuration2::~CSliceDuration2() {}

bool CSliceDuration2::IsInstanceOf(LONG type) const {
    return type == kSliceDurationType || CDuration::IsInstanceOf(type);
}

// Here *this has the type CSliceDuration2. A derived class needs its own override, since this one
// would pass it on as a plain slice.
CPersistObject* CSliceDuration2::Clone() const { return ClonePersistObject(*this); }

bool CSliceDuration2::SetLinkNext(bool link) {
    return UDataCommon::Change(*this, mLinkNext, ValidateLinkNext(link), kSliceDurationLinkNextChanged,
                               &CSliceDuration2::SideEffectLinkNextChanged);
}

void CSliceDuration2::SaveSelf(const char* key, CPersistStorage& storage) {
    // The base values come first here and in LoadSelf, which keeps both in step for storages that
    // read in sequence.
    CDuration::SaveSelf(key, storage);
    storage.Save(kSliceDurationLinkNextTag, mLinkNext);
}

void CSliceDuration2::LoadSelf(const char* key, CPersistStorage& storage) {
    CDuration::LoadSelf(key, storage);
    storage.Load(kSliceDurationLinkNextTag, mLinkNext);
}
