/*
 * Saves, loads and copies the descriptive texts by looping over one array, with kKeys giving the
 * storage key of each slot. Keys and texts are tied together only by their position, so saving and
 * loading must use the same table.
 */
#include "mediadata/CMediaTagInfo.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

namespace {

// Index 7 is the genre, for example, so mTags[7] is stored under "genue". A new tag needs a higher
// kTagCount and a key here; with the count raised alone, the last key would be a null pointer.
const char* const kKeys[CMediaTagInfo::kTagCount] = {
    CMediaTagInfo::kMediaTagInfoTitleTag,    CMediaTagInfo::kMediaTagInfoArtistTag,
    CMediaTagInfo::kMediaTagInfoAlbumTag,    CMediaTagInfo::kMediaTagInfoCopyrightTag,
    CMediaTagInfo::kMediaTagInfoCommentTag,  CMediaTagInfo::kMediaTagInfoDescriptionTag,
    CMediaTagInfo::kMediaTagInfoComposerTag, CMediaTagInfo::kMediaTagInfoGenreTag,
    CMediaTagInfo::kMediaTagInfoRatingTag,   CMediaTagInfo::kMediaTagInfoAuthorTag,
    CMediaTagInfo::kMediaTagInfoDirectorTag, CMediaTagInfo::kMediaTagInfoProducerTag};

} // namespace

CMetaClass CMediaTagInfo::sMetaClass;
bool CMediaTagInfo::sInitialized = CMediaTagInfo::Initialize();

bool CMediaTagInfo::Initialize() { return InitializeMetaClass<CMediaTagInfo>(sMetaClass, kMediaTagInfoType); }

CMediaTagInfo::CMediaTagInfo() {}

CMediaTagInfo::CMediaTagInfo(const CMediaTagInfo& other) : CPersistObject(other) {
    // An array member cannot be copied as a whole in the initialiser list, so the texts go over
    // one by one.
    for (int i = 0; i < kTagCount; ++i)
        mTags[i] = other.mTags[i];
}

CMediaTagInfo& CMediaTagInfo::operator=(const CMediaTagInfo& other) {
    CPersistObject::operator=(other);
    for (int i = 0; i < kTagCount; ++i)
        mTags[i] = other.mTags[i];
    return *this;
}

CMediaTagInfo::~CMediaTagInfo() {}

bool CMediaTagInfo::IsInstanceOf(LONG type) const {
    return type == kMediaTagInfoType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CMediaTagInfo::Clone() const { return ClonePersistObject(*this); }

void CMediaTagInfo::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    for (int i = 0; i < kTagCount; ++i)
        storage.Save(kKeys[i], static_cast<LPCSTR>(mTags[i]));
}

void CMediaTagInfo::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    for (int i = 0; i < kTagCount; ++i)
        UDataCommon::LoadText(storage, kKeys[i], mTags[i]);
}
