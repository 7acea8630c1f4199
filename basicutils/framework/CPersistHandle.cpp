/*
 * Stores a byte block as a persisted object, saving and loading it under one tag after the base
 * part.
 */
#include "basicutils/framework/CPersistHandle.h"

#include "basicutils/framework/CPersistStorage.h"

CMetaClass CPersistHandle::sMetaClass;
// Must stay below sMetaClass: statics of one source file are initialized in order of definition,
// and Initialize uses that object.
bool CPersistHandle::sInitialized = CPersistHandle::Initialize();

bool CPersistHandle::Initialize() {
    return InitializeMetaClass<CPersistHandle>(sMetaClass, kPersistHandleType);
}

CPersistHandle::CPersistHandle() {}

CPersistHandle::CPersistHandle(const CPersistHandle& other) : CPersistObject(other), mData(other.mData) {}

CPersistHandle& CPersistHandle::operator=(const CPersistHandle& other) {
    // Without this test, Clean would empty the very data about to be copied.
    if (this == &other)
        return *this;
    CPersistObject::operator=(other);
    Clean();
    mData = other.mData;
    return *this;
}

CPersistHandle::~CPersistHandle() {}

bool CPersistHandle::IsInstanceOf(LONG type) const {
    return type == kPersistHandleType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CPersistHandle::Clone() const { return ClonePersistObject(*this); }

// Replaces the whole block; a null pointer or zero length leaves it empty. The bytes must not
// point into the current block, which is cleaned first.
void CPersistHandle::SetData(const void* bytes, DWORD len) {
    mData.Clean();
    if (len != 0 && bytes)
        mData.Append(bytes, len);
}

void CPersistHandle::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    storage.Save(kPersistHandleDataTag, mData);
}

void CPersistHandle::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    storage.Load(kPersistHandleDataTag, mData);
}
