#pragma once

#include "mediadata/CConversionList.h"
#include "mediadata/CSaveDir2.h"

// The conversion list with the folder its outputs go to.
class CConversionBatch : public CPersistObject {
public:
    enum : LONG { kConversionBatchType = 'cvbc' };
    static constexpr const char* kConversionBatchConversionListTag = "conversion list";
    static constexpr const char* kConversionBatchLocationTag = "location";

    CConversionBatch();
    CConversionBatch(const CConversionBatch& other);
    CConversionBatch& operator=(const CConversionBatch& other);
    ~CConversionBatch() override;

    LONG GetObjectType() const override { return kConversionBatchType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    using CPersistObject::Validate;
    // The output folder's problem, or null; each item validates itself.
    virtual const char* Validate();

    CConversionList& GetConversionList() { return mConversionList; }
    CSaveDir2& GetFilePath() { return mFilePath; }
    // Whether the last load could not read the output folder: its object
    // failed, or a storage that failed and tells which objects it holds has
    // none.
    bool WasFolderLost() const { return mFolderLost; }
    // Whether the last load of the conversion list failed.
    bool WasListDamaged() const { return mListDamaged; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CConversionList mConversionList;
    CSaveDir2 mFilePath;
    bool mFolderLost = false;
    bool mListDamaged = false;
};
