/*
 * Stores a key combination as three independent modifier flags and one key code, and saves and
 * restores it. A setter runs its virtual validator, then passes the result to UDataCommon::Change
 * with the field's own message code and hook. Copying and loading write the fields directly and
 * bypass that path.
 */
#include "datacommon/CHotKey2.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CHotKey2::sMetaClass;
bool CHotKey2::sInitialized = CHotKey2::Initialize();

bool CHotKey2::Initialize() { return InitializeMetaClass<CHotKey2>(sMetaClass, kHotKeyType); }

CHotKey2::CHotKey2() : mCtl(true), mAlt(true), mShift(false), mKeyCode(kDefaultKeyCode) {}

CHotKey2::CHotKey2(const CHotKey2& other)
    : CPersistObject(other), mCtl(other.mCtl), mAlt(other.mAlt), mShift(other.mShift),
      mKeyCode(other.mKeyCode) {}

CHotKey2& CHotKey2::operator=(const CHotKey2& other) {
    CPersistObject::operator=(other);
    mCtl = other.mCtl;
    mAlt = other.mAlt;
    mShift = other.mShift;
    mKeyCode = other.mKeyCode;
    return *this;
}

CHotKey2::~CHotKey2() {}

// Tests its own type first and then asks the base class, so a hot key also answers to the types
// its base accepts.
bool CHotKey2::IsInstanceOf(LONG type) const {
    return type == kHotKeyType || CPersistObject::IsInstanceOf(type);
}

// ClonePersistObject receives *this as a CHotKey2, so a derived class needs its own override to be
// passed on under its own type.
CPersistObject* CHotKey2::Clone() const { return ClonePersistObject(*this); }

bool CHotKey2::SetCtl(bool on) {
    return UDataCommon::Change(*this, mCtl, ValidateCtl(on), kHotKeyCtlChanged,
                               &CHotKey2::SideEffectCtlChanged);
}

bool CHotKey2::SetAlt(bool on) {
    return UDataCommon::Change(*this, mAlt, ValidateAlt(on), kHotKeyAltChanged,
                               &CHotKey2::SideEffectAltChanged);
}

bool CHotKey2::SetShift(bool on) {
    return UDataCommon::Change(*this, mShift, ValidateShift(on), kHotKeyShiftChanged,
                               &CHotKey2::SideEffectShiftChanged);
}

bool CHotKey2::SetKeyCode(unsigned char code) {
    return UDataCommon::Change(*this, mKeyCode, ValidateKeyCode(code), kHotKeyKeyCodeChanged,
                               &CHotKey2::SideEffectKeyCodeChanged);
}

void CHotKey2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kHotKeyCtlTag, mCtl);
    storage.Save(kHotKeyAltTag, mAlt);
    storage.Save(kHotKeyShiftTag, mShift);
    storage.Save(kHotKeyKeyCodeTag, mKeyCode);
}

// Reads with the same tag constants that SaveSelf writes with. The validators are not called, so a
// rule added in an override of ValidateKeyCode does not apply to loaded values.
void CHotKey2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kHotKeyCtlTag, mCtl);
    storage.Load(kHotKeyAltTag, mAlt);
    storage.Load(kHotKeyShiftTag, mShift);
    storage.Load(kHotKeyKeyCodeTag, mKeyCode);
}
