/*
 * Keeps a registry that turns a stored type code into a new object. A CMetaClass adds itself on
 * default construction and gets its type and factory later, so lookups read the type at the time
 * of the call. CreateOne finds the entry and runs its factory, while FindCloseRange and Verify
 * look for codes that lie too near each other.
 */
#include "basicutils/framework/CMetaClass.h"

#include "basicutils/framework/CPersistHandle.h"
#include "basicutils/framework/CPersistList.h"
#include "basicutils/framework/CPersistValueList.h"
#include "basicutils/framework/CTaggedCollection.h"

namespace {

bool IsClose(LONG a, LONG b) {
    // Widened because the difference of two LONGs may not fit a LONG: 2147483647 minus -1 is
    // 2147483648. The range is inclusive, so 100 and 120 are close and 100 and 121 are not.
    LONGLONG d = static_cast<LONGLONG>(a) - static_cast<LONGLONG>(b);
    return d >= -CMetaClassController::kCloseRange && d <= CMetaClassController::kCloseRange;
}

// A static library only links the objects a module refers to: refer to the
// generic classes here so that every module that persists anything can also
// recreate them from a stored list.
__attribute__((used)) const void* const kGenericClasses[] = {
    &CPersistHandle::sMetaClass, &CPersistList::sMetaClass, &CPersistValueList::sMetaClass,
    &CTaggedHandle::sMetaClass, &CTaggedCollection::sMetaClass};

} // namespace

CMetaClass::CMetaClass() : mType(0), mFactory(nullptr), mRegistered(true) {
    CMetaClassController::AddMetaClass(this);
}

// Unregistered, so a temporary copy neither shows up in lookups nor touches the registry when
// destroyed.
CMetaClass::CMetaClass(const CMetaClass& other)
    : mType(other.mType), mFactory(other.mFactory), mRegistered(false) {}

// Leaves mRegistered alone: registration belongs to this object's address, not to the values
// assigned.
CMetaClass& CMetaClass::operator=(const CMetaClass& other) {
    mType = other.mType;
    mFactory = other.mFactory;
    return *this;
}

CMetaClass::~CMetaClass() {
    if (mRegistered)
        CMetaClassController::RemoveMetaClass(this);
}

CPointerList& CMetaClassController::ClassList() {
    // Never destroyed: meta classes of other files unregister during exit in
    // an order that no file controls.
    static CPointerList* sClassList = new CPointerList;
    return *sClassList;
}

void CMetaClassController::AddMetaClass(CMetaClass* meta) {
    if (meta)
        ClassList().Add(meta);
}

void CMetaClassController::RemoveMetaClass(CMetaClass* meta) { ClassList().Remove(meta); }

// When two classes share a type code, the one registered first wins.
CMetaClass* CMetaClassController::GetMetaClass(LONG type) {
    CPointerList& list = ClassList();
    for (int i = 0; i < list.GetItemCount(); ++i) {
        CMetaClass* meta = static_cast<CMetaClass*>(list.GetAt(i));
        if (meta->GetType() == type)
            return meta;
    }
    return nullptr;
}

// Gives null for an unknown type, for a meta class without a factory and when the factory itself
// returns null.
CPersistObject* CMetaClassController::CreateOne(LONG type) {
    CMetaClass* meta = GetMetaClass(type);
    return meta ? meta->CreateOne() : nullptr;
}

CMetaClass* CMetaClassController::FindCloseRange(LONG type) {
    CPointerList& list = ClassList();
    for (int i = 0; i < list.GetItemCount(); ++i) {
        CMetaClass* meta = static_cast<CMetaClass*>(list.GetAt(i));
        if (IsClose(meta->GetType(), type))
            return meta;
    }
    return nullptr;
}

bool CMetaClassController::Verify(const CMetaClass* meta) {
    if (!meta)
        return false;
    CPointerList& list = ClassList();
    for (int i = 0; i < list.GetItemCount(); ++i) {
        CMetaClass* other = static_cast<CMetaClass*>(list.GetAt(i));
        // The class is skipped by address, not by code, so another entry with the same code still
        // counts as a clash.
        if (other != meta && IsClose(other->GetType(), meta->GetType()))
            return false;
    }
    return true;
}
