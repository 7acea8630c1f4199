/*
 * Implements a persistent setting that holds one bool, off by default. Static initialisation sets
 * up the meta-class before the program uses the setting. After that the value comes in through
 * SetMinimize, which validates it first, or through LoadSelf, which reads the tag that SaveSelf
 * writes.
 */
#include "graphengine/registries/CSettingMinimizeTaskBar.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

// Keep sMetaClass above sInitialized: statics of one source file are initialised in order, and
// Initialize already uses it.
CMetaClass CSettingMinimizeTaskBar::sMetaClass;
bool CSettingMinimizeTaskBar::sInitialized = CSettingMinimizeTaskBar::Initialize();

bool CSettingMinimizeTaskBar::Initialize() {
    return InitializeMetaClass<CSettingMinimizeTaskBar>(sMetaClass, kMinimizeTaskBarType);
}

CSettingMinimizeTaskBar::CSettingMinimizeTaskBar() : mMinimize(false) {}

CSettingMinimizeTaskBar::CSettingMinimizeTaskBar(const CSettingMinimizeTaskBar& other)
    : CPersistObject(other), mMinimize(other.mMinimize) {}

CSettingMinimizeTaskBar& CSettingMinimizeTaskBar::operator=(const CSettingMinimizeTaskBar& other) {
    CPersistObject::operator=(other);
    mMinimize = other.mMinimize;
    return *this;
}

CSettingMinimizeTaskBar::~CSettingMinimizeTaskBar() {}

// Answers true for its own type code, then lets the base answer for the types above it.
bool CSettingMinimizeTaskBar::IsInstanceOf(LONG type) const {
    return type == kMinimizeTaskBarType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CSettingMinimizeTaskBar::Clone() const { return ClonePersistObject(*this); }

bool CSettingMinimizeTaskBar::SetMinimize(bool minimize) {
    return UDataCommon::Change(*this, mMinimize, ValidateMinimize(minimize), kMinimizeTaskBarMinimizeChanged,
                               &CSettingMinimizeTaskBar::SideEffectMinimizeChanged);
}

void CSettingMinimizeTaskBar::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kMinimizeTaskBarMinimizeTag, mMinimize);
}

void CSettingMinimizeTaskBar::LoadSelf(const char* key, CPersistStorage& storage) {
    // The base part is read first, in the order SaveSelf writes it.
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kMinimizeTaskBarMinimizeTag, mMinimize);
}
