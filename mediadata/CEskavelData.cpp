/*
 * Keeps a slide show beside the settings of a media writer and persists the two together. Copying,
 * saving and loading each handle the CMediaWriter2 part first and then the slide show.
 */
#include "mediadata/CEskavelData.h"

CMetaClass CEskavelData::sMetaClass;
// Defined after sMetaClass because statics of one file are initialized in order of definition, and
// Initialize hands that object on.
bool CEskavelData::sInitialized = CEskavelData::Initialize();

bool CEskavelData::Initialize() { return InitializeMetaClass<CEskavelData>(sMetaClass, kEskavelDataType); }

CEskavelData::CEskavelData() {}

CEskavelData::CEskavelData(const CEskavelData& other) : CMediaWriter2(other), mSlideShow(other.mSlideShow) {}

CEskavelData& CEskavelData::operator=(const CEskavelData& other) {
    CMediaWriter2::operator=(other);
    mSlideShow = other.mSlideShow;
    return *this;
}

CEskavelData::~CEskavelData() {}

bool CEskavelData::IsInstanceOf(LONG type) const {
    return type == kEskavelDataType || CMediaWriter2::IsInstanceOf(type);
}

CPersistObject* CEskavelData::Clone() const { return ClonePersistObject(*this); }

void CEskavelData::SaveSelf(const char* key, CPersistStorage& storage) {
    CMediaWriter2::SaveSelf(key, storage);
    mSlideShow.Save(kEskavelSlideShowTag, storage);
}

void CEskavelData::LoadSelf(const char* key, CPersistStorage& storage) {
    CMediaWriter2::LoadSelf(key, storage);
    mSlideShow.Load(kEskavelSlideShowTag, storage);
}
