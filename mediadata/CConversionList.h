#pragma once

#include "basicutils/framework/CPersistList.h"
#include "mediadata/CMediaConversionData.h"

// The conversion items in display order, owned by the list. Views follow
// the files list's insertions and removals.
class CConversionList : public CPersistObject {
public:
    enum : LONG { kConversionListType = 'clst' };
    static constexpr const char* kConversionListFilesTag = "files";

    CConversionList();
    CConversionList(const CConversionList& other);
    CConversionList& operator=(const CConversionList& other);
    ~CConversionList() override;

    LONG GetObjectType() const override { return kConversionListType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // The list owns an added item; a removed one goes back to the caller.
    void AddFile(CMediaConversionData* item) { mFiles.Add(item); }
    void RemoveFile(CMediaConversionData* item) { mFiles.Remove(item); }
    // Null for an index outside the list.
    CMediaConversionData* GetFile(int index) const {
        return static_cast<CMediaConversionData*>(mFiles.GetAt(index));
    }
    int GetFileCount() const { return mFiles.GetItemCount(); }
    int GetFileIndex(CMediaConversionData* item) const { return mFiles.GetIndex(item); }
    CPersistList& GetFiles() { return mFiles; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CPersistList mFiles;
};
