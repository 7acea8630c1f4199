#pragma once

#include "graphengine/registries/CEngineSetting.h"
#include "graphengine/registries/CSettingDecodeMpeg.h"
#include "graphengine/registries/CSettingMinimizeTaskBar.h"

// The user's settings of the engine: the MPEG audio channels to decode and
// whether the main window minimises to the task bar.
// The first instance made is the one the system reads through sSettings;
// later copies (the options dialog's working copies) do not replace it.
class CLocalSetting : public CEngineSetting {
public:
    static constexpr const char* kLocalSettingDecodeMpegTag = "mpeg audio";
    static constexpr const char* kLocalSettingMinimizeTaskBarTag = "task bar";

    CLocalSetting();
    CLocalSetting(const CLocalSetting& other);
    // Copies every record with the record's own assignment: nothing is broadcast.
    CLocalSetting& operator=(const CLocalSetting& other);
    ~CLocalSetting() override;

    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CSettingDecodeMpeg& GetDecodeMpeg() { return mDecodeMpeg; }
    CSettingMinimizeTaskBar& GetMinimizeTaskBar() { return mMinimizeTaskBar; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

    // The first instance, null while there is none.
    static CLocalSetting* sSettings;

private:
    CSettingDecodeMpeg mDecodeMpeg;
    CSettingMinimizeTaskBar mMinimizeTaskBar;
};
