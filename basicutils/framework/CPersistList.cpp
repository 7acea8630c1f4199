#include "basicutils/framework/CPersistList.h"

#include "basicutils/framework/CPersistStorage.h"

#include <cstdio>

CMetaClass CPersistList::sMetaClass;
bool CPersistList::sInitialized = CPersistList::Initialize();

bool CPersistList::Initialize() { return InitializeMetaClass<CPersistList>(sMetaClass, kPersistListType); }

CPersistList::CPersistList(bool owning) : mOwning(owning) {}

CPersistList::CPersistList(const CPersistList& other)
    : CPersistObject(other), mItems(other.mItems), mOwning(other.mOwning) {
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

bool CPersistList::IsInstanceOf(LONG type) const {
    return type == kPersistListType || CPersistObject::IsInstanceOf(type);
}

void CPersistList::Clean() {
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        if (i >= GetItemCount())
            continue;
        CPersistObject* item = GetAt(i);
        Remove(item);
        // An item held twice is deleted once, when its last entry goes.
        if (mOwning && GetIndex(item) < 0)
            delete item;
    }
    mItems.RemoveAll();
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
    mItems.Remove(item);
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
    LONG count = 0;
    storage.Load(kPersistListCountTag, count);
    // A stream that ran out holds no more values: a count read from a cut or
    // hostile stream must not make the list grow without bound.
    for (LONG i = 0; i < count && !storage.HasLoadFailed(); ++i) {
        char typeKey[32], itemKey[32];
        std::snprintf(typeKey, sizeof typeKey, kPersistListTypeTag, static_cast<int>(i));
        std::snprintf(itemKey, sizeof itemKey, kPersistListItemTag, static_cast<int>(i));
        LONG type = 0;
        storage.Load(typeKey, type);
        CPersistObject* item = CMetaClassController::CreateOne(type);
        if (!item) {
            storage.SkipObject(itemKey);
            continue;
        }
        item->Load(itemKey, storage);
        Add(item);
    }
}
