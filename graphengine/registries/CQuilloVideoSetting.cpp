/*
 * Gathers the records of the two output devices into one settings object with a file name constant
 * of its own, unlike the global and local settings, which share one. The first instance made
 * becomes sSettings, and each record is stored under its own tag.
 */
#include "graphengine/registries/CQuilloVideoSetting.h"

#include "basicutils/framework/CPersistStorage.h"

CMetaClass CQuilloVideoSetting::sMetaClass;
bool CQuilloVideoSetting::sInitialized = CQuilloVideoSetting::Initialize();
// A constant initialiser, so the pointer is null before any constructor runs, even that of a
// static instance in another file.
CQuilloVideoSetting* CQuilloVideoSetting::sSettings = nullptr;

bool CQuilloVideoSetting::Initialize() {
    return InitializeMetaClass<CQuilloVideoSetting>(sMetaClass, kEngineSettingType);
}

CQuilloVideoSetting::CQuilloVideoSetting() : CEngineSetting(kQuilloVideoFileName, false) {
    if (!sSettings)
        sSettings = this;
}

CQuilloVideoSetting::CQuilloVideoSetting(const CQuilloVideoSetting& other)
    : CEngineSetting(other), miPod(other.miPod), mPsp(other.mPsp) {
    if (!sSettings)
        sSettings = this;
}

CQuilloVideoSetting& CQuilloVideoSetting::operator=(const CQuilloVideoSetting& other) {
    CEngineSetting::operator=(other);
    miPod = other.miPod;
    mPsp = other.mPsp;
    return *this;
}

CQuilloVideoSetting::~CQuilloVideoSetting() {
    // With A shared and B a copy of A, destroying B changes nothing; destroying A leaves null, and
    // the next instance constructed claims the pointer.
    if (sSettings == this)
        sSettings = nullptr;
}

CPersistObject* CQuilloVideoSetting::Clone() const { return ClonePersistObject(*this); }

void CQuilloVideoSetting::SaveSelf(const char* key, CPersistStorage& storage) {
    CEngineSetting::SaveSelf(key, storage);
    miPod.Save(kQuilloVideoSettingiPodTag, storage);
    mPsp.Save(kQuilloVideoSettingPspTag, storage);
}

void CQuilloVideoSetting::LoadSelf(const char* key, CPersistStorage& storage) {
    CEngineSetting::LoadSelf(key, storage);
    miPod.Load(kQuilloVideoSettingiPodTag, storage);
    mPsp.Load(kQuilloVideoSettingPspTag, storage);
}
