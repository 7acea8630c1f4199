#pragma once

#include "basicutils/framework/CPersistList.h"
#include "graphengine/registries/CFilterData.h"

// One file extension, without its dot and in lower case.
class CFileExtensionData : public CPersistObject {
public:
    // The extension's change code has the number of the chain record's
    // first-splitter code; the two belong to different classes.
    enum : LONG { kFileExtensionDataType = 'fexf', kFileExtensionDataExtensionChanged = 'fexh' };
    static constexpr const char* kFileExtensionDataExtensionTag = "extension";
    static constexpr const char* kFileExtensionDataNodesTag = "options";

    CFileExtensionData();
    CFileExtensionData(const CFileExtensionData& other);
    CFileExtensionData& operator=(const CFileExtensionData& other);
    ~CFileExtensionData() override;

    LONG GetObjectType() const override { return kFileExtensionDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    // A stored extension is lower-cased like every lookup, so one written
    // by hand as "MP4" is still found (and not added a second time).
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Lower case.
    virtual CString ValidateExtension(const char* extension);
    virtual void SideEffectExtensionChanged() {}

    bool SetExtension(const char* extension);
    const CString& GetExtension() const { return mExtension; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

    // The first entry of the list that is of the type and holds the
    // extension; the query is lower-cased, the comparison exact.
    static CFileExtensionData* Find(const CPersistList& list, const char* extension, LONG type);

private:
    CString mExtension;
    CPersistList mOptions;
};

// The chains that open the files of one extension: their source filters in
// order of preference, each with the splitters that may follow it.
class CFileExtensionFilterData : public CFileExtensionData {
public:
    enum : LONG { kFileExtensionFilterDataType = 'fefd' };
    static constexpr const char* kFileExtensionFilterDataFiltersTag = "filters";

    CFileExtensionFilterData();
    CFileExtensionFilterData(const CFileExtensionFilterData& other);
    CFileExtensionFilterData& operator=(const CFileExtensionFilterData& other);
    ~CFileExtensionFilterData() override;

    LONG GetObjectType() const override { return kFileExtensionFilterDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CPersistList& GetFilters() { return mFilters; }
    int GetFilterCount() const { return mFilters.GetItemCount(); }
    // Null outside the list.
    CFilterData* GetFilter(int index) const;
    int GetFilterIndex(CFilterData* filter) const { return mFilters.GetIndex(filter); }
    // The list owns an added root; a removed one is the caller's to delete.
    void AddFilter(CFilterData* filter, int index) { mFilters.AddAt(filter, index); }
    void AddFilter(CFilterData* filter) { mFilters.Add(filter); }
    void RemoveFilter(CFilterData* filter) { mFilters.Remove(filter); }
    CFilterData* FindFilter(const GUID& id) const { return CFilterData::Find(mFilters, id); }
    // The root of that id as it stands, else a new one appended.
    CFilterData* AddFilter(const char* name, const GUID& id) {
        return CFilterData::FindOrAdd(mFilters, name, id);
    }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CPersistList mFilters;
};
