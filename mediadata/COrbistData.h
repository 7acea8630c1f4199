#pragma once

#include "mediadata/CMediaWriter2.h"
#include "mediadata/CVideoRecorder2.h"

// The document of the Orbist edition: recordings of a pair of cameras.
class COrbistData : public CMediaWriter2 {
public:
    enum : LONG { kOrbistDataType = 'orbs' };
    static constexpr const char* kOrbistVideoSourceTag = "video recorder";

    COrbistData();
    COrbistData(const COrbistData& other);
    COrbistData& operator=(const COrbistData& other);
    ~COrbistData() override;

    LONG GetObjectType() const override { return kOrbistDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CVideoRecorder3d2& GetVideoSource() { return mVideoSource; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    // The settings this edition fixes, applied again after loading.
    void ApplyLoadedSettings();

    CVideoRecorder3d2 mVideoSource;
};
