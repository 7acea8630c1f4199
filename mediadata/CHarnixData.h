#pragma once

#include "mediadata/CMediaWriter2.h"
#include "mediadata/CVideoRecorder2.h"

// The document of the Harnix edition: recordings of a pair of cameras written
// as AVI.
class CHarnixData : public CDvWriter2 {
public:
    enum : LONG { kHarnixDataType = 'hrnx' };
    static constexpr const char* kHarnixVideoSourceTag = "video recorder";
    // Plain AVI; a stored document keeps the type it was saved with.
    static constexpr ESplitterType kHarnixOutputType = static_cast<ESplitterType>(100);

    CHarnixData();
    CHarnixData(const CHarnixData& other);
    CHarnixData& operator=(const CHarnixData& other);
    ~CHarnixData() override;

    LONG GetObjectType() const override { return kHarnixDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CVideoRecorder3d2& GetVideoSource() { return mVideoSource; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CVideoRecorder3d2 mVideoSource;
};
