#pragma once

#include "mediadata/CMediaFile2.h"
#include "mediadata/CMediaWriter2.h"

// The document of the Tamsoly edition: the sound of one file.
class CTamsolyData : public CMediaWriter2 {
public:
    enum : LONG { kTamsolyDataType = 'tmsl' };
    static constexpr const char* kTamsolyInputTag = "input";
    static constexpr unsigned char kTamsolyAudioQuality = 50;

    CTamsolyData();
    CTamsolyData(const CTamsolyData& other);
    CTamsolyData& operator=(const CTamsolyData& other);
    // Copies only the base part; the input file stays as it is.
    CTamsolyData& operator=(const CMediaWriter2& other);
    ~CTamsolyData() override;

    LONG GetObjectType() const override { return kTamsolyDataType; }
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
