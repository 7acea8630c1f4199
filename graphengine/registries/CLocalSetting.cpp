/*
 * Gathers the MPEG decoding and task bar records into one settings object, saved and loaded as a
 * unit after the base class. It also maintains sSettings, which the first instance claims and
 * gives up on destruction.
 */
#include "graphengine/registries/CLocalSetting.h"

#include "basicutils/framework/CPersistStorage.h"

CMetaClass CLocalSetting::sMetaClass;
bool CLocalSetting::sInitialized = CLocalSetting::Initialize();
CLocalSetting* CLocalSetting::sSettings = nullptr;

bool CLocalSetting::Initialize() {
    return InitializeMetaClass<CLocalSetting>(sMetaClass, kEngineSettingType);
}

// The file name constant is the one CGlobalSetting passes; the flag, false here and true there,
// tells the two apart.
CLocalSetting::CLocalSetting() : CEngineSetting(kPreferenceFileName, false) {
    if (!sSettings)
        sSettings = this;
}

CLocalSetting::CLocalSetting(const CLocalSetting& other)
    : CEngineSetting(other), mDecodeMpeg(other.mDecodeMpeg), mMinimizeTaskBar(other.mMinimizeTaskBar) {
    // A copy claims the pointer too if no instance holds it; while the original is the shared one,
    // the test fails and the copy stays private.
    if (!sSettings)
        sSettings = this;
}

CLocalSetting& CLocalSetting::operator=(const CLocalSetting& other) {
    CEngineSetting::operator=(other);
    mDecodeMpeg = other.mDecodeMpeg;
    mMinimizeTaskBar = other.mMinimizeTaskBar;
    return *this;
}

CLocalSetting::~CLocalSetting() {
    if (sSettings == this)
        sSettings = nullptr;
}

CPersistObject* CLocalSetting::Clone() const { return ClonePersistObject(*this); }

void CLocalSetting::SaveSelf(const char* key, CPersistStorage& storage) {
    CEngineSetting::SaveSelf(key, storage);
    mDecodeMpeg.Save(kLocalSettingDecodeMpegTag, storage);
    mMinimizeTaskBar.Save(kLocalSettingMinimizeTaskBarTag, storage);
}

void CLocalSetting::LoadSelf(const char* key, CPersistStorage& storage) {
    CEngineSetting::LoadSelf(key, storage);
    mDecodeMpeg.Load(kLocalSettingDecodeMpegTag, storage);
    mMinimizeTaskBar.Load(kLocalSettingMinimizeTaskBarTag, storage);
}
