#include "basicutils/framework/CPersistList.h"

#include "basicutils/framework/CPersistStorage.h"

#include <cstdio>
#include <limits>
#include <string>
#include <unordered_set>

namespace {

std::string ItemKey(LONG index) {
    char key[32];
    std::snprintf(key, sizeof key, CPersistList::kPersistListItemTag, static_cast<int>(index));
    return key;
}

} // namespace

CMetaClass CPersistList::sMetaClass;
bool CPersistList::sInitialized = CPersistList::Initialize();

bool CPersistList::Initialize() { return InitializeMetaClass<CPersistList>(sMetaClass, kPersistListType); }

CPersistList::CPersistList(bool owning) : mOwning(owning), mRemoveHint(-1), mRemovedAtHint(false) {}

CPersistList::CPersistList(const CPersistList& other)
    : CPersistObject(other), mItems(other.mItems), mOwning(other.mOwning), mRemoveHint(-1),
      mRemovedAtHint(false) {
    if (!mOwning)
        return;
    // The copy keeps the compare function and the order, with clones in place of the items.
    mItems.RemoveAll();
    for (int i = 0; i < other.GetItemCount(); ++i) {
        CPersistObject* item = other.GetAt(i);
        mItems.Add(item ? item->Clone() : nullptr, -1);
    }
}

CPersistList& CPersistList::operator=(const CPersistList& other) {
    if (this == &other)
        return *this;
    CPersistObject::operator=(other);
    Clean();
    for (int i = 0; i < other.GetItemCount(); ++i) {
        CPersistObject* item = other.GetAt(i);
        Add(item ? item->Clone() : nullptr);
    }
    return *this;
}

CPersistList::~CPersistList() { Clean(); }

void CPersistList::ForgetDamage() {
    mDamaged.clear();
    mMissing = 0;
    mCountLost = false;
}

bool CPersistList::IsInstanceOf(LONG type) const {
    return type == kPersistListType || CPersistObject::IsInstanceOf(type);
}

bool CPersistList::HoldsEachItemOnce() const {
    std::unordered_set<CPersistObject*> seen;
    seen.reserve(static_cast<size_t>(GetItemCount()));
    for (int i = 0; i < GetItemCount(); ++i)
        if (!seen.insert(GetAt(i)).second)
            return false;
    return true;
}

void CPersistList::Clean() {
    // When every item is held once (the usual case) the item at index i is
    // its own first entry: Remove takes it there instead of searching the
    // list, and it is gone afterwards, so a large list is cleaned in linear
    // time. A short list is searched as it always was.
    bool once = GetItemCount() >= kIndexedClean && HoldsEachItemOnce();
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        if (i >= GetItemCount())
            continue;
        CPersistObject* item = GetAt(i);
        mRemoveHint = once ? i : -1;
        mRemovedAtHint = false;
        Remove(item);
        bool gone = mRemovedAtHint || GetIndex(item) < 0;
        mRemoveHint = -1;
        mRemovedAtHint = false;
        // An item held twice is deleted once, when its last entry goes.
        if (mOwning && gone)
            delete item;
    }
    mItems.RemoveAll();
    // The damaged items named are gone.
    ForgetDamage();
}

CPersistObject* CPersistList::Clone() const { return ClonePersistObject(*this); }

void CPersistList::AddAt(CPersistObject* item, int index) {
    mItems.Add(item, index);
    Notify(kPersistListItemAdded, reinterpret_cast<LPARAM>(item), index);
}

void CPersistList::Add(CPersistObject* item) {
    mItems.Add(item);
    Notify(kPersistListItemAdded, reinterpret_cast<LPARAM>(item), -1);
}

void CPersistList::Remove(CPersistObject* item) {
    if (mRemoveHint >= 0 && GetAt(mRemoveHint) == item) {
        mItems.RemoveAt(mRemoveHint);
        mRemovedAtHint = true;
    } else {
        mItems.Remove(item);
    }
    mRemoveHint = -1;
    Notify(kPersistListItemRemoved, reinterpret_cast<LPARAM>(item), 0);
}

void CPersistList::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    LONG count = GetItemCount();
    storage.Save(kPersistListCountTag, count);
    for (LONG i = 0; i < count; ++i) {
        CPersistObject* item = GetAt(i);
        char typeKey[32], itemKey[32];
        std::snprintf(typeKey, sizeof typeKey, kPersistListTypeTag, static_cast<int>(i));
        std::snprintf(itemKey, sizeof itemKey, kPersistListItemTag, static_cast<int>(i));
        storage.Save(typeKey, item ? item->GetObjectType() : 0);
        if (item)
            item->Save(itemKey, storage);
    }
}

void CPersistList::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    ForgetDamage();
    LONG count = 0;
    ULONG failures = storage.GetLoadFailureCount();
    storage.Load(kPersistListCountTag, count);
    if (count < 0)
        storage.ReportLoadFailure();
    mCountLost = storage.GetLoadFailureCount() != failures;
    if (mCountLost) {
        count = 0;
        // Only the count is lost: the items are still there to be read.
        if (storage.TellsStoredObjects())
            while (count < std::numeric_limits<LONG>::max() && storage.HasObject(ItemKey(count).c_str()))
                ++count;
    }
    for (LONG i = 0; i < count; ++i) {
        // A stream that failed holds no more values: a count read from a cut
        // or hostile stream must not make the list grow without bound.
        if (storage.HasLoadFailed() && !storage.FindsValuesByKey()) {
            mMissing = count - i;
            break;
        }
        char typeKey[32], itemKey[32];
        std::snprintf(typeKey, sizeof typeKey, kPersistListTypeTag, static_cast<int>(i));
        std::snprintf(itemKey, sizeof itemKey, kPersistListItemTag, static_cast<int>(i));
        LONG type = 0;
        storage.Load(typeKey, type);
        // The stored items ran out before the count: a damaged or hostile count.
        if (!storage.HasObject(itemKey)) {
            storage.ReportLoadFailure();
            mMissing = count - i;
            break;
        }
        CPersistObject* item = CMetaClassController::CreateOne(type);
        if (!item) {
            storage.SkipObject(itemKey);
            storage.ReportLoadFailure();
            mDamaged.push_back({i, nullptr});
            continue;
        }
        ULONG failures = storage.GetLoadFailureCount();
        item->Load(itemKey, storage);
        if (storage.GetLoadFailureCount() != failures)
            mDamaged.push_back({i, item});
        Add(item);
    }
}
