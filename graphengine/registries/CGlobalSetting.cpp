/*
 * Ties the encoder library record to the machine-wide preference file and keeps sSettings pointing
 * at the first instance made. Constructors claim the pointer only while it is null, and assignment
 * leaves it alone, so values can be copied into the shared instance without replacing it.
 */
#include "graphengine/registries/CGlobalSetting.h"

#include "basicutils/framework/CPersistStorage.h"

CMetaClass CGlobalSetting::sMetaClass;
bool CGlobalSetting::sInitialized = CGlobalSetting::Initialize();
CGlobalSetting* CGlobalSetting::sSettings = nullptr;

bool CGlobalSetting::Initialize() {
    return InitializeMetaClass<CGlobalSetting>(sMetaClass, kEngineSettingType);
}

CGlobalSetting::CGlobalSetting() : CEngineSetting(kPreferenceFileName, true) {
    if (!sSettings)
        sSettings = this;
}

CGlobalSetting::CGlobalSetting(const CGlobalSetting& other)
    : CEngineSetting(other), mLameDll(other.mLameDll) {
    if (!sSettings)
        sSettings = this;
}

CGlobalSetting& CGlobalSetting::operator=(const CGlobalSetting& other) {
    CEngineSetting::operator=(other);
    mLameDll = other.mLameDll;
    return *this;
}

CGlobalSetting::~CGlobalSetting() {
    // Destroying a working copy must not clear the shared pointer, hence the test. When the shared
    // instance goes, no surviving copy takes its place.
    if (sSettings == this)
        sSettings = nullptr;
}

CPersistObject* CGlobalSetting::Clone() const { return ClonePersistObject(*this); }

void CGlobalSetting::SaveSelf(const char* key, CPersistStorage& storage) {
    CEngineSetting::SaveSelf(key, storage);
    mLameDll.Save(kGlobalSettingLameDllTag, storage);
}

void CGlobalSetting::LoadSelf(const char* key, CPersistStorage& storage) {
    CEngineSetting::LoadSelf(key, storage);
    mLameDll.Load(kGlobalSettingLameDllTag, storage);
}
