/*
 * Stores one flag on top of what CPersistObject keeps. SetMinimize is the path for changes and
 * goes through UDataCommon::Change, while copying and LoadSelf write the field directly, without
 * the validation or the side effect.
 */
#include "datacommon/CAppControl.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

// Must stay above sInitialized: statics of one source file are set up in order, and Initialize
// works on this object.
CMetaClass CAppControl::sMetaClass;
bool CAppControl::sInitialized = CAppControl::Initialize();

bool CAppControl::Initialize() { return InitializeMetaClass<CAppControl>(sMetaClass, kAppControlType); }

CAppControl::CAppControl() : mMinimize(false) {}

CAppControl::CAppControl(const CAppControl& other) : CPersistObject(other), mMinimize(other.mMinimize) {}

CAppControl& CAppControl::operator=(const CAppControl& other) {
    CPersistObject::operator=(other);
    mMinimize = other.mMinimize;
    return *this;
}

CAppControl::~CAppControl() {}

bool CAppControl::IsInstanceOf(LONG type) const {
    return type == kAppControlType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CAppControl::Clone() const { return ClonePersistObject(*this); }

bool CAppControl::SetMinimize(bool minimize) {
    // Validation runs before Change is called, so Change sees the validated value.
    return UDataCommon::Change(*this, mMinimize, ValidateMinimize(minimize), kAppControlMinimizeChanged,
                               &CAppControl::SideEffectMinimizeChanged);
}

void CAppControl::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    // LoadSelf reads under the same tag; the two must stay in step.
    storage.Save(kAppControlMinimizeTag, mMinimize);
}

void CAppControl::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kAppControlMinimizeTag, mMinimize);
}
