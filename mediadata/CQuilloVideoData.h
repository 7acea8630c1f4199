#pragma once

#include "mediadata/CConversionBatch.h"
#include "mediadata/CPspConversion.h"
#include "mediadata/CiPodConversion.h"

// The product's document: the conversion batch with the iPod and PSP device
// records. The main panel loads and saves it as "Settings" of "Data.xml".
class CQuilloVideoData : public CConversionBatch {
public:
    enum : LONG { kQuilloVideoDataType = 'qlvd' };
    static constexpr const char* kQuilloVideoDataiPodTag = "ipod";
    static constexpr const char* kQuilloVideoDataPspTag = "psp";

    CQuilloVideoData();
    CQuilloVideoData(const CQuilloVideoData& other);
    CQuilloVideoData& operator=(const CQuilloVideoData& other);
    ~CQuilloVideoData() override;

    LONG GetObjectType() const override { return kQuilloVideoDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    // An XML file that holds no conversion list under key is refused before
    // anything is cleaned: the document stays as it was and WasLoadRefused
    // tells so.
    void Load(const char* key, CPersistStorage& storage) override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Whether the last Load left the document alone because the storage
    // held no conversion document.
    bool WasLoadRefused() const { return mLoadRefused; }
    // Whether the last load could not read the device records whole.
    bool WereDevicesDamaged() const { return mDevicesDamaged; }
    // Whether a storage that finds values by name holds a conversion
    // document under key.
    static bool HoldsConversionDocument(const char* key, CPersistStorage& storage);

    CiPodConversion& GetiPod() { return miPod; }
    CPspConversion& GetPsp() { return mPsp; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CiPodConversion miPod;
    CPspConversion mPsp;
    bool mLoadRefused;
    bool mDevicesDamaged = false;
};
