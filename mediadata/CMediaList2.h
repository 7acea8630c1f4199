#pragma once

#include "basicutils/framework/CPersistList.h"
#include "mediadata/CMediaFile2.h"

// A plain list of media files, owning them.
class CMediaList2 : public CPersistObject {
public:
    enum : LONG { kMediaListType = 'mlst' };
    static constexpr const char* kMediaListFilesTag = "files";

    CMediaList2();
    CMediaList2(const CMediaList2& other);
    CMediaList2& operator=(const CMediaList2& other);
    ~CMediaList2() override;

    LONG GetObjectType() const override { return kMediaListType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // The list owns an added file; a removed one goes back to the caller.
    void AddFile(CMediaFile2* file) { mFiles.Add(file); }
    void RemoveFile(CMediaFile2* file) { mFiles.Remove(file); }
    // Null for an index outside the list.
    CMediaFile2* GetFile(int index) const { return static_cast<CMediaFile2*>(mFiles.GetAt(index)); }
    int GetFileCount() const { return mFiles.GetItemCount(); }
    int GetFileIndex(CMediaFile2* file) const { return mFiles.GetIndex(file); }
    CPersistList& GetFiles() { return mFiles; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CPersistList mFiles;
};
