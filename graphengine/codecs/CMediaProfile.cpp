/*
 * Implements a profile's three values on top of CNamedObject: change, copy, save and load. Each
 * setter sends the wanted value through its Validate hook and then to UDataCommon::Change,
 * together with a change code and a side effect hook. Copying and loading write the fields
 * directly and bypass that path.
 */
#include "graphengine/codecs/CMediaProfile.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CMediaProfile::sMetaClass;
// Its initializer runs Initialize during static initialization. It has to stay below sMetaClass:
// objects in one source file are initialized in order of definition, and Initialize fills
// sMetaClass.
bool CMediaProfile::sInitialized = CMediaProfile::Initialize();

bool CMediaProfile::Initialize() { return InitializeMetaClass<CMediaProfile>(sMetaClass, kMediaProfileType); }

CMediaProfile::CMediaProfile() : mHasVideo(false), mHasAudio(false), mBitrate(0) {}

CMediaProfile::CMediaProfile(const CMediaProfile& other)
    : CNamedObject(other), mHasVideo(other.mHasVideo), mHasAudio(other.mHasAudio), mBitrate(other.mBitrate) {}

CMediaProfile& CMediaProfile::operator=(const CMediaProfile& other) {
    CNamedObject::operator=(other);
    mHasVideo = other.mHasVideo;
    mHasAudio = other.mHasAudio;
    mBitrate = other.mBitrate;
    return *this;
}

CMediaProfile::~CMediaProfile() {}

bool CMediaProfile::IsInstanceOf(LONG type) const {
    return type == kMediaProfileType || CNamedObject::IsInstanceOf(type);
}

// A plain profile, also for subclasses that are bound to a runtime object.
CPersistObject* CMediaProfile::Clone() const {
    // The nothrow form gives null when memory runs out, and the caller receives that null.
    CMediaProfile* copy = new (std::nothrow) CMediaProfile;
    if (copy)
        copy->CMediaProfile::operator=(*this);
    return copy;
}

bool CMediaProfile::SetHasVideo(bool has) {
    // The hook is evaluated as an argument, so Change sees the value a subclass allows, not the
    // one asked for.
    return UDataCommon::Change(*this, mHasVideo, ValidateHasVideo(has), kMediaProfileHasVideoChanged,
                               &CMediaProfile::SideEffectHasVideoChanged);
}

bool CMediaProfile::SetHasAudio(bool has) {
    return UDataCommon::Change(*this, mHasAudio, ValidateHasAudio(has), kMediaProfileHasAudioChanged,
                               &CMediaProfile::SideEffectHasAudioChanged);
}

bool CMediaProfile::SetBitrate(ULONG bitrate) {
    return UDataCommon::Change(*this, mBitrate, ValidateBitrate(bitrate), kMediaProfileBitrateChanged,
                               &CMediaProfile::SideEffectBitrateChanged);
}

void CMediaProfile::SaveSelf(const char* key, CPersistStorage& storage) {
    CNamedObject::SaveSelf(key, storage);
    storage.Save(kMediaProfileHasVideoTag, mHasVideo);
    storage.Save(kMediaProfileHasAudioTag, mHasAudio);
    storage.Save(kMediaProfileBitrateTag, mBitrate);
}

void CMediaProfile::LoadSelf(const char* key, CPersistStorage& storage) {
    // The base part is read first, mirroring SaveSelf; a new field needs a line in both methods
    // under the same tag.
    CNamedObject::LoadSelf(key, storage);
    storage.Load(kMediaProfileHasVideoTag, mHasVideo);
    storage.Load(kMediaProfileHasAudioTag, mHasAudio);
    storage.Load(kMediaProfileBitrateTag, mBitrate);
}
