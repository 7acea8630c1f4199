#include "basicutils/framework/CPersistValueList.h"

#include "basicutils/framework/CPersistStorage.h"

#include <cstdio>

CMetaClass CPersistValueList::sMetaClass;
bool CPersistValueList::sInitialized = CPersistValueList::Initialize();

bool CPersistValueList::Initialize() {
    return InitializeMetaClass<CPersistValueList>(sMetaClass, kPersistValueListType);
}

CPersistValueList::CPersistValueList() {}

CPersistValueList::CPersistValueList(const CPersistValueList& other)
    : CPersistObject(other), mValues(other.mValues) {}

CPersistValueList& CPersistValueList::operator=(const CPersistValueList& other) {
    if (this == &other)
        return *this;
    CPersistObject::operator=(other);
    Clean();
    for (int i = 0; i < other.GetItemCount(); ++i)
        Add(other.GetAt(i));
    return *this;
}

CPersistValueList::~CPersistValueList() {}

bool CPersistValueList::IsInstanceOf(LONG type) const {
    return type == kPersistValueListType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CPersistValueList::Clone() const { return ClonePersistObject(*this); }

void CPersistValueList::AddAt(LONG value, int index) {
    mValues.Add(value, index);
    Notify(kPersistValueListValueAdded, value, index);
}

void CPersistValueList::Add(LONG value) {
    mValues.Add(value);
    Notify(kPersistValueListValueAdded, value, -1);
}

void CPersistValueList::Remove(LONG value) {
    mValues.Remove(value);
    Notify(kPersistValueListValueRemoved, value, 0);
}

void CPersistValueList::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    LONG count = GetItemCount();
    storage.Save(kPersistValueListCountTag, count);
    for (LONG i = 0; i < count; ++i) {
        char valueKey[32];
        std::snprintf(valueKey, sizeof valueKey, kPersistValueListValueTag, static_cast<int>(i));
        storage.Save(valueKey, GetAt(i));
    }
}

void CPersistValueList::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    LONG count = 0;
    storage.Load(kPersistValueListCountTag, count);
    // A stream that ran out holds no more values: a count read from a cut or
    // hostile stream must not make the list grow without bound. A keyed
    // storage does not store zeros, so its file cannot bound the count: a
    // count above any real list is refused: the list stays empty.
    if (count > kMaxLoadedValues) {
        storage.ReportLoadFailure();
        return;
    }
    for (LONG i = 0; i < count && !storage.HasLoadFailed(); ++i) {
        char valueKey[32];
        std::snprintf(valueKey, sizeof valueKey, kPersistValueListValueTag, static_cast<int>(i));
        LONG value = 0;
        storage.Load(valueKey, value);
        mValues.Add(value);
    }
}
