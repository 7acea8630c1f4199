#pragma once

#include "basicutils/framework/CPersistList.h"
#include "basicutils/framework/CPersistStorage.h"
#include "mediadata/UMediaData.h"

// The operations of a persisted object that owns a list of items of one
// class under "files": the media list and the conversion list share them.
template <class T, LONG kItemType> class CFileList : public CPersistObject {
public:
    static constexpr const char* kFileListFilesTag = "files";

    CFileList() {}
    CFileList(const CFileList& other) : CPersistObject(other), mFiles(other.mFiles) {}
    CFileList& operator=(const CFileList& other) {
        CPersistObject::operator=(other);
        mFiles = other.mFiles;
        return *this;
    }
    ~CFileList() override {}

    void SaveSelf(const char* key, CPersistStorage& storage) override {
        CPersistObject::SaveSelf(key, storage);
        mFiles.Save(kFileListFilesTag, storage);
    }
    // A stored list may name any registered class: the others are dropped
    // and the load fails.
    void LoadSelf(const char* key, CPersistStorage& storage) override {
        CPersistObject::LoadSelf(key, storage);
        mFiles.Load(kFileListFilesTag, storage);
        if (UMediaData::DropForeignItems(mFiles, kItemType))
            storage.ReportLoadFailure();
    }

    // The list owns an added item; a removed one goes back to the caller.
    void AddFile(T* item) { mFiles.Add(item); }
    void RemoveFile(T* item) { mFiles.Remove(item); }
    // Null for an index outside the list.
    T* GetFile(int index) const { return static_cast<T*>(mFiles.GetAt(index)); }
    int GetFileCount() const { return mFiles.GetItemCount(); }
    int GetFileIndex(T* item) const { return mFiles.GetIndex(item); }
    CPersistList& GetFiles() { return mFiles; }

private:
    CPersistList mFiles;
};
