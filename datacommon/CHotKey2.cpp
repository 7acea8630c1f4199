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

bool CHotKey2::IsInstanceOf(LONG type) const {
    return type == kHotKeyType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CHotKey2::Clone() const { return ClonePersistObject(*this); }

bool CHotKey2::SetCtl(bool on) {
    if (!UDataCommon::Change(*this, mCtl, ValidateCtl(on), kHotKeyCtlChanged))
        return false;
    SideEffectCtlChanged();
    return true;
}

bool CHotKey2::SetAlt(bool on) {
    if (!UDataCommon::Change(*this, mAlt, ValidateAlt(on), kHotKeyAltChanged))
        return false;
    SideEffectAltChanged();
    return true;
}

bool CHotKey2::SetShift(bool on) {
    if (!UDataCommon::Change(*this, mShift, ValidateShift(on), kHotKeyShiftChanged))
        return false;
    SideEffectShiftChanged();
    return true;
}

bool CHotKey2::SetKeyCode(unsigned char code) {
    if (!UDataCommon::Change(*this, mKeyCode, ValidateKeyCode(code), kHotKeyKeyCodeChanged))
        return false;
    SideEffectKeyCodeChanged();
    return true;
}

void CHotKey2::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kHotKeyCtlTag, mCtl);
    storage.Save(kHotKeyAltTag, mAlt);
    storage.Save(kHotKeyShiftTag, mShift);
    storage.Save(kHotKeyKeyCodeTag, mKeyCode);
}

void CHotKey2::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kHotKeyCtlTag, mCtl);
    storage.Load(kHotKeyAltTag, mAlt);
    storage.Load(kHotKeyShiftTag, mShift);
    storage.Load(kHotKeyKeyCodeTag, mKeyCode);
}
