#pragma once

#include "mediadata/CAudioCdReader2.h"
#include "mediadata/CMediaBatch2.h"

// The document of the Tovrik edition: the tracks of an audio disc converted
// into a folder. The disc is read anew each time: its tracks are not stored.
class CTovrikData : public CMediaBatch2 {
public:
    enum : LONG { kTovrikDataType = 'tovr' };

    CTovrikData();
    CTovrikData(const CTovrikData& other);
    CTovrikData& operator=(const CTovrikData& other);
    ~CTovrikData() override;

    LONG GetObjectType() const override { return kTovrikDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CAudioCdReader2& GetCd() { return mCd; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    // The settings this edition fixes, applied again after loading.
    void ApplyLoadedSettings();

    CAudioCdReader2 mCd;
};
