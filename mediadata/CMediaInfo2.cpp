/*
 * Holds an item's estimated size and processing status, with validated and announced changes, and
 * stores both. Closing goes through the setters, while loading writes the members directly and so
 * sends no change message from here.
 */
#include "mediadata/CMediaInfo2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

// Has to precede sInitialized, since Initialize works on it during static initialisation.
CMetaClass CMediaInfo2::sMetaClass;
bool CMediaInfo2::sInitialized = CMediaInfo2::Initialize();

bool CMediaInfo2::Initialize() { return InitializeMetaClass<CMediaInfo2>(sMetaClass, kMediaInfoType); }

CMediaInfo2::CMediaInfo2() : mEstimatedSize(0), mStatus(kStatusReady) {}

CMediaInfo2::CMediaInfo2(const CMediaInfo2& other)
    : CPersistObject(other), mEstimatedSize(other.mEstimatedSize), mStatus(other.mStatus) {}

CMediaInfo2& CMediaInfo2::operator=(const CMediaInfo2& other) {
    CPersistObject::operator=(other);
    mEstimatedSize = other.mEstimatedSize;
    mStatus = other.mStatus;
    return *this;
}

CMediaInfo2::~CMediaInfo2() {}

bool CMediaInfo2::IsInstanceOf(LONG type) const {
    return type == kMediaInfoType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CMediaInfo2::Clone() const { return ClonePersistObject(*this); }

void CMediaInfo2::Close() {
    SetEstimatedSize(0);
    SetStatus(kStatusReady);
}

// The result of ValidateEstimatedSize is what gets passed on, not the raw argument, so an override
// can adjust a size before it is stored. SetStatus works alike.
bool CMediaInfo2::SetEstimatedSize(ULONG size) {
    return UDataCommon::Change(*this, mEstimatedSize, ValidateEstimatedSize(size),
                               kMediaInfoEstimatedSizeChanged, &CMediaInfo2::SideEffectEstimatedSizeChanged);
}

bool CMediaInfo2::SetStatus(EProcessStatus status) {
    return UDataCommon::Change(*this, mStatus, ValidateStatus(status), kMediaInfoStatusChanged,
                               &CMediaInfo2::SideEffectStatusChanged);
}

void CMediaInfo2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kMediaInfoEstimatedSizeTag, mEstimatedSize);
    // Written as a LONG, the type LoadSelf reads back into.
    storage.Save(kMediaInfoStatusTag, static_cast<LONG>(mStatus));
}

void CMediaInfo2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kMediaInfoEstimatedSizeTag, mEstimatedSize);
    // Starts from the current status, so the variable has a defined value whatever the load does
    // with it.
    LONG status = mStatus;
    storage.Load(kMediaInfoStatusTag, status);
    // An item stored while it was converting was never finished: the
    // program that converted it is gone.
    mStatus = status == kStatusConverting ? kStatusReady : static_cast<EProcessStatus>(status);
}
