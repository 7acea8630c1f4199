/*
 * Keeps three choices about what follows a conversion: two switches and a play list name. Each
 * setter runs its value through a Validate hook and lets UDataCommon::Change compare, store and
 * announce it. The name is the one value with a real check here; the switches are taken as given.
 * SaveSelf and LoadSelf move the three values under fixed tags, and the class registers itself
 * while the statics are set up.
 */
#include "mediadata/CiPodConversion.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CiPodConversion::sMetaClass;
bool CiPodConversion::sInitialized = CiPodConversion::Initialize();

bool CiPodConversion::Initialize() {
    return InitializeMetaClass<CiPodConversion>(sMetaClass, kiPodConversionType);
}

// Both switches start on, so a new object has a usable name from the beginning; ValidatePlayList
// relies on there being a current name to fall back on.
CiPodConversion::CiPodConversion() : mAddToiTunes(true), mAddToPlayList(true), mPlayList(kDefaultPlayList) {}

CiPodConversion::CiPodConversion(const CiPodConversion& other)
    : CPersistObject(other), mAddToiTunes(other.mAddToiTunes), mAddToPlayList(other.mAddToPlayList),
      mPlayList(other.mPlayList) {}

CiPodConversion& CiPodConversion::operator=(const CiPodConversion& other) {
    CPersistObject::operator=(other);
    mAddToiTunes = other.mAddToiTunes;
    mAddToPlayList = other.mAddToPlayList;
    mPlayList = other.mPlayList;
    return *this;
}

CiPodConversion::~CiPodConversion() {}

bool CiPodConversion::IsInstanceOf(LONG type) const {
    return type == kiPodConversionType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CiPodConversion::Clone() const { return ClonePersistObject(*this); }

// Refuses by returning the current name, which Change then sees as no change. With "Quillo Video"
// set, SetPlayList("") gives false and sends no code. Null is tested before the first character is
// read.
CString CiPodConversion::ValidatePlayList(const char* name) {
    return name && *name ? CString(name) : mPlayList;
}

bool CiPodConversion::SetAddToiTunes(bool add) {
    return UDataCommon::Change(*this, mAddToiTunes, ValidateAddToiTunes(add),
                               kiPodConversionAddToiTunesChanged,
                               &CiPodConversion::SideEffectAddToiTunesChanged);
}

// The two switches are independent: turning one off leaves the other and the name as they are.
bool CiPodConversion::SetAddToPlayList(bool add) {
    return UDataCommon::Change(*this, mAddToPlayList, ValidateAddToPlayList(add),
                               kiPodConversionAddToPlayListChanged,
                               &CiPodConversion::SideEffectAddToPlayListChanged);
}

bool CiPodConversion::SetPlayList(const char* name) {
    return UDataCommon::Change(*this, mPlayList, ValidatePlayList(name), kiPodConversionPlayListChanged,
                               &CiPodConversion::SideEffectPlayListChanged);
}

void CiPodConversion::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kiPodConversionAddToiTunesTag, mAddToiTunes);
    storage.Save(kiPodConversionAddToPlayListTag, mAddToPlayList);
    storage.Save(kiPodConversionPlayListTag, static_cast<LPCSTR>(mPlayList));
}

// Reads the switches into the members without their Validate and side effect hooks. Keep tags and
// order in step with SaveSelf.
void CiPodConversion::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kiPodConversionAddToiTunesTag, mAddToiTunes);
    storage.Load(kiPodConversionAddToPlayListTag, mAddToPlayList);
    UDataCommon::LoadText(storage, kiPodConversionPlayListTag, mPlayList);
}
