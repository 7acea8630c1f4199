/*
 * Holds the two media flags and the extension list of a file type, and carries them through
 * copying, saving and loading. The setters pass a flag through a virtual check and then to
 * UDataCommon::Change, together with a change code and a hook for subclasses. Copying and loading
 * write the fields directly and do not take that route.
 */
#include "graphengine/registries/CFileTypeData.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"
#include "graphengine/registries/UPersistListItems.h"

CMetaClass CFileTypeData::sMetaClass;
bool CFileTypeData::sInitialized = CFileTypeData::Initialize();

bool CFileTypeData::Initialize() { return InitializeMetaClass<CFileTypeData>(sMetaClass, kFileTypeDataType); }

// A new type allows both kinds of media until a setter, an assignment or a load changes that.
CFileTypeData::CFileTypeData() : mAllowVideo(true), mAllowAudio(true) {}

CFileTypeData::CFileTypeData(const CFileTypeData& other)
    : CNamedObject(other), mAllowVideo(other.mAllowVideo), mAllowAudio(other.mAllowAudio),
      mExtensions(other.mExtensions) {}

CFileTypeData& CFileTypeData::operator=(const CFileTypeData& other) {
    CNamedObject::operator=(other);
    mAllowVideo = other.mAllowVideo;
    mAllowAudio = other.mAllowAudio;
    mExtensions = other.mExtensions;
    return *this;
}

CFileTypeData::~CFileTypeData() {}

bool CFileTypeData::IsInstanceOf(LONG type) const {
    return type == kFileTypeDataType || CNamedObject::IsInstanceOf(type);
}

CPersistObject* CFileTypeData::Clone() const { return ClonePersistObject(*this); }

bool CFileTypeData::SetAllowVideo(bool allow) {
    // ValidateAllowVideo runs before Change is entered, so Change receives only the value that the
    // check returned. The check here returns its argument; a subclass may override it to force
    // another value.
    return UDataCommon::Change(*this, mAllowVideo, ValidateAllowVideo(allow), kFileTypeDataAllowVideoChanged,
                               &CFileTypeData::SideEffectAllowVideoChanged);
}

bool CFileTypeData::SetAllowAudio(bool allow) {
    return UDataCommon::Change(*this, mAllowAudio, ValidateAllowAudio(allow), kFileTypeDataAllowAudioChanged,
                               &CFileTypeData::SideEffectAllowAudioChanged);
}

CFileExtensionData* CFileTypeData::GetExtension(int index) const {
    return PersistListItem<CFileExtensionData>(mExtensions, index,
                                               CFileExtensionData::kFileExtensionDataType);
}

CFileExtensionData* CFileTypeData::FindExtension(const char* extension) const {
    return CFileExtensionData::Find(mExtensions, extension, CFileExtensionData::kFileExtensionDataType);
}

CFileExtensionData* CFileTypeData::AddExtension(const char* extension) {
    // Adding the same extension twice yields one entry: the second call finds the first one's
    // object and returns it.
    CFileExtensionData* entry = FindExtension(extension);
    if (entry)
        return entry;
    entry = new CFileExtensionData;
    // The text is set before the entry joins the list, so a search never meets an entry of this
    // method without its extension.
    entry->SetExtension(extension);
    mExtensions.Add(entry);
    return entry;
}

void CFileTypeData::SaveSelf(const char* key, CPersistStorage& storage) {
    CNamedObject::SaveSelf(key, storage);
    storage.Save(kFileTypeDataAllowVideoTag, mAllowVideo);
    storage.Save(kFileTypeDataAllowAudioTag, mAllowAudio);
    mExtensions.Save(kFileTypeDataExtensionsTag, storage);
}

void CFileTypeData::LoadSelf(const char* key, CPersistStorage& storage) {
    CNamedObject::LoadSelf(key, storage);
    storage.Load(kFileTypeDataAllowVideoTag, mAllowVideo);
    storage.Load(kFileTypeDataAllowAudioTag, mAllowAudio);
    mExtensions.Load(kFileTypeDataExtensionsTag, storage);
}
