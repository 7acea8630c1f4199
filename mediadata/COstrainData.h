#pragma once

#include "mediadata/CMediaFile2.h"
#include "mediadata/CMediaWriter2.h"

// The document of the Ostrain edition: one file converted to video.
class COstrainData : public CMediaWriter2 {
public:
    enum : LONG { kOstrainDataType = 'osti' };
    static constexpr const char* kOstrainInputTag = "input";

    COstrainData();
    COstrainData(const COstrainData& other);
    COstrainData& operator=(const COstrainData& other);
    // Copies only the base part; the input file stays as it is.
    COstrainData& operator=(const CMediaWriter2& other);
    ~COstrainData() override;

    LONG GetObjectType() const override { return kOstrainDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CMediaFile2& GetInput() { return mInput; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    // The settings this edition fixes, applied again after loading.
    void ApplyLoadedSettings();

    CMediaFile2 mInput;
};
