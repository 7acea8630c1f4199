/*
 * Gives a persistent file record its own type code, so that the library path can be told from
 * other file records; the path itself is left to CPersistFile2.
 */
#include "graphengine/registries/CSettingLameDll.h"

CMetaClass CSettingLameDll::sMetaClass;
bool CSettingLameDll::sInitialized = CSettingLameDll::Initialize();

bool CSettingLameDll::Initialize() {
    return InitializeMetaClass<CSettingLameDll>(sMetaClass, kSettingLameDllType);
}

CSettingLameDll::CSettingLameDll() {}

CSettingLameDll::CSettingLameDll(const CSettingLameDll& other) : CPersistFile2(other) {}

CSettingLameDll& CSettingLameDll::operator=(const CSettingLameDll& other) {
    // The class adds no fields, so the base assignment copies everything.
    CPersistFile2::operator=(other);
    return *this;
}

CSettingLameDll::~CSettingLameDll() {}

bool CSettingLameDll::IsInstanceOf(LONG type) const {
    return type == kSettingLameDllType || CPersistFile2::IsInstanceOf(type);
}

CPersistObject* CSettingLameDll::Clone() const { return ClonePersistObject(*this); }
