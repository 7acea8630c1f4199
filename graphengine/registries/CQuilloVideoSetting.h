#pragma once

#include "graphengine/registries/CEngineSetting.h"
#include "graphengine/registries/CSettingQuilloVideoOutput.h"

// The user's settings of the product: quality and highest bit rate of the
// iPod and the PSP output.
// The first instance made is the one the system reads through sSettings;
// later copies (the options dialog's working copies) do not replace it.
class CQuilloVideoSetting : public CEngineSetting {
public:
    static constexpr const char* kQuilloVideoSettingiPodTag = "ipod";
    static constexpr const char* kQuilloVideoSettingPspTag = "psp";

    CQuilloVideoSetting();
    CQuilloVideoSetting(const CQuilloVideoSetting& other);
    // Copies every record with the record's own assignment: nothing is broadcast.
    CQuilloVideoSetting& operator=(const CQuilloVideoSetting& other);
    ~CQuilloVideoSetting() override;

    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CSettingQuilloVideoiPod& GetiPod() { return miPod; }
    CSettingQuilloVideoPsp& GetPsp() { return mPsp; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

    // The first instance, null while there is none.
    static CQuilloVideoSetting* sSettings;

private:
    CSettingQuilloVideoiPod miPod;
    CSettingQuilloVideoPsp mPsp;
};
