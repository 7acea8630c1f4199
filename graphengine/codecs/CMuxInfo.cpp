/*
 * Implements one pairing of an output format with a supported flag, including its change, copy and
 * storage paths. The setters validate first and then let UDataCommon::Change do the work; copy,
 * assignment and LoadSelf set the members directly.
 */
#include "graphengine/codecs/CMuxInfo.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CMuxInfo::sMetaClass;
// Must follow sMetaClass, which Initialize fills while static objects are being set up in order of
// definition.
bool CMuxInfo::sInitialized = CMuxInfo::Initialize();

bool CMuxInfo::Initialize() { return InitializeMetaClass<CMuxInfo>(sMetaClass, kMuxInfoType); }

// A new entry names no format and claims no support until the setters, an assignment or LoadSelf
// say otherwise.
CMuxInfo::CMuxInfo() : mSplitterType(kSplitterNone), mSupported(false) {}

CMuxInfo::CMuxInfo(const CMuxInfo& other)
    : CPersistObject(other), mSplitterType(other.mSplitterType), mSupported(other.mSupported) {}

CMuxInfo& CMuxInfo::operator=(const CMuxInfo& other) {
    CPersistObject::operator=(other);
    mSplitterType = other.mSplitterType;
    mSupported = other.mSupported;
    return *this;
}

CMuxInfo::~CMuxInfo() {}

bool CMuxInfo::IsInstanceOf(LONG type) const {
    return type == kMuxInfoType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CMuxInfo::Clone() const { return ClonePersistObject(*this); }

bool CMuxInfo::SetSplitterType(ESplitterType type) {
    return UDataCommon::Change(*this, mSplitterType, ValidateSplitterType(type), kMuxInfoSplitterTypeChanged,
                               &CMuxInfo::SideEffectSplitterTypeChanged);
}

bool CMuxInfo::SetSupported(bool supported) {
    return UDataCommon::Change(*this, mSupported, ValidateSupported(supported), kMuxInfoSupportedChanged,
                               &CMuxInfo::SideEffectSupportedChanged);
}

void CMuxInfo::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    // The enum is stored as its number, so existing ESplitterType values must not be renumbered
    // while saved data is in use.
    storage.Save(kMuxInfoFormatTag, static_cast<LONG>(mSplitterType));
    storage.Save(kMuxInfoSupportedTag, mSupported);
}

void CMuxInfo::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    // Read through a LONG that matches the saved type and starts at 0, so the cast below has a
    // defined value.
    LONG type = 0;
    storage.Load(kMuxInfoFormatTag, type);
    mSplitterType = static_cast<ESplitterType>(type);
    storage.Load(kMuxInfoSupportedTag, mSupported);
}
