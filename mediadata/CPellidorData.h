#pragma once

#include "mediadata/CMediaBatch2.h"
#include "mediadata/CMediaFile2.h"

// The document of the Pellidor edition: one file converted into a folder.
class CPellidorData : public CMediaBatch2 {
public:
    enum : LONG { kPellidorDataType = 'pldr' };
    static constexpr const char* kPellidorInputTag = "input";

    CPellidorData();
    CPellidorData(const CPellidorData& other);
    CPellidorData& operator=(const CPellidorData& other);
    // Copies only the base part; the input file stays as it is.
    CPellidorData& operator=(const CMediaBatch2& other);
    ~CPellidorData() override;

    LONG GetObjectType() const override { return kPellidorDataType; }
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
