/*
 * Keeps blocks of bytes in a persisted list under numeric tags. AddTag looks for the tag with
 * FindTag and creates a CTaggedHandle only when none is found, then hands it the data, so a later
 * call that finds the tag refills the same item. Each handle saves its tag after what
 * CPersistHandle saves, and loads in the same order.
 */
#include "basicutils/framework/CTaggedCollection.h"

#include "basicutils/framework/CPersistStorage.h"

CMetaClass CTaggedHandle::sMetaClass;
// Stays below sMetaClass because dynamic initialization within a file follows the order of
// definition, and Initialize works on that object.
bool CTaggedHandle::sInitialized = CTaggedHandle::Initialize();

bool CTaggedHandle::Initialize() { return InitializeMetaClass<CTaggedHandle>(sMetaClass, kTaggedHandleType); }

CTaggedHandle::CTaggedHandle() : mTag(0) {}

CTaggedHandle::CTaggedHandle(const CTaggedHandle& other) : CPersistHandle(other), mTag(other.mTag) {}

CTaggedHandle& CTaggedHandle::operator=(const CTaggedHandle& other) {
    if (this == &other)
        return *this;
    CPersistHandle::operator=(other);
    mTag = other.mTag;
    return *this;
}

CTaggedHandle::~CTaggedHandle() {}

bool CTaggedHandle::IsInstanceOf(LONG type) const {
    return type == kTaggedHandleType || CPersistHandle::IsInstanceOf(type);
}

CPersistObject* CTaggedHandle::Clone() const { return ClonePersistObject(*this); }

// Compares after validation, so a request that ValidateTag turns into the current tag changes
// nothing and returns false. mTag is set before Notify, so a listener that reads the tag gets the
// new one.
bool CTaggedHandle::SetTag(DWORD tag) {
    DWORD v = ValidateTag(tag);
    if (v == mTag)
        return false;
    mTag = v;
    Notify(kTaggedHandleTagChanged, 0, 0);
    SideEffectTagChanged();
    return true;
}

void CTaggedHandle::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistHandle::SaveSelf(key, storage);
    storage.Save(kTaggedHandleTagTag, static_cast<ULONG>(mTag));
}

void CTaggedHandle::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistHandle::LoadSelf(key, storage);
    ULONG tag = 0;
    storage.Load(kTaggedHandleTagTag, tag);
    // Set directly, without the validation and notification of SetTag.
    mTag = tag;
}

CMetaClass CTaggedCollection::sMetaClass;
bool CTaggedCollection::sInitialized = CTaggedCollection::Initialize();

bool CTaggedCollection::Initialize() {
    return InitializeMetaClass<CTaggedCollection>(sMetaClass, kTaggedCollectionType);
}

CTaggedCollection::CTaggedCollection() : CPersistList(true) {}

CTaggedCollection::CTaggedCollection(const CTaggedCollection& other) : CPersistList(other) {}

CTaggedCollection& CTaggedCollection::operator=(const CTaggedCollection& other) {
    CPersistList::operator=(other);
    return *this;
}

CTaggedCollection::~CTaggedCollection() {}

bool CTaggedCollection::IsInstanceOf(LONG type) const {
    return type == kTaggedCollectionType || CPersistList::IsInstanceOf(type);
}

CPersistObject* CTaggedCollection::Clone() const { return ClonePersistObject(*this); }

CTaggedHandle* CTaggedCollection::FindTag(DWORD tag) const {
    for (int i = 0; i < GetItemCount(); ++i) {
        CPersistObject* item = GetAt(i);
        // GetAt gives a plain CPersistObject, so the type test has to come before the cast.
        if (item && item->IsInstanceOf(CTaggedHandle::kTaggedHandleType)) {
            CTaggedHandle* handle = static_cast<CTaggedHandle*>(item);
            if (handle->GetTag() == tag)
                return handle;
        }
    }
    return nullptr;
}

CTaggedHandle* CTaggedCollection::AddTag(DWORD tag, const void* bytes, DWORD len) {
    CTaggedHandle* item = FindTag(tag);
    if (!item) {
        item = new (std::nothrow) CTaggedHandle;
        if (!item)
            return nullptr;
        // The tag is set before the item joins the list, so Add already sees it tagged.
        item->SetTag(tag);
        Add(item);
    }
    item->SetData(bytes, len);
    return item;
}
