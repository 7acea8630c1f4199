/*
 * Stores the two channel switches and routes each setter through a check that looks at the
 * opposite channel, then through UDataCommon::Change with its change code and hook. Copy and
 * assignment take both switches as they are, with no check between them.
 */
#include "graphengine/registries/CSettingDecodeMpeg.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CSettingDecodeMpeg::sMetaClass;
bool CSettingDecodeMpeg::sInitialized = CSettingDecodeMpeg::Initialize();

bool CSettingDecodeMpeg::Initialize() {
    return InitializeMetaClass<CSettingDecodeMpeg>(sMetaClass, kDecodeMpegType);
}

// Both channels start switched on, which leaves either one free to be switched off first.
CSettingDecodeMpeg::CSettingDecodeMpeg() : mLeft(true), mRight(true) {}

CSettingDecodeMpeg::CSettingDecodeMpeg(const CSettingDecodeMpeg& other)
    : CPersistObject(other), mLeft(other.mLeft), mRight(other.mRight) {}

CSettingDecodeMpeg& CSettingDecodeMpeg::operator=(const CSettingDecodeMpeg& other) {
    CPersistObject::operator=(other);
    mLeft = other.mLeft;
    mRight = other.mRight;
    return *this;
}

CSettingDecodeMpeg::~CSettingDecodeMpeg() {}

bool CSettingDecodeMpeg::IsInstanceOf(LONG type) const {
    return type == kDecodeMpegType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CSettingDecodeMpeg::Clone() const { return ClonePersistObject(*this); }

bool CSettingDecodeMpeg::SetLeft(bool left) {
    // The order of calls matters. To go from left only to right only, call SetRight(true) before
    // SetLeft(false); the other way round, the check turns the first call's false back into true
    // and left stays on.
    return UDataCommon::Change(*this, mLeft, ValidateLeft(left), kDecodeMpegLeftChanged,
                               &CSettingDecodeMpeg::SideEffectLeftChanged);
}

bool CSettingDecodeMpeg::SetRight(bool right) {
    return UDataCommon::Change(*this, mRight, ValidateRight(right), kDecodeMpegRightChanged,
                               &CSettingDecodeMpeg::SideEffectRightChanged);
}

void CSettingDecodeMpeg::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kDecodeMpegLeftTag, mLeft);
    storage.Save(kDecodeMpegRightTag, mRight);
}

void CSettingDecodeMpeg::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kDecodeMpegLeftTag, mLeft);
    storage.Load(kDecodeMpegRightTag, mRight);
}
