/*
 * Adds a text value to a named object and stores both. SetValue sends the text through the null
 * check, the validator and then UDataCommon::Change; copying and loading write the member
 * directly.
 */
#include "datacommon/CPropertyValue.h"

#include "basicutils/framework/CPersistStorage.h"
#include "datacommon/UDataCommon.h"

CMetaClass CPropertyValue::sMetaClass;
bool CPropertyValue::sInitialized = CPropertyValue::Initialize();

bool CPropertyValue::Initialize() {
    return InitializeMetaClass<CPropertyValue>(sMetaClass, kPropertyValueType);
}

CPropertyValue::CPropertyValue() : mValue(kPropertyValueDefaultValue) {}

CPropertyValue::CPropertyValue(const CPropertyValue& other) : CNamedObject(other), mValue(other.mValue) {}

CPropertyValue& CPropertyValue::operator=(const CPropertyValue& other) {
    CNamedObject::operator=(other);
    mValue = other.mValue;
    return *this;
}

CPropertyValue::~CPropertyValue() {}

bool CPropertyValue::IsInstanceOf(LONG type) const {
    return type == kPropertyValueType || CNamedObject::IsInstanceOf(type);
}

CPersistObject* CPropertyValue::Clone() const { return ClonePersistObject(*this); }

bool CPropertyValue::SetValue(const char* value) {
    // The comparison is made on the validated text: setting "Untitled" on a new object returns
    // false and notifies nobody.
    return UDataCommon::Change(*this, mValue, ValidateValue(UDataCommon::Text(value)),
                               kPropertyValueValueChanged, &CPropertyValue::SideEffectValueChanged);
}

void CPropertyValue::SaveSelf(const char* key, CPersistStorage& storage) {
    CNamedObject::SaveSelf(key, storage);
    storage.Save(kPropertyValueValueTag, static_cast<LPCSTR>(mValue));
}

void CPropertyValue::LoadSelf(const char* key, CPersistStorage& storage) {
    CNamedObject::LoadSelf(key, storage);
    // An empty value is not written, so its key is missing on load. LoadText then turns the
    // constructor's "Untitled" into an empty text, which is what was saved.
    UDataCommon::LoadText(storage, kPropertyValueValueTag, mValue);
}
