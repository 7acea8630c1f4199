#pragma once

#include "graphengine/registries/CEngineSetting.h"
#include "graphengine/registries/CSettingLameDll.h"

// The machine-wide settings of the engine: the LAME encoder library.
// The first instance made is the one the system reads through sSettings;
// later copies (the options dialog's working copies) do not replace it.
class CGlobalSetting : public CEngineSetting {
public:
    static constexpr const char* kGlobalSettingLameDllTag = "lame";

    CGlobalSetting();
    CGlobalSetting(const CGlobalSetting& other);
    // Copies every record with the record's own assignment: nothing is broadcast.
    CGlobalSetting& operator=(const CGlobalSetting& other);
    ~CGlobalSetting() override;

    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CSettingLameDll& GetLameDll() { return mLameDll; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

    // The first instance, null while there is none.
    static CGlobalSetting* sSettings;

private:
    CSettingLameDll mLameDll;
};
