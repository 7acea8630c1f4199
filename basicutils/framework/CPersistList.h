#pragma once

#include "basicutils/framework/CPersistObject.h"

#include <vector>

// A list of persisted objects that broadcasts every insertion and removal
// (the item in p1) and, when owning, deletes its items in Clean.
class CPersistList : public CPersistObject {
public:
    enum : LONG {
        kPersistListType = 'list',
        kPersistListItemAdded = 'lisu',  // p1 the item, p2 the index asked for (-1 from Add)
        kPersistListItemRemoved = 'lisv' // p1 the item, p2 0
    };
    static constexpr const char* kPersistListCountTag = "count";
    static constexpr const char* kPersistListTypeTag = "type %d";
    static constexpr const char* kPersistListItemTag = "item %d";

    explicit CPersistList(bool owning = true);
    // Takes the source's owning flag: an owning copy holds clones, a
    // non-owning copy the same items.
    CPersistList(const CPersistList& other);
    // Cleans the target, then adds a clone of each item; the target keeps its
    // owning flag.
    CPersistList& operator=(const CPersistList& other);
    ~CPersistList() override;

    LONG GetObjectType() const override { return kPersistListType; }
    bool IsInstanceOf(LONG type) const override;
    bool IsList() const override { return true; }
    void Clean() override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    // Stops, and the load fails, where the stored items run out before the
    // count: an item the storage does not hold is not made up. A storage
    // that finds values by key goes on after an item that failed.
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // What the last load could not read, for the owner to tell the user:
    // each stored item whose load failed, by its place in the stored list,
    // with the item as far as it was read (it is in the list) or null when no
    // object of its type could be made (it was left out); and how many items
    // the stored count named beyond those the storage held.
    struct SDamagedItem {
        LONG position;
        CPersistObject* item;
    };
    const std::vector<SDamagedItem>& GetDamagedItems() const { return mDamaged; }
    LONG GetMissingCount() const { return mMissing; }
    // Whether the stored count could not be read (not a number, negative);
    // a storage that tells which objects it holds then gives every item
    // stored in sequence, and the load still fails.
    bool WasCountLost() const { return mCountLost; }
    void ForgetDamage();

    virtual void AddAt(CPersistObject* item, int index);
    virtual void Add(CPersistObject* item);
    // Notifies also when the item is absent; never deletes it.
    virtual void Remove(CPersistObject* item);

    void SetCompareFunction(TPointerCompare f) { mItems.SetCompareFunction(f); }
    int GetIndex(CPersistObject* item) const { return mItems.GetIndex(item); }
    CPersistObject* GetAt(int index) const { return static_cast<CPersistObject*>(mItems.GetAt(index)); }
    int GetItemCount() const { return mItems.GetItemCount(); }
    bool IsOwning() const { return mOwning; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    enum { kIndexedClean = 16 };
    bool HoldsEachItemOnce() const;

    CPointerList mItems;
    bool mOwning;
    // Set by Clean for the one Remove of the item at that index: no search.
    int mRemoveHint;
    bool mRemovedAtHint;
    std::vector<SDamagedItem> mDamaged;
    LONG mMissing = 0;
    bool mCountLost = false;
};
