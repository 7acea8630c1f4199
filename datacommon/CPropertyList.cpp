/*
 * Wraps a persisted list so that callers add, find and remove property values without casts. The
 * list holds general persisted objects, and GetValue casts them without a check, which is why
 * LoadSelf filters what a storage delivers before anyone can read it. Saving writes the base class
 * first and then the whole list under one key.
 */
#include "datacommon/CPropertyList.h"

CMetaClass CPropertyList::sMetaClass;
bool CPropertyList::sInitialized = CPropertyList::Initialize();

bool CPropertyList::Initialize() { return InitializeMetaClass<CPropertyList>(sMetaClass, kPropertyListType); }

CPropertyList::CPropertyList() : mValues(true) {}

CPropertyList::CPropertyList(const CPropertyList& other) : CPersistObject(other), mValues(other.mValues) {}

CPropertyList& CPropertyList::operator=(const CPropertyList& other) {
    CPersistObject::operator=(other);
    mValues = other.mValues;
    return *this;
}

CPropertyList::~CPropertyList() {}

bool CPropertyList::IsInstanceOf(LONG type) const {
    return type == kPropertyListType || CPersistObject::IsInstanceOf(type);
}

CPersistObject* CPropertyList::Clone() const { return ClonePersistObject(*this); }

void CPropertyList::AddValue(CPropertyValue* value) { mValues.Add(value); }

void CPropertyList::RemoveValue(CPropertyValue* value) { mValues.Remove(value); }

CPropertyValue* CPropertyList::GetValue(int index) const {
    return static_cast<CPropertyValue*>(mValues.GetAt(index));
}

void CPropertyList::AddProperty(const char* name, const char* value) {
    // Name and value are set before the list gets the object, so it is complete when it is added.
    // A null value is stored as an empty text.
    CPropertyValue* property = new CPropertyValue;
    property->SetName(name);
    property->SetValue(value);
    AddValue(property);
}

void CPropertyList::SaveSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::SaveSelf(key, storage);
    mValues.Save(kPropertyListValuesTag, storage);
}

void CPropertyList::LoadSelf(const char* key, CPersistStorage& storage) {
    CPersistObject::LoadSelf(key, storage);
    mValues.Load(kPropertyListValuesTag, storage);
    // Readers cast every item to a property value: a damaged file's items of
    // other types are dropped.
    for (int i = mValues.GetItemCount() - 1; i >= 0; --i) {
        // Going from the last index down keeps the indices still to be visited valid after a
        // removal.
        CPersistObject* item = mValues.GetAt(i);
        if (item && item->IsInstanceOf(CPropertyValue::kPropertyValueType))
            continue;
        // Remove takes the item out without destroying it, so the delete below is needed.
        // Broadcasting is off only around the removal.
        mValues.StopBroadcasting();
        mValues.Remove(item);
        mValues.StartBroadcasting();
        delete item;
    }
}
