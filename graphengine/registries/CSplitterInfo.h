#pragma once

#include "graphengine/registries/CFileFilterData.h"

// The file-type registry of the process: the tree of file types, extension
// chains and file sources, kept in "File Types.xml" of the common
// application-data folder. Constructing one loads the file and completes it
// with the built-in entries (find-or-add, so what was loaded keeps its order
// and a removed built-in comes back at the end of its list); destroying one
// saves it.
class CSplitterInfo : public CPersistObject {
public:
    enum : LONG { kSplitterInfoType = 'spli' };
    static constexpr const char* kSplitterInfoFilterDataTag = "filter data";
    static constexpr const char* kSplitterInfoFileName = "File Types.xml";
    static constexpr const char* kSplitterInfoFileKey = "File Info";

    CSplitterInfo();
    // A copy holds the same tree; it loads nothing but saves when destroyed.
    CSplitterInfo(const CSplitterInfo& other);
    CSplitterInfo& operator=(const CSplitterInfo& other);
    ~CSplitterInfo() override;

    LONG GetObjectType() const override { return kSplitterInfoType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    CFileFilterData& GetFilterData() { return mFilterData; }

    // True when the file was read (or written).
    bool LoadXml();
    bool SaveXml();

    void AddDefaultFileSources();
    void AddDefaultFileTypes();
    void AddDefaultFileExtensions();

    // Each returns what the parent's find-or-add gives, or null for a null parent.
    CFilterData* AddSplitter(CFilterData* filter, const char* name, const GUID& id);
    CFilterData* AddSplitter2(CFilterData* filter, const char* name, const GUID& id);
    CFileExtensionData* AddExtension(CFileTypeData* type, const char* extension);
    CFilterData* AddExtensionFilter(CFileExtensionFilterData* extension, const char* name, const GUID& id);
    // One chain for one extension, as the dialog that adds chains describes it:
    // the source root, then splitter 1 when its id is not null, then splitter 2
    // after splitter 1 when both ids are not null. Existing entries are found
    // and kept; the extension's entry is returned.
    CFileExtensionFilterData* AddExtension(const char* extension, const char* sourceName,
                                           const GUID& sourceId, const char* splitter1Name,
                                           const GUID& splitter1Id, const char* splitter2Name,
                                           const GUID& splitter2Id);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

    // The registry of the process, made by the engine's start-up (null before).
    static CSplitterInfo* sSplitterInfo;
    // The name of the registry's file type that lists the extension, empty
    // without one (or without a registry).
    static CString FileTypeNameOf(const char* extension);

private:
    CFileFilterData mFilterData;
};
