/*
 * Holds an output's format settings in two small persisted records, one with a version and a
 * profile, one with a profile alone. A setter passes its value through a virtual Validate hook,
 * then hands the member, the change code and the side effect hook to UDataCommon::Change. Saving,
 * loading and assigning work on the members directly, so these hooks have no part in them. Both
 * classes register under their type codes while the statics are set up.
 */
#include "mediadata/CWmOutput2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CWmOutput2::sMetaClass;
// sMetaClass must stay defined above this line: statics of one source file are built in the order
// of their definitions, and Initialize hands sMetaClass on for registration.
bool CWmOutput2::sInitialized = CWmOutput2::Initialize();

bool CWmOutput2::Initialize() { return InitializeMetaClass<CWmOutput2>(sMetaClass, kWmOutputType); }

CWmOutput2::CWmOutput2() : mVersion(8) {}

CWmOutput2::CWmOutput2(const CWmOutput2& other)
    : CPersistObject(other), mVersion(other.mVersion), mProfile(other.mProfile) {}

CWmOutput2& CWmOutput2::operator=(const CWmOutput2& other) {
    CPersistObject::operator=(other);
    mVersion = other.mVersion;
    mProfile = other.mProfile;
    return *this;
}

CWmOutput2::~CWmOutput2() {}

bool CWmOutput2::IsInstanceOf(LONG type) const {
    return type == kWmOutputType || CPersistObject::IsInstanceOf(type);
}

// Clones itself as a CWmOutput2, so a derived class needs its own override to keep its type and
// its added members.
CPersistObject* CWmOutput2::Clone() const { return ClonePersistObject(*this); }

bool CWmOutput2::SetVersion(unsigned short version) {
    return UDataCommon::Change(*this, mVersion, ValidateVersion(version), kWmOutputVersionChanged,
                               &CWmOutput2::SideEffectVersionChanged);
}

// ValidateProfile gets the result of UDataCommon::Text, not the raw argument; an override works on
// that text.
bool CWmOutput2::SetProfile(const char* profile) {
    return UDataCommon::Change(*this, mProfile, ValidateProfile(UDataCommon::Text(profile)),
                               kWmOutputProfileChanged, &CWmOutput2::SideEffectProfileChanged);
}

void CWmOutput2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kWmOutputVersionTag, mVersion);
    storage.Save(kWmOutputProfileTag, static_cast<LPCSTR>(mProfile));
}

// The tags and their order mirror SaveSelf, so a value added there needs its line here. The
// version goes straight into the member and ValidateVersion is not asked.
void CWmOutput2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kWmOutputVersionTag, mVersion);
    UDataCommon::LoadText(storage, kWmOutputProfileTag, mProfile);
}

CMetaClass CRealOutput::sMetaClass;
bool CRealOutput::sInitialized = CRealOutput::Initialize();

bool CRealOutput::Initialize() { return InitializeMetaClass<CRealOutput>(sMetaClass, kRealOutputType); }

CRealOutput::CRealOutput() {}

CRealOutput::CRealOutput(const CRealOutput& other) : CPersistObject(other), mProfile(other.mProfile) {}

CRealOutput& CRealOutput::operator=(const CRealOutput& other) {
    CPersistObject::operator=(other);
    mProfile = other.mProfile;
    return *this;
}

CRealOutput::~CRealOutput() {}

bool CRealOutput::IsInstanceOf(LONG type) const {
    return type == kRealOutputType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CRealOutput::Clone() const { return ClonePersistObject(*this); }

bool CRealOutput::SetProfile(const char* profile) {
    return UDataCommon::Change(*this, mProfile, ValidateProfile(UDataCommon::Text(profile)),
                               kRealOutputProfileChanged, &CRealOutput::SideEffectProfileChanged);
}

void CRealOutput::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kRealOutputProfileTag, static_cast<LPCSTR>(mProfile));
}

void CRealOutput::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    UDataCommon::LoadText(storage, kRealOutputProfileTag, mProfile);
}
