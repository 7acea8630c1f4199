#pragma once

#include "mediadata/CMediaWriter2.h"
#include "mediadata/CVideoRecorder2.h"

// The document of the Nubrin edition: camera recordings written as DV.
class CNubrinData : public CDvWriter2 {
public:
    enum : LONG { kNubrinDataType = 'nubr' };
    static constexpr const char* kNubrinVideoSourceTag = "video recorder";
    // DV written in an AVI file.
    static constexpr ESplitterType kNubrinOutputType = static_cast<ESplitterType>(110);

    CNubrinData();
    CNubrinData(const CNubrinData& other);
    CNubrinData& operator=(const CNubrinData& other);
    ~CNubrinData() override;

    LONG GetObjectType() const override { return kNubrinDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CVideoRecorder2& GetVideoSource() { return mVideoSource; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    // The settings this edition fixes, applied again after loading.
    void ApplyLoadedSettings();

    CVideoRecorder2 mVideoSource;
};
