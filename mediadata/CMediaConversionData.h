#pragma once

#include "mediadata/CMediaFile2.h"
#include "mediadata/CMediaWriter2.h"

// One conversion item: an input media file with the writer of its output.
// An item always produces video.
class CMediaConversionData : public CMediaWriter2 {
public:
    enum : LONG { kMediaConversionDataType = 'mcdt' };
    static constexpr const char* kMediaConversionDataInputTag = "input";

    CMediaConversionData();
    CMediaConversionData(const CMediaConversionData& other);
    CMediaConversionData& operator=(const CMediaConversionData& other);
    // Only the writer's part: the input stays.
    CMediaConversionData& operator=(const CMediaWriter2& writer);
    ~CMediaConversionData() override;

    LONG GetObjectType() const override { return kMediaConversionDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    // Video is switched back on, whatever was stored.
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CMediaFile2& GetInput() { return mInput; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CMediaFile2 mInput;
};
