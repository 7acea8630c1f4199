/*
 * Declares a name and text pair that tells its listeners when the text changes. Derived classes
 * can alter an incoming text or react to a change by overriding the two virtual hooks that
 * SetValue uses.
 */
#pragma once

#include "datacommon/CNamedObject.h"

// One named text value of a property list.
class CPropertyValue : public CNamedObject {
public:
    enum : LONG { kPropertyValueType = 'prpv', kPropertyValueValueChanged = 'prpw' };
    static constexpr const char* kPropertyValueValueTag = "Value";
    static constexpr const char* kPropertyValueDefaultValue = "Untitled";

    CPropertyValue();
    CPropertyValue(const CPropertyValue& other);
    CPropertyValue& operator=(const CPropertyValue& other);
    ~CPropertyValue() override;

    LONG GetObjectType() const override { return kPropertyValueType; }
    bool IsInstanceOf(LONG type) const override;
    CPersistObject* Clone() const override;
    void SaveSelf(const char* key, CPersistStorage& storage) override;
    void LoadSelf(const char* key, CPersistStorage& storage) override;

    // Gets a non-null text from SetValue, which turns null into an empty one first. Loading does
    // not come through here.
    virtual CString ValidateValue(const char* value) { return value; }
    virtual void SideEffectValueChanged() {}

    bool SetValue(const char* value);
    const CString& GetValue() const { return mValue; }

    static CMetaClass sMetaClass;
    static bool sInitialized;
    static bool Initialize();

private:
    CString mValue;
};
