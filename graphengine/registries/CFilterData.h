#pragma once

#include "basicutils/framework/CPersistList.h"
#include "datacommon/CNamedObject.h"

// One filter of a chain that opens a file: its display name, its class id and
// the filters that may follow it, in order of preference. A null id stands
// for the source that the filter graph picks for the file itself.
class CFilterData : public CNamedObject {
public:
    enum : LONG { kFilterDataType = 'fltr', kFilterDataIdChanged = 'flts' };
    static constexpr const char* kFilterDataIdTag = "id";
    static constexpr const char* kFilterDataNextTag = "next";

    CFilterData();
    CFilterData(const CFilterData& other);
    CFilterData& operator=(const CFilterData& other);
    ~CFilterData() override;

    LONG GetObjectType() const override { return kFilterDataType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual GUID ValidateId(const GUID& id) { return id; }
    virtual void SideEffectIdChanged() {}

    bool SetId(const GUID& id);
    const GUID& GetId() const { return mId; }

    int GetNextFilterCount() const { return mNext.GetItemCount(); }
    // Null outside the list.
    CFilterData* GetNextFilter(int index) const;
    // The list owns an added filter; a removed one is the caller's.
    void AddNextFilter(CFilterData* filter) { mNext.Add(filter); }
    void RemoveNextFilter(CFilterData* filter) { mNext.Remove(filter); }
    CFilterData* FindNextFilter(const GUID& id) const;
    // The next filter of that id as it stands, else a new one appended.
    CFilterData* AddNextFilter(const char* name, const GUID& id);

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

    // The first filter of the list with that id, or null.
    static CFilterData* Find(const CPersistList& list, const GUID& id);
    // Find, else a new filter of that name and id appended to the list.
    static CFilterData* FindOrAdd(CPersistList& list, const char* name, const GUID& id);

private:
    GUID mId;
    CPersistList mNext;
};
