#pragma once

#include "basicutils/framework/CPersistList.h"
#include "graphengine/registries/CFileExtensionData.h"
#include "graphengine/registries/CFileTypeData.h"
#include "graphengine/registries/CFilterData.h"

// The file-type registry tree: the catalogue of known file types, the chains
// of each extension, and every source filter with its possible splitters,
// the fallback for an extension without chains of its own.
class CFileFilterData : public CPersistObject {
public:
    enum : LONG { kFileFilterDataType = 'ffda' };
    static constexpr const char* kFileFilterDataFilesTypesTag = "file types";
    static constexpr const char* kFileFilterDataExtensionsTag = "extensions";
    static constexpr const char* kFileFilterDataFitlersTag = "filters";

    CFileFilterData();
    CFileFilterData(const CFileFilterData& other);
    CFileFilterData& operator=(const CFileFilterData& other);
    ~CFileFilterData() override;

    LONG GetObjectType() const override { return kFileFilterDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // The lists own what is added; what is removed is the caller's.
    CPersistList& GetFileTypes() { return mFileTypes; }
    int GetFileTypeCount() const { return mFileTypes.GetItemCount(); }
    CFileTypeData* GetFileType(int index) const;
    void AddFileType(CFileTypeData* type) { mFileTypes.Add(type); }
    void RemoveFileTypes(CFileTypeData* type) { mFileTypes.Remove(type); }
    // By exact, case-sensitive name.
    CFileTypeData* FindFileType(const char* name) const;
    // The type of that name as it stands, else a new one appended.
    CFileTypeData* AddFileType(const char* name, bool allowVideo, bool allowAudio);

    CPersistList& GetFileExtensions() { return mExtensions; }
    int GetFileExtensionCount() const { return mExtensions.GetItemCount(); }
    CFileExtensionFilterData* GetFileExtension(int index) const;
    void AddFileExtension(CFileExtensionFilterData* extension) { mExtensions.Add(extension); }
    void RemoveFileExtension(CFileExtensionFilterData* extension) { mExtensions.Remove(extension); }
    CFileExtensionFilterData* FindExtension(const char* extension) const;
    CFileExtensionFilterData* AddExtension(const char* extension);

    int GetFileSourceCount() const { return mSources.GetItemCount(); }
    CFilterData* GetFileSource(int index) const;
    void AddFileSource(CFilterData* source) { mSources.Add(source); }
    void RemoveFileSource(CFilterData* source) { mSources.Remove(source); }
    CFilterData* FindFileSource(const GUID& id) const { return CFilterData::Find(mSources, id); }
    CFilterData* AddFileSource(const char* name, const GUID& id) {
        return CFilterData::FindOrAdd(mSources, name, id);
    }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CPersistList mFileTypes;
    CPersistList mExtensions;
    CPersistList mSources;
};
