#pragma once

#include "basicutils/framework/CPersistObject.h"

// A persisted list of signed 32-bit values that broadcasts insertions and removals.
class CPersistValueList : public CPersistObject {
public:
    enum : LONG {
        kPersistValueListType = 'vals',
        kPersistValueListValueAdded = 'valt',  // p1 the value, p2 the index asked for (-1 from Add)
        kPersistValueListValueRemoved = 'valu' // p1 the value, p2 0
    };
    // A larger stored count is refused: the load fails and the list stays empty.
    enum : LONG { kMaxLoadedValues = 1 << 20 };
    static constexpr const char* kPersistValueListCountTag = "count";
    static constexpr const char* kPersistValueListValueTag = "value %d";

    CPersistValueList();
    CPersistValueList(const CPersistValueList& other);
    // Cleans the target, then adds every value of the source (each notified).
    CPersistValueList& operator=(const CPersistValueList& other);
    ~CPersistValueList() override;

    LONG GetObjectType() const override { return kPersistValueListType; }
    bool IsInstanceOf(LONG type) const override;
    bool IsList() const override { return true; }
    // Empties the values without notification.
    void Clean() override { mValues.RemoveAll(); }
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    virtual void AddAt(LONG value, int index);
    virtual void Add(LONG value);
    virtual void Remove(LONG value);

    void SetCompareFunction(TValueCompare f) { mValues.SetCompareFunction(f); }
    int GetIndex(LONG value) const { return mValues.GetIndex(value); }
    LONG GetAt(int index) const { return mValues.GetAt(index); }
    int GetItemCount() const { return mValues.GetItemCount(); }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CValueList mValues;
};
