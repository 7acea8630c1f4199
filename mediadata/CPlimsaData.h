#pragma once

#include "mediadata/CCaptureSource2.h"
#include "mediadata/CMediaWriter2.h"

// The document of the Plimsa edition: sound recorded from a capture source.
class CPlimsaData : public CMediaWriter2 {
public:
    enum : LONG { kPlimsaDataType = 'plim' };
    static constexpr const char* kPlimsaAudioSourceTag = "source";

    CPlimsaData();
    CPlimsaData(const CPlimsaData& other);
    CPlimsaData& operator=(const CPlimsaData& other);
    ~CPlimsaData() override;

    LONG GetObjectType() const override { return kPlimsaDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CAudioSource2& GetAudioSource() { return mAudioSource; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    // The settings this edition fixes, applied again after loading.
    void ApplyLoadedSettings();

    CAudioSource2 mAudioSource;
};
