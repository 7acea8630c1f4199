#pragma once

#include "mediadata/CMediaBatch2.h"

// The document of the Sabrel edition: files converted to video.
class CSabrelData : public CFileBatch2 {
public:
    enum : LONG { kSabrelDataType = 'sbrl' };

    CSabrelData();
    CSabrelData(const CSabrelData& other);
    CSabrelData& operator=(const CSabrelData& other);
    ~CSabrelData() override;

    LONG GetObjectType() const override { return kSabrelDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    // The settings this edition fixes, applied again after loading.
    void ApplyLoadedSettings();
};
