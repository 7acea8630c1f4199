#pragma once

#include "mediadata/CMediaBatch2.h"

// The document of the Wendral edition: files converted to sound.
class CWendralData : public CFileBatch2 {
public:
    enum : LONG { kWendralDataType = 'wndr' };

    CWendralData();
    CWendralData(const CWendralData& other);
    CWendralData& operator=(const CWendralData& other);
    ~CWendralData() override;

    LONG GetObjectType() const override { return kWendralDataType; }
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
